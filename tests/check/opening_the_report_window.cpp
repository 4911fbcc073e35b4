// The double-click's course over a desktop that the test answers for: which
// terminals are tried and when one showed the report, what a lost wait or a
// failing terminal means, where the report file goes when no terminal shows
// it and what happens when it cannot be made, and the window's own run.

#include "ReportWindow.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using check::WindowSystem;
using namespace std::string_literals;
using Entry = WindowSystem::Entry;
using Waited = WindowSystem::Waited;

namespace {

constexpr const char* program = "/home/deck/my tools/stillfront-check";
constexpr const char* tools = "/home/deck/my tools";

// How a program on the desktop ends when it is run; a terminal that
// `shows` runs the window's command, which makes its mark.
struct Program {
    Waited waited{true, true, true, 0};
    bool shows{true};
};

// A desktop session as the test sets it up: a file manager's double-click
// (no terminal, output to nothing, DISPLAY set), the program in `tools`.
class Desktop final : public WindowSystem {
public:
    Desktop() {
        variables = {{"DISPLAY", ":0"},
                     {"XDG_CURRENT_DESKTOP", "KDE"},
                     {"PATH", "/usr/bin"},
                     {"XDG_RUNTIME_DIR", "/run/user/1000"}};
        for (const char* folder : {tools, "/home/deck", "/run/user/1000", "/tmp"}) {
            own_folder(folder);
        }
    }

    void own_folder(const std::string& folder) {
        entries[folder] = {Entry::Type::folder, true, false};
        writable.insert(folder);
    }
    void install(const std::string& path, Program behaviour = {}) {
        entries[path] = {Entry::Type::regular, true, false};
        runnable.insert(path);
        programs[path] = behaviour;
    }
    // The program names run, in order, by the file's name alone.
    [[nodiscard]] std::vector<std::string> names_run() const {
        std::vector<std::string> names;
        for (const auto& [path, arguments] : runs) {
            names.push_back(path.substr(path.find_last_of('/') + 1));
        }
        return names;
    }

    // The desktop's state.
    bool input_terminal{false};
    bool output_terminal{false};
    std::optional<OutputFile> output{OutputFile{}};
    bool tty{false};
    std::map<std::string, std::string, std::less<>> variables;
    std::map<std::string, Entry, std::less<>> entries;     // as lstat sees them
    std::map<std::string, std::string, std::less<>> links; // a link's target
    std::set<std::string, std::less<>> runnable;
    std::set<std::string, std::less<>> writable;
    std::map<std::string, Program, std::less<>> programs;
    std::optional<std::string> self{program};
    std::optional<std::string> working{tools};
    std::optional<std::string> temporary{"/tmp"};
    std::set<std::string, std::less<>> refuses_new_files; // folders where mkostemp fails
    std::set<std::string, std::less<>> refuses_renames;   // folders where rename fails
    bool folder_enters{true};
    int check_status{3};

    // What the program did.
    std::vector<std::pair<std::string, std::vector<std::string>>> runs;
    std::vector<std::vector<std::string>> checks;
    std::map<std::string, std::string, std::less<>> written; // "out", "err" or a file's path
    std::vector<std::string> removed;
    std::vector<std::string> closed;
    std::vector<std::string> events; // the calls whose order matters
    std::string output_to{"out"};

