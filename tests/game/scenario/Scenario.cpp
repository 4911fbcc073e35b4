/*
 * Starts the simulated game with the plugin as a child process, collects what it leaves behind and
 * judges it. run() empties the test's directory, fills it, builds the command line and passes it
 * to run_program(), which returns the output and the exit code; the log is read once the child has
 * ended. The Outcome methods search those texts, and the expect functions build on them. Runs of
 * one test share a directory and all runs share one log path, so a new run wipes the files of the
 * one before, while an Outcome keeps its own copies of the output and the log.
 */
#include "Scenario.h"

#include "GameElements.h"
#include "ReportTexts.h"
#include "WholeFile.h"
#include "WideText.h"
#include "win/Handle.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <shlobj.h>
#include <sstream>

namespace scenario {
namespace {

// The build gives Unix paths; Wine shows the Unix root as drive Z:.
std::string windows_path(std::string_view unix_path) {
    // "/build/a.dll" becomes "Z:\build\a.dll". The path must start with a slash, or the result
    // would be relative to the current folder of drive Z:.
    std::string path = "Z:" + std::string(unix_path);
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::filesystem::path test_directory() {
    // GoogleTest gives no current test outside a running one, so run(), run_directory() and
    // library_path() can be called only from within a test.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::current_path() / "scenarios" /
           (std::string(info->test_suite_name()) + "." + info->name());
}

// Nothing for anything at the path that is not a file (a test's named pipe
// at the log's name).
std::optional<std::string> read_file(const std::filesystem::path& path) {
    const tools::whole_file file = tools::read_whole_file(path);
    if (!file) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
}

void write_file(const std::filesystem::path& path, const std::string& text) {
    // Binary, because text mode on Windows would turn each "\n" into "\r\n" and the plugin would
    // not get the bytes the scene gave.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The lines are views into `text`, which must outlive them. "a\r\n\nb\n" gives "a", "" and "b":
// blank lines count, but a final line break adds no empty line.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // Without this break, npos + 1 would wrap to 0, nothing would be removed and the loop
        // would never end.
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

std::wstring quote(const std::string& arg) {
    std::wstring quoted = L"\"";
    for (wchar_t c : test_support::to_wide(arg)) {
        // A quote inside the argument gets a backslash, so that it does not end the argument
        // early: say "x" becomes "say \"x\"".
        if (c == L'"') {
            quoted += L'\\';
        }
        quoted += c;
    }
    return quoted + L"\"";
}

std::filesystem::path as_path(std::string_view utf8) {
    return test_support::to_wide(utf8);
}

std::string plugin_path() {
    return windows_path(STILLFRONT_PLUGIN_DLL);
}
std::string steam_dll_path() {
    return windows_path(STILLFRONT_STEAM_DLL);
}
std::string simgame_path() {
    return windows_path(STILLFRONT_SIMGAME);
}
std::string simgame_ucrtbase_path() {
    return windows_path(STILLFRONT_SIMGAME_UCRTBASE);
}
std::string simgame_crt_heap_path() {
    return windows_path(STILLFRONT_SIMGAME_CRT_HEAP);
}
std::string check_tool_path() {
    return windows_path(STILLFRONT_CHECK_TOOL);
}
std::string shipped_config_path() {
    return windows_path(STILLFRONT_SHIPPED_CONFIG);
}

std::string run_directory() {
    return test_support::to_utf8(test_directory().wstring());
}

// Only composes the text and creates nothing. It has to name the same folder that run() makes for
// an equal `game_folder`.
std::string library_path(const std::string& name, const std::string& game_folder) {
    const std::string folder = game_folder.empty() ? "" : "\\" + game_folder;
    return run_directory() + folder + "\\Data\\SFSE\\Plugins\\" + name;
}

std::string library_unusable(const std::string& path, const std::string& platform) {
    return test_support::library_unusable(path, "1.7.23.0", platform);
}

std::string id_not_found(const std::string& id) {
    return "Failed to find the id within the address library: " + id +
           "\nCompiled IDDatabase version: 2\nThis means this script extender plugin is "
           "incompatible with the "
           "address library for this version of the game, and thus does not support it.";
}

std::string as_log_line(const std::string& message) {
    std::string out;
    for (const char c : message) {
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

std::string log_path() {
    PWSTR documents = nullptr;
    const HRESULT found = SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents);
    const win::unique_cotaskmem_wstring owned(documents); // to be freed even when the call fails
    if (FAILED(found)) {
        return {};
    }
    return test_support::to_utf8((std::filesystem::path(owned.get()) / "My Games" / "Starfield" /
                                  "SFSE" / "Logs" / "stillfront.log")
                                     .wstring());
}

Program run_program(std::wstring command, const std::filesystem::path& directory,
                    const std::function<void(void* process)>& before_start) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE pipe_read = nullptr;
    HANDLE pipe_write = nullptr;
    if (!CreatePipe(&pipe_read, &pipe_write, &inherit, 0)) {
        // Marks the test as failed but does not stop it: the caller goes on with an empty output
        // and exit code 0, which here does not mean success.
        ADD_FAILURE() << "CreatePipe failed";
        return {};
    }
    const win::unique_handle read_end(pipe_read);
    win::unique_handle write_end(pipe_write);
    // Both ends were created inheritable; the child is to have only the write end.
    SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0);
    // A child that reads its input gets the end of the file at once instead of waiting on the
    // test's own input.
    const win::unique_file nothing(CreateFileW(L"NUL", GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                               OPEN_EXISTING, 0, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing.get();
    startup.hStdOutput = write_end.get();
    // The same handle as for stdout, which keeps the two streams in the order they were written.
    startup.hStdError = write_end.get();
    PROCESS_INFORMATION process{};
    const std::wstring working_directory = directory.wstring();
    // Wine now and then ends a new process before its start is done, and
    // CreateProcessW fails with ERROR_INTERNAL_ERROR: none of the child has
    // run, so such a start is tried again, and the test's output says so
    // with the reason word of tools/lib/wine-failures.bash, the one list of
    // Wine's failures, where the entry says why this retry stays here. Any
    // other error, or a fourth one, fails the test.
    bool started = false;
    DWORD error = 0;
    for (int attempt = 0; attempt < 4 && !started; ++attempt) {
        if (attempt > 0) {
            std::fprintf(stderr, "retried: %s (wine-start-internal-error)\n",
                         test_support::to_utf8(command).c_str());
            std::fflush(stderr);
        }
        // CreateProcessW may write into the command line, so it needs a buffer of its own; that is
        // why `command` is taken by value. Handles must be inherited here for the pipe and NUL to
        // reach the child.
        started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                 before_start ? CREATE_SUSPENDED : 0, nullptr,
                                 working_directory.c_str(), &startup, &process) != FALSE;
        error = started ? 0 : GetLastError();
        if (!started && error != ERROR_INTERNAL_ERROR) {
            break;
        }
    }
    if (!started) {
        ADD_FAILURE() << "CreateProcessW failed: " << error;
        return {};
    }
    const win::unique_handle process_handle(process.hProcess);
    const win::unique_handle thread_handle(process.hThread);
    write_end.reset(); // the pipe ends when the child's copy closes
    if (before_start) {
        before_start(process_handle.get());
        // Must come before the reading below: a child left suspended would never write or close
        // the pipe, and ReadFile would wait forever.
        ResumeThread(thread_handle.get());
    }

    Program outcome;
    char buffer[4096];
    DWORD got = 0;
    // The output is read before the wait for the child's end, since a child that fills the pipe
    // blocks until someone reads. ReadFile fails once the last write end is closed, which ends the
    // loop.
    while (ReadFile(read_end.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        outcome.output.append(buffer, got);
    }
    // The 120 seconds start only when the output has ended, so they cover the child's last steps
    // and not its whole run.
    if (WaitForSingleObject(process_handle.get(), 120'000) != WAIT_OBJECT_0) {
        TerminateProcess(process_handle.get(), 99);
        ADD_FAILURE() << "the program did not end";
    }
    DWORD exit_code = 0;
    GetExitCodeProcess(process_handle.get(), &exit_code);
    outcome.exit_code = exit_code;
    return outcome;
}

Outcome run(const Scene& setup) {
    std::filesystem::remove_all(test_directory());
    const std::filesystem::path directory =
        setup.game_folder.empty() ? test_directory()
                                  : test_directory() / test_support::to_wide(setup.game_folder);
    std::filesystem::create_directories(directory);
    // The log lies in the Documents folder, outside the directory emptied above. Left there, an
    // old one would be taken for this run's.
    if (!setup.keep_previous_log) {
        std::filesystem::remove(as_path(log_path()));
    }
    // Runs after the log is deleted, so that a test can put something of its own at the log's
    // name, and before the game can look at it.
    if (setup.prepare) {
        setup.prepare(directory);
    }

    std::wstring command = quote(setup.executable.empty() ? simgame_path() : setup.executable) +
                           L" --plugin " +
                           quote(setup.plugin.empty() ? plugin_path() : setup.plugin);
    // The bare file name is enough because the game is started in `directory`. Without a text the
    // option is left out too.
    if (setup.default_config) {
        write_file(directory / "default.toml", *setup.default_config);
        command += L" --default-config default.toml";
    }
    if (setup.custom_config) {
        write_file(directory / "custom.toml", *setup.custom_config);
        command += L" --custom-config custom.toml";
    }
    for (const std::string& arg : setup.args) {
        command += L" " + quote(arg);
    }

    Outcome outcome;
    const Program ran = run_program(command, directory);
    outcome.output = ran.output;
    outcome.exit_code = ran.exit_code;
    outcome.log = read_file(as_path(log_path()));
    outcome.directory = test_support::to_utf8(directory.wstring());
    // The traces of the two expect functions point to this file by name.
    write_file(directory / "output.txt", outcome.output);
    return outcome;
}

bool Outcome::has_line(std::string_view line) const {
    for (std::string_view candidate : lines_of(output)) {
        if (candidate == line) {
            return true;
        }
    }
    return false;
}

// Goes on one character after each find, so overlapping ones count as well: "aa" occurs twice in
// "aaa".
int Outcome::count(std::string_view fragment) const {
    int found = 0;
    for (auto at = output.find(fragment); at != std::string::npos;
         at = output.find(fragment, at + 1)) {
        ++found;
    }
    return found;
}

std::string Outcome::element(std::string_view name) const {
    const std::string prefix = "element " + std::string(name) + ": ";
    // Differs from any "BEFORE -> AFTER" text, so an element that was never reported fails the
    // comparison instead of passing unseen.
    std::string value = "(not reported)";
    for (std::string_view line : lines_of(output)) {
        // No break after a match: a later report replaces an earlier one, which gives the final
        // state when a run has several menus.
        if (line.starts_with(prefix)) {
            value = std::string(line.substr(prefix.size()));
        }
    }
    return value;
}

std::vector<std::string> Outcome::log_messages() const {
    std::vector<std::string> messages;
    if (!log) {
        return messages;
    }
    for (std::string_view line : lines_of(*log)) {
        // "[12:34:56.789] [ 123 ] [I] text"
        const auto level = line.find("] [", line.find("] [") + 1);
        // A line without the prefix is kept whole. When the first search finds nothing, npos + 1
        // is 0 and the second finds nothing either. The size check keeps substr below from
        // throwing on a line that is cut short.
        if (level == std::string_view::npos || line.size() < level + 6) {
            messages.emplace_back(line);
            continue;
        }
        messages.push_back(std::string(1, line[level + 3]) + " " +
                           std::string(line.substr(level + 6)));
    }
    return messages;
}

std::optional<Box> Outcome::box() const {
    // The source name is whatever the plugin was built from: any characters
    // but a line break or the brackets around it (a space, say, or UTF-8).
    static const std::regex box(
        R"(MessageBoxW body=<([^<>()\r\n]+\.(?:cpp|h)\(\d+\)): ([\s\S]*?)> caption=<([^>]*)>)");
    std::smatch match;
    // The body may span several lines, hence [\s\S] where a dot would stop at a line break, and it
    // ends at the first "> caption=<". A box whose body does not start with a source position
    // gives no match.
    if (!std::regex_search(output, match, box)) {
        return std::nullopt;
    }
    return Box{match[1].str(), match[2].str(), match[3].str()};
}

void expect_elements(const Outcome& outcome, unsigned removed) {
    SCOPED_TRACE("the game's output is in " + outcome.directory + "\\output.txt");
    // Each part of the tests' table of the game, its element's bit by the
    // element's place in the table.
    const std::vector<std::string_view> names = game_elements::element_names();
    for (const game_elements::Part& part : game_elements::kParts) {
        // Place 3 in the table gives 1 << 3 = 8, which is kBethLogo, so the Removed values and the
        // table must keep the same order. Parts of one element share its bit.
        const auto bit = 1u << (std::ranges::find(names, part.element) - names.begin());
        const game_elements::KindLayout& layout = game_elements::layout_of(part.kind);
        const std::string start = layout.text(layout.initial());
        // A part that is not removed must still be reported, with the same value on both sides.
        // For a removed logo the text is "100 -> -500".
        EXPECT_EQ(outcome.element(part.name),
                  start + " -> " + ((removed & bit) != 0 ? std::string(layout.removed) : start))
            << part.element;
    }
    EXPECT_TRUE(outcome.has_line("check settings ok"));
    // Only the end of the line is matched, so any number of gets, sets and releases passes here;
    // tests that care check the full line themselves.
    EXPECT_EQ(outcome.count("outstanding=0 bad_calls=0"), 1);
    EXPECT_EQ(outcome.exit_code, 0u);
    EXPECT_TRUE(outcome.has_line("end"));
}

void expect_fatal_box(const Outcome& outcome, std::string_view message) {
    SCOPED_TRACE("the game's output is in " + outcome.directory + "\\output.txt");
    EXPECT_EQ(outcome.exit_code, 1u);
    // Counts in the raw output, so a second box is noticed even if its body has no source position
    // and box() would pass over it.
    EXPECT_EQ(outcome.count("MessageBoxW body=<"), 1) << outcome.output;
    const std::optional<Box> box = outcome.box();
    EXPECT_TRUE(box) << outcome.output;
    // EXPECT_TRUE does not leave the function, so the empty case must be kept away from the
    // accesses below.
    if (box) {
        EXPECT_EQ(box->message, message);
        EXPECT_EQ(box->caption, "sfse-stillfront.dll");
    }
    // The game prints "end" when it finishes normally; here the plugin must have stopped it before
    // that.
    EXPECT_FALSE(outcome.has_line("end"));
}

} // namespace scenario
