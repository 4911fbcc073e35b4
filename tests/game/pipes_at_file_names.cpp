// A named pipe or a device where the shipped plugin looks for a file, in the
// simulated game: the plugin neither waits for a pipe's other end nor reads a
// device that never ends, says why in its log, and goes on as it does with a
// file it cannot read. Under Wine a Linux FIFO or device at a file's name is
// what a Windows program finds there; the test makes them on the Linux side.

#include "Row.h"
#include "Scenario.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using namespace scenario;
namespace fs = std::filesystem;

const fs::path kMkfifo = "Z:\\usr\\bin\\mkfifo";
const fs::path kLn = "Z:\\bin\\ln";
const fs::path kRm = "Z:\\bin\\rm";

// The Linux name of a folder that is there, by Wine's own call; empty outside Wine.
std::string linux_path(const fs::path& folder) {
    using unix_file_name = char*(__cdecl*)(const wchar_t*);
    const auto get = reinterpret_cast<unix_file_name>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = get ? get(fs::absolute(folder).c_str()) : nullptr;
    if (!name) {
        return {};
    }
    std::string text(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return text;
}

// What the Linux side needs for these tests, or why it is not there.
std::string missing_linux_side() {
    if (linux_path(fs::temp_directory_path()).empty()) {
        return "not under Wine (no wine_get_unix_file_name)";
    }
    for (const fs::path& program : {kMkfifo, kLn, kRm}) {
        if (!fs::exists(program)) {
            return program.string() + " is not there";
        }
    }
    return {};
}

// Whether anything is at `path`, asked without reading or writing it.
bool something_at(const fs::path& path) {
    const HANDLE handle = ::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(handle);
    return true;
}

// Runs a Linux program, which Wine starts as it is, on `args`, until anything
// is at `path` or, with `until_gone`, nothing is. Wine gives no handle to wait
// on for a Linux program: the test waits for what it does instead.
void run_linux(const fs::path& program, const std::vector<std::string>& args, const fs::path& path,
               bool until_gone = false) {
    // Appended in place: GCC 12 warns falsely, -Wrestrict, on "literal" + string.
    std::string linux_program = "/";
    linux_program += program.relative_path().generic_string();
    std::wstring command = quote(linux_program);
    for (const std::string& arg : args) {
        command += L" " + quote(arg);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process))
        << ::GetLastError();
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    for (int waited = 0; something_at(path) == until_gone && waited < 1000; ++waited) {
        ::Sleep(10);
    }
    ASSERT_NE(something_at(path), until_gone)
        << linux_program << " did not " << (until_gone ? "remove " : "make ") << path;
}

// A named pipe made by mkfifo at `name` in `folder`, which it creates.
void make_pipe(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    run_linux(kMkfifo, {linux_path(folder) + "/" + name}, folder / name);
}

// A link at `name` in `folder` to the device /dev/zero, which never ends.
void make_endless_device(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    run_linux(kLn, {"-s", "/dev/zero", linux_path(folder) + "/" + name}, folder / name);
}

// Removes what a test made: Wine deletes no pipe (ERROR_INVALID_PARAMETER),
// and its removal of a folder with one in it never ends.
void remove_by_linux(const fs::path& path) {
    run_linux(kRm, {"-f", linux_path(path.parent_path()) + "/" + path.filename().string()}, path,
              true);
}

fs::path plugins(const fs::path& game_folder) {
    return game_folder / "Data" / "SFSE" / "Plugins";
}

const std::string kEnabled = "[MainMenu]\nEnable = true\n";
const std::string kAllKept =
    "[MainMenu]\nEnable = true\n[MainMenu.UI]\nDelay = true\nIntro = true\n"
    "Motd = true\nBethLogo = true\nGameLogo = true\n";

TEST(PipesAtFileNames, AConfigurationFileThatIsNoFileIsNotReadAndTheFallbacksServe) {
    if (const std::string missing = missing_linux_side(); !missing.empty()) {
        GTEST_SKIP() << "cannot make a named pipe or a link on the Linux side: " << missing;
    }
    struct Case {
        const char* name;
        std::optional<std::string> default_config;
        void (*make)(const fs::path& plugins, const std::string& file);
        std::string file;
        std::string logged;
        unsigned removed;
        std::source_location where = std::source_location::current();
    };
    const Case cases[] = {
        {"a named pipe at the custom file's name", kAllKept, make_pipe,
         "sfse-stillfront_custom.toml",
         "E failed to load custom config: File could not be opened for reading (is a named pipe, "
         "not a file)",
         kNone},
        {"/dev/zero at the custom file's name", kAllKept, make_endless_device,
         "sfse-stillfront_custom.toml",
         "E failed to load custom config: File could not be opened for reading (is a device, not a "
         "file)",
         kNone},
        {"a named pipe at the default file's name", std::nullopt, make_pipe, "sfse-stillfront.toml",
         "E failed to load default config: File could not be opened for reading (is a named pipe, "
         "not a file)",
         kAll},
    };
    for (const Case& row : cases) {
        const Row trace(row.where, row.name);
        Scene scene{row.default_config, std::nullopt, {"--send", "0", "--menu", "MainMenu"}};
        fs::path made;
        scene.prepare = [&row, &made](const fs::path& game_folder) {
            made = plugins(game_folder) / row.file;
            row.make(made.parent_path(), row.file);
        };
        const Outcome outcome = run(scene);
        remove_by_linux(made);
        expect_elements(outcome, row.removed);
        ASSERT_TRUE(outcome.log.has_value()) << outcome.output;
        const std::vector<std::string> messages = outcome.log_messages();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), row.logged), 1) << *outcome.log;
    }
}

// The log's own name: nothing is written into the pipe, which would wait for
// a reader, and the game runs on with the plugin, as without a log.
TEST(PipesAtFileNames, ANamedPipeAtTheLogsNameIsNotWaitedFor) {
    if (const std::string missing = missing_linux_side(); !missing.empty()) {
        GTEST_SKIP() << "cannot make a named pipe on the Linux side: " << missing;
    }
    const fs::path log = as_path(log_path());
    Scene scene{kEnabled, std::nullopt, {"--send", "0", "--menu", "MainMenu"}};
    scene.prepare = [&log](const fs::path&) {
        make_pipe(log.parent_path(), log.filename().string());
    };
    const Outcome outcome = run(scene);
    expect_elements(outcome, kAll);
    EXPECT_FALSE(outcome.log.has_value()) << "the log's pipe became a file";
    remove_by_linux(log);
}

} // namespace