    // The system's calls, answered from the state above.
    bool input_is_terminal() override { return input_terminal; }
    bool output_is_terminal() override { return output_terminal; }
    std::optional<OutputFile> output_file() override { return output; }
    bool controlling_terminal() override { return tty; }
    std::optional<std::string> variable(const char* name) override {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    }
    Entry examine(const std::string& path, bool follow) override {
        if (const auto link = links.find(path); link != links.end()) {
            return follow ? examine(link->second, true) : Entry{Entry::Type::link, true, false};
        }
        const auto found = entries.find(path);
        return found == entries.end() ? Entry{} : found->second;
    }
    bool may_run(const std::string& path) override { return runnable.contains(path); }
    bool may_make_files_in(const std::string& folder) override { return writable.contains(folder); }
    std::optional<std::string> this_program() override { return self; }
    std::optional<std::string> current_folder() override { return working; }
    std::optional<std::string> temporary_folder() override { return temporary; }
    std::optional<std::string> enter_folder(const std::string& folder) override {
        events.push_back("enter " + folder);
        return folder_enters ? std::nullopt
                             : std::optional<std::string>("No such file or directory");
    }
    std::optional<std::string> make_unique_folder(std::string pattern) override {
        const std::string made = pattern.replace(pattern.size() - 6, 6, "a1b2c3");
        if (!entries.contains(made.substr(0, made.find_last_of('/')))) {
            return std::nullopt;
        }
        own_folder(made);
        return made;
    }
    std::optional<MadeFile> make_unique_file(std::string pattern) override {
        const std::string folder = pattern.substr(0, pattern.find_last_of('/'));
        if (refuses_new_files.contains(folder)) {
            return std::nullopt;
        }
        const std::string made = pattern.replace(pattern.size() - 6, 6, "a1b2c3");
        entries[made] = {Entry::Type::regular, true, false};
        const int descriptor = static_cast<int>(descriptors.size()) + 3;
        descriptors[descriptor] = made;
        return MadeFile{descriptor, made};
    }
    bool make_new_file(const std::string& path) override {
        if (entries.contains(path) || links.contains(path)) {
            return false;
        }
        entries[path] = {Entry::Type::regular, true, false};
        events.push_back("mark " + path);
        return true;
    }
    bool rename(const std::string& from, const std::string& to) override {
        if (refuses_renames.contains(to.substr(0, to.find_last_of('/')))) {
            return false;
        }
        links.erase(to);
        entries[to] = entries[from];
        entries.erase(from);
        for (auto& [descriptor, open] : descriptors) {
            open = open == from ? to : open;
        }
        return true;
    }
    void remove(const std::string& path) override {
        removed.push_back(path);
        entries.erase(path);
    }
    void remove_all(const std::string& folder) override {
        removed.push_back(folder);
        std::erase_if(entries, [&](const auto& entry) { return entry.first.starts_with(folder); });
    }
    void close(int descriptor) override { closed.push_back(descriptors.at(descriptor)); }
    void send_output_to(int descriptor) override {
        output_to = descriptors.at(descriptor);
        closed.push_back(output_to);
    }
    void flush_output() override {}
    void write(std::string_view text, bool error) override {
        written[error && output_to == "out" ? "err" : output_to] += text;
    }
    void read_line() override { events.emplace_back("read a line"); }
    check::Account account() override {
        check::Account account;
        account.homes.push_back({"/home/deck", check::PathStyle::posix, "~"});
        account.names.emplace_back("deck");
        return account;
    }
    std::string home_folder() override { return "/home/deck"; }
    void reset_child_signal() override { events.emplace_back("SIGCHLD default"); }
    Waited run_and_wait(const std::string& path,
                        const std::vector<std::string>& arguments) override {
        runs.emplace_back(path, arguments);
        const auto found = programs.find(path);
        if (found == programs.end()) {
            return {};
        }
        const Program& ran = found->second;
        for (std::size_t i = 0; ran.shows && i + 1 < arguments.size(); ++i) {
            if (arguments[i] == "--window-mark") {
                (void)make_new_file(arguments[i + 1]);
            }
        }
        return ran.waited;
    }
    int run_check(const std::vector<std::string>& arguments) override {
        checks.push_back(arguments);
        events.emplace_back("check");
        write("verdict: nothing checked\n", false);
        return check_status;
    }

private:
    std::map<int, std::string> descriptors; // the files made
};

using Names = std::vector<std::string>;

constexpr Waited exits(int code) {
    return {true, true, true, code};
}
constexpr Waited killed{true, true, false, 0};
constexpr Waited lost{true, false, false, 0}; // ECHILD: SIGCHLD was ignored
constexpr Waited not_started{};

TEST(OpeningTheReportWindow, HowTheTerminalEndedFromItsWait) {
    EXPECT_EQ(check::EndOf(exits(0)), check::TerminalEnd::exited_zero);
    EXPECT_EQ(check::EndOf(exits(1)), check::TerminalEnd::exited_non_zero);
    EXPECT_EQ(check::EndOf(exits(255)), check::TerminalEnd::exited_non_zero);
    EXPECT_EQ(check::EndOf(killed), check::TerminalEnd::killed);
    EXPECT_EQ(check::EndOf(lost), check::TerminalEnd::unknown);
    EXPECT_EQ(check::EndOf(not_started), std::nullopt);
}

TEST(OpeningTheReportWindow, TheSessionAsTheSystemTellsIt) {
    using Type = WindowSystem::OutputFile::Type;
    Desktop desktop;
    EXPECT_TRUE(check::ShowsReportInWindow(check::ReadSession(desktop)));
    // An empty DISPLAY is no desktop; Wayland's is one.
    desktop.variables["DISPLAY"] = "";
    EXPECT_FALSE(check::ReadSession(desktop).desktop);
    desktop.variables["WAYLAND_DISPLAY"] = "wayland-0";
    EXPECT_TRUE(check::ReadSession(desktop).desktop);
    // The output as fstat tells it; a terminal whatever fstat says.
    const auto output = [&desktop](std::optional<WindowSystem::OutputFile> file,
                                   bool terminal = false) {
        desktop.output = file;
        desktop.output_terminal = terminal;
        return check::ReadSession(desktop);
    };
    EXPECT_EQ(output({{Type::fifo}}).output, check::OutputKind::pipe);
    EXPECT_EQ(output({{Type::other}}).output, check::OutputKind::other);
    EXPECT_EQ(output(std::nullopt).output, check::OutputKind::other);
    EXPECT_EQ(output({{Type::fifo}}, true).output, check::OutputKind::terminal);
    const check::Session log = output({{Type::regular, true, 4096}});
    EXPECT_EQ(log.output, check::OutputKind::file);
    EXPECT_TRUE(log.output_appends);
    EXPECT_EQ(log.output_size, 4096U);
}

// A double-click on `desktop` with these terminals in /usr/bin: the
// terminals run, in order, and whether one showed the report.
void expect_terminals(std::string_view session, const std::map<std::string, Program>& terminals,
                      const Names& expected_run, bool expected_shown,
                      std::source_location where = std::source_location::current()) {
    const Row row(where, "desktop ", session);
    Desktop desktop;
    desktop.variables["XDG_CURRENT_DESKTOP"] = session;
    for (const auto& [name, behaviour] : terminals) {
        desktop.install("/usr/bin/" + name, behaviour);
    }
    EXPECT_EQ(check::ShowInTerminal(program, tools, {}, desktop), expected_shown);
    EXPECT_EQ(desktop.names_run(), expected_run);
}

TEST(OpeningTheReportWindow, TerminalsAreTriedInTurnUntilOneShowedTheReport) {
    const Program shows{};
    const Program fails_first{exits(1), false};
    const Program fails_as_it_closes{exits(1), true};
    const Program hands_to_its_server{exits(0), false};
    const std::map<std::string, Program> every{{"konsole", shows},
                                               {"x-terminal-emulator", shows},
                                               {"gnome-terminal", shows},
                                               {"xterm", shows}};
    // Konsole first on KDE (a Steam Deck's Desktop Mode, Plasma's own name
    // among others), the desktop's own elsewhere.
    expect_terminals("KDE", every, {"konsole"}, true);
    expect_terminals("ubuntu:KDE", every, {"konsole"}, true);
    expect_terminals("GNOME", every, {"x-terminal-emulator"}, true);
    expect_terminals("", every, {"x-terminal-emulator"}, true);
    // The next one after a terminal that failed before showing anything,
    // was killed, could not be started, or ended unseen without the mark.
    expect_terminals("KDE", {{"konsole", fails_first}, {"xterm", shows}}, {"konsole", "xterm"},
                     true);
    expect_terminals("KDE", {{"konsole", {killed, false}}, {"xterm", shows}}, {"konsole", "xterm"},
                     true);
    expect_terminals("KDE", {{"konsole", {not_started, false}}, {"xterm", shows}},
                     {"konsole", "xterm"}, true);
    expect_terminals("KDE", {{"konsole", {lost, false}}, {"xterm", shows}}, {"konsole", "xterm"},
                     true);
    // The run's mark counts whatever the terminal's status; a status 0
    // counts without it (gnome-terminal hands the window to its server).
    expect_terminals("KDE", {{"konsole", fails_as_it_closes}, {"xterm", shows}}, {"konsole"}, true);
    expect_terminals("KDE", {{"konsole", {lost, true}}, {"xterm", shows}}, {"konsole"}, true);
    expect_terminals("GNOME", {{"gnome-terminal", hands_to_its_server}, {"xterm", shows}},
                     {"gnome-terminal"}, true);
    // None showed it, or there is none.
    expect_terminals("KDE", {{"konsole", fails_first}, {"xterm", {lost, false}}},
                     {"konsole", "xterm"}, false);
    expect_terminals("KDE", {}, {}, false);
}

TEST(OpeningTheReportWindow, TheTerminalRunsTheProgramAgainWithAMarkOfItsOwn) {
    Desktop desktop;
    desktop.install("/usr/bin/konsole");
    ASSERT_TRUE(check::ShowInTerminal(program, tools, {"--full-paths"}, desktop));
    ASSERT_EQ(desktop.runs.size(), 1U);
    EXPECT_EQ(desktop.runs[0].first, "/usr/bin/konsole");
    EXPECT_EQ(desktop.runs[0].second,
              (Names{"--separate", "-e", program, "--window-folder", tools, "--window-mark",
                     "/tmp/stillfront-check-a1b2c3/started", "--full-paths"}));
    // The mark's folder goes with the mark once the terminal is done.
    EXPECT_EQ(desktop.removed, Names{"/tmp/stillfront-check-a1b2c3"});
    EXPECT_FALSE(desktop.entries.contains("/tmp/stillfront-check-a1b2c3/started"));

    // No folder for a mark: none given, and only a status 0 counts.
    for (const auto& [waited, shown] : {std::pair{exits(0), true}, std::pair{exits(1), false}}) {
        Desktop unmarked;
        unmarked.temporary.reset();
        unmarked.install("/usr/bin/konsole", {waited, true});
        EXPECT_EQ(check::ShowInTerminal(program, tools, {}, unmarked), shown);
        EXPECT_EQ(unmarked.runs.at(0).second,
                  (Names{"--separate", "-e", program, "--window-folder", tools}));
        EXPECT_TRUE(unmarked.removed.empty());
    }
}

// The folders of PATH `path` that hold what counts as a terminal program
// there (a konsole in every one), and the one found.
void expect_found(std::string_view path, std::optional<std::string> expected,
                  const std::map<std::string, Entry>& not_programs = {},
                  std::source_location where = std::source_location::current()) {
    const Row row(where, "PATH ", path);
    Desktop desktop;
    for (const std::string folder : {"/usr/bin", "/opt/kde/bin", "bin", ".", "", "~/bin"}) {
        desktop.install((folder.empty() ? "" : folder + "/") + "konsole");
    }
    for (const auto& [path_there, entry] : not_programs) {
        desktop.entries[path_there] = entry;
        desktop.runnable.insert(path_there);
    }
    EXPECT_EQ(check::FindProgram("konsole", path, desktop), expected);
}

TEST(OpeningTheReportWindow, AProgramIsAnExecutableFileInPathsAbsoluteFolders) {
    expect_found("/opt/kde/bin:/usr/bin", "/opt/kde/bin/konsole");
    // Empty and relative elements name the working folder, which holds
    // what the player unpacked there.
    expect_found(":.:bin:~/bin:./bin:/usr/bin", "/usr/bin/konsole");
    expect_found("::bin:", std::nullopt);
    expect_found("/", std::nullopt);
    // A folder, or something else, at the program's name is none; a file
    // this account may not run is none either.
    const Entry folder{Entry::Type::folder, true, false};
    expect_found("/opt/kde/bin:/usr/bin", "/usr/bin/konsole", {{"/opt/kde/bin/konsole", folder}});
    expect_found("/opt/kde/bin:/usr/bin", "/usr/bin/konsole",
                 {{"/opt/kde/bin/konsole", {Entry::Type::other, true, false}}});
    Desktop desktop;
    desktop.install("/opt/kde/bin/konsole");
    desktop.install("/usr/bin/konsole");
    desktop.runnable.erase("/opt/kde/bin/konsole");
    EXPECT_EQ(check::FindProgram("konsole", "/opt/kde/bin:/usr/bin", desktop), "/usr/bin/konsole");
    // Through a link, the file it leads to.
    desktop.links["/opt/kde/bin/konsole"] = "/usr/bin/konsole";
    desktop.runnable.insert("/opt/kde/bin/konsole");
    EXPECT_EQ(check::FindProgram("konsole", "/opt/kde/bin:/usr/bin", desktop),
              "/opt/kde/bin/konsole");
}

// The report in a file on a desktop that `set_up` changed (no terminal
// showed it): where it went (empty: nowhere, the check not run), and its
// first line.
struct ReportFile {
    std::string path;
    std::string text;
};
template <typename SetUp>
void expect_report_file(SetUp set_up, const ReportFile& expected,
                        std::source_location where = std::source_location::current()) {
    const Row row(where);
    Desktop desktop;
    desktop.install("/usr/bin/xdg-open");
    set_up(desktop);
    const std::optional<int> status = check::ShowInFile(program, {}, desktop);
    if (expected.path.empty()) {
        EXPECT_EQ(status, std::nullopt);
        EXPECT_TRUE(desktop.checks.empty());
        EXPECT_TRUE(desktop.written.empty());
        return;
    }
    EXPECT_EQ(status, 3);
    EXPECT_EQ(desktop.written[expected.path], expected.text);
    EXPECT_EQ(desktop.output_to, expected.path);
    // The desktop opens the report once it is written.
    ASSERT_EQ(desktop.runs.size(), 1U);
    EXPECT_EQ(desktop.runs[0], std::pair("/usr/bin/xdg-open"s, Names{expected.path}));
}

TEST(OpeningTheReportWindow, TheReportFileGoesToTheFirstFolderThatTakesIt) {
    const std::string beside = tools + "/stillfront-check-report.txt"s;
    const std::string home = "/home/deck/stillfront-check-report.txt";
    const std::string runtime = "/run/user/1000/stillfront-check-report.txt";
    const auto elsewhere = [](std::string_view shown) {
        return "report: this report is kept in "s + std::string(shown) +
               ", not beside the program: ~/my tools is not a folder of this account's own "
               "that no other account may write in\nverdict: nothing checked\n";
    };
    const std::string report = "verdict: nothing checked\n";
    expect_report_file([](Desktop&) {}, {beside, report});
    // The program's folder is not the player's alone, or is a link.
    expect_report_file([](Desktop& d) { d.entries[tools].others_may_write = true; },
                       {home, elsewhere("~/stillfront-check-report.txt")});
    expect_report_file([](Desktop& d) { d.entries[tools].this_account = false; },
                       {home, elsewhere("~/stillfront-check-report.txt")});
    expect_report_file([](Desktop& d) { d.writable.erase(tools); },
                       {home, elsewhere("~/stillfront-check-report.txt")});
    expect_report_file(
        [](Desktop& d) {
            d.entries.erase(tools);
            d.links[tools] = "/home/deck";
        },
        {home, elsewhere("~/stillfront-check-report.txt")});
    // A folder that takes no new file, or no file at the report's name: the next.
    expect_report_file([](Desktop& d) { d.refuses_new_files.insert(tools); },
                       {home, elsewhere("~/stillfront-check-report.txt")});
    expect_report_file(
        [](Desktop& d) {
            d.refuses_new_files.insert(tools);
            d.refuses_renames.insert("/home/deck");
        },
        {runtime, elsewhere("/run/user/1000/stillfront-check-report.txt")});
    // Nowhere: no file, and the check is left to run as always.
    expect_report_file(
        [](Desktop& d) {
            d.refuses_new_files = {tools, "/home/deck"};
            d.variables.erase("XDG_RUNTIME_DIR");
        },
        {});
}

TEST(OpeningTheReportWindow, AFileNotPutAtTheReportsNameIsClosedAndRemoved) {
    Desktop desktop;
    desktop.refuses_renames.insert(tools);
    ASSERT_TRUE(check::ShowInFile(program, {}, desktop));
    const std::string made = tools + "/.stillfront-check-report-a1b2c3"s;
    EXPECT_EQ(desktop.closed, (Names{made, "/home/deck/stillfront-check-report.txt"}));
    EXPECT_EQ(desktop.removed, Names{made});
    EXPECT_FALSE(desktop.entries.contains(made));
    // A link at the report's name is replaced, never written through.
    Desktop linked;
    linked.links[tools + "/stillfront-check-report.txt"s] = "/home/deck/own.txt";
    ASSERT_TRUE(check::ShowInFile(program, {}, linked));
    EXPECT_FALSE(linked.links.contains(tools + "/stillfront-check-report.txt"s));
    EXPECT_FALSE(linked.written.contains("/home/deck/own.txt"));
    // No xdg-open: the file is there to read all the same.
    Desktop no_opener;
    EXPECT_EQ(check::ShowInFile(program, {}, no_opener), 3);
    EXPECT_TRUE(no_opener.runs.empty());
}

// A start with `arguments` on `desktop`: its exit status.
int start(Desktop& desktop, const std::vector<std::string>& arguments = {}) {
    return check::StartWithWindow(arguments, desktop);
}

TEST(OpeningTheReportWindow, ADoubleClickShowsTheReportInAWindowElseInAFileElseAsAlways) {
    // In a terminal: status 0 for the shown report, SIGCHLD taken back
    // before any terminal is waited for.
    Desktop terminal;
    terminal.install("/usr/bin/konsole");
    EXPECT_EQ(start(terminal, {"--full-paths"}), 0);
    EXPECT_EQ(terminal.events.front(), "SIGCHLD default");
    EXPECT_TRUE(terminal.checks.empty());
    // In a file: the check's own status.
    Desktop file;
    EXPECT_EQ(start(file, {"--full-paths"}), 3);
    EXPECT_EQ(file.checks, std::vector<Names>{{"--full-paths"}});
    EXPECT_TRUE(file.written.contains(tools + "/stillfront-check-report.txt"s));
    // Neither, or no program or folder to run again: as always.
    for (const auto& set_up : std::vector<void (*)(Desktop&)>{
             [](Desktop& d) {
                 d.refuses_new_files = {tools, "/home/deck", "/run/user/1000"};
             },
             [](Desktop& d) { d.self.reset(); }, [](Desktop& d) { d.working.reset(); },
             [](Desktop& d) { d.tty = true; }, [](Desktop& d) { d.variables.erase("DISPLAY"); }}) {
        Desktop desktop;
        desktop.install("/usr/bin/xdg-open");
        set_up(desktop);
        EXPECT_EQ(start(desktop, {"--full-paths"}), 3);
        EXPECT_EQ(desktop.checks, std::vector<Names>{{"--full-paths"}});
        EXPECT_EQ(desktop.written, (std::map<std::string, std::string, std::less<>>{
                                       {"out", "verdict: nothing checked\n"}}));
    }
}

TEST(OpeningTheReportWindow, TheWindowsRunMarksEntersChecksAndWaitsForEnter) {
    Desktop window;
    EXPECT_EQ(start(window, {"--window-folder", "/home/deck/Games", "--window-mark",
                             "/tmp/stillfront-check-a1b2c3/started", "/run/media/deck/SD"}),
              0);
    EXPECT_EQ(window.events, (Names{"mark /tmp/stillfront-check-a1b2c3/started",
                                    "enter /home/deck/Games", "check", "read a line"}));
    EXPECT_EQ(window.checks, std::vector<Names>{{"/run/media/deck/SD"}});
    EXPECT_EQ(window.written["out"],
              "verdict: nothing checked\nPress Enter to close this window.\n");
    // A mark already there is not made again; the folder gone is said as
    // every line is (the home hidden but with --full-paths).
    Desktop gone;
    gone.folder_enters = false;
    gone.entries["/tmp/m"] = {Entry::Type::regular, false, true};
    EXPECT_EQ(start(gone, {"--window-folder", "/home/deck/gone", "--window-mark", "/tmp/m"}), 0);
    EXPECT_EQ(gone.events, (Names{"enter /home/deck/gone", "read a line"}));
    EXPECT_EQ(gone.written["err"],
              "stillfront-check: cannot enter ~/gone (No such file or directory)\n");
    EXPECT_EQ(gone.written["out"], "Press Enter to close this window.\n");
    Desktop full;
    full.folder_enters = false;
    EXPECT_EQ(start(full, {"--window-folder", "/home/deck/gone", "--full-paths"}), 0);
    EXPECT_EQ(full.written["err"],
              "stillfront-check: cannot enter /home/deck/gone (No such file or directory)\n");
    // Its option without its value: refused, nothing else done.
    Desktop bad;
    EXPECT_EQ(start(bad, {"--window-folder", "/t", "--window-mark"}), 2);
    EXPECT_EQ(bad.written["err"], "stillfront-check: --window-mark needs a file after it (the "
                                  "terminal window's run of stillfront-check gets it)\n");
    EXPECT_TRUE(bad.events.empty());
}

} // namespace
