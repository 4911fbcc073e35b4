// Telling a double-click in a file manager from a run in a terminal or with
// its output redirected, the command lines that open a terminal window and
// the run in it, which terminals count and when one showed the report, and
// where the report file may go instead.

#include "ReportWindow.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <map>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

using check::FolderOwner;
using check::OutputKind;
using check::Session;
using check::TerminalEnd;

namespace {

void expect_window(const Session& session, bool expected,
                   std::source_location where = std::source_location::current()) {
    const Row row(where);
    EXPECT_EQ(check::ShowsReportInWindow(session), expected);
}

TEST(ShowingTheReport, InAWindowOnlyForARunWithNoTerminalAtAllInADesktop) {
    // A file manager's double-click: output to nothing or the session's journal.
    expect_window({false, OutputKind::other, false, true}, true);
    // Without a desktop there is no window to open (a service, ssh without X).
    expect_window({false, OutputKind::other, false, false}, false);
    // Typed in a terminal, as it is or with its output redirected.
    expect_window({true, OutputKind::terminal, true, true}, false);
    expect_window({true, OutputKind::file, true, true}, false);
    expect_window({false, OutputKind::other, true, true}, false); // < /dev/null > /dev/null
    expect_window({false, OutputKind::terminal, false, true}, false);
    // A program or a script that reads the report or keeps it in a file.
    expect_window({false, OutputKind::pipe, false, true}, false);
    expect_window({false, OutputKind::file, false, true}, false);
    expect_window({true, OutputKind::other, false, true}, false);
}

// The desktop sends a double-clicked program's output to its session log, a
// regular file it opened for append or that holds the session's lines
// already; `> report.txt` starts an empty one.
TEST(ShowingTheReport, InAWindowWhenTheOutputIsTheDesktopSessionsLog) {
    // Appended to (Xsession's exec >>"$ERRFILE"), or already holding lines (sddm's log).
    expect_window({false, OutputKind::file, false, true, true, 0}, true);
    expect_window({false, OutputKind::file, false, true, true, 4096}, true);
    expect_window({false, OutputKind::file, false, true, false, 4096}, true);
    // A file made for the report: empty and written from its start.
    expect_window({false, OutputKind::file, false, true, false, 0}, false);
    // Typed in a terminal, `>> report.txt` too: a controlling terminal.
    expect_window({false, OutputKind::file, true, true, true, 4096}, false);
    expect_window({true, OutputKind::file, false, true, true, 4096}, false);
    // No desktop to open a window in.
    expect_window({false, OutputKind::file, false, false, true, 4096}, false);
}

TEST(ShowingTheReport, RunsTheCommandInEachTerminalWithoutAShell) {
    const std::vector<std::string> command{"/home/deck/my tools/stillfront-check",
                                           "/run/media/deck/SD card/x"};
    const auto with = [&command](std::vector<std::string> before) {
        before.insert(before.end(), command.begin(), command.end());
        return before;
    };
    EXPECT_EQ(check::TerminalArguments("konsole", command), with({"--separate", "-e"}));
    EXPECT_EQ(check::TerminalArguments("gnome-terminal", command), with({"--"}));
    EXPECT_EQ(check::TerminalArguments("xfce4-terminal", command), with({"-x"}));
    EXPECT_EQ(check::TerminalArguments("mate-terminal", command), with({"-x"}));
    EXPECT_EQ(check::TerminalArguments("x-terminal-emulator", command), with({"-e"}));
    EXPECT_EQ(check::TerminalArguments("xterm", command), with({"-e"}));
    // Konsole first on KDE's desktop (a Steam Deck's), the desktop's own elsewhere.
    EXPECT_EQ(check::TerminalPrograms(true).front(), "konsole");
    EXPECT_EQ(check::TerminalPrograms(false).front(), "x-terminal-emulator");
}

TEST(ShowingTheReport, TheWindowsRunGetsItsFolderOnTheCommandLine) {
    const std::vector<std::string> player{"--full-paths", "/run/media/deck/SD card/Starfield"};
    const std::vector<std::string> command = check::WindowCommand(
        "/home/deck/tools/stillfront-check", "/home/deck/my tools", "/tmp/m/started", player);
    EXPECT_EQ(command,
              (std::vector<std::string>{"/home/deck/tools/stillfront-check", "--window-folder",
                                        "/home/deck/my tools", "--window-mark", "/tmp/m/started",
                                        "--full-paths", "/run/media/deck/SD card/Starfield"}));
    const auto run = check::ReadWindowRun(std::span(command).subspan(1));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->folder, "/home/deck/my tools");
    EXPECT_EQ(run->mark, "/tmp/m/started");
    EXPECT_EQ(run->arguments, player);
    EXPECT_FALSE(run->error);
    // No mark to make: none given, and the run reads without one.
    const std::vector<std::string> unmarked =
        check::WindowCommand("/t/stillfront-check", "/t", "", {});
    EXPECT_EQ(unmarked, (std::vector<std::string>{"/t/stillfront-check", "--window-folder", "/t"}));
    const auto plain = check::ReadWindowRun(std::span(unmarked).subspan(1));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->mark, "");
    EXPECT_TRUE(plain->arguments.empty());
    // Only at the front: elsewhere it is the player's, refused as any unknown option.
    EXPECT_FALSE(check::ReadWindowRun(std::vector<std::string>{"/t", "--window-folder", "/u"}));
    EXPECT_FALSE(check::ReadWindowRun(std::vector<std::string>{}));
    EXPECT_EQ(check::ReadWindowRun(std::vector<std::string>{"--window-folder"})->error,
              "--window-folder needs a folder after it (the terminal window's run of "
              "stillfront-check gets it)");
    EXPECT_EQ(
        check::ReadWindowRun(std::vector<std::string>{"--window-folder", "/t", "--window-mark"})
            ->error,
        "--window-mark needs a file after it (the terminal window's run of stillfront-check gets "
        "it)");
}

void expect_folders(std::string_view path, const std::vector<std::string_view>& expected,
                    std::source_location where = std::source_location::current()) {
    const Row row(where, "PATH ", path);
    EXPECT_EQ(check::ProgramFolders(path), expected);
}

TEST(ShowingTheReport, TerminalsAreLookedForInAbsoluteFoldersOnly) {
    expect_folders("/usr/local/bin:/usr/bin", {"/usr/local/bin", "/usr/bin"});
    expect_folders("", {});
    // Empty and relative elements name the working folder (or one below it).
    expect_folders(":/usr/bin", {"/usr/bin"});
    expect_folders("/usr/bin:", {"/usr/bin"});
    expect_folders("/usr/bin::/bin", {"/usr/bin", "/bin"});
    expect_folders(".:bin:./tools:../x:~/bin:/opt/kde/bin", {"/opt/kde/bin"});
    expect_folders(":::", {});
}

void expect_shown(TerminalEnd end, bool marked, bool expected,
                  std::source_location where = std::source_location::current()) {
    const Row row(where, "end ", static_cast<int>(end), " marked ", marked);
    EXPECT_EQ(check::TerminalShowedReport(end, marked), expected);
}

TEST(ShowingTheReport, ATerminalShowedTheReportWhenTheRunMarkedItOrItEndedWell) {
    // The run marked that it started: shown, whatever the terminal did after.
    expect_shown(TerminalEnd::exited_zero, true, true);
    expect_shown(TerminalEnd::exited_non_zero, true, true);
    expect_shown(TerminalEnd::killed, true, true);
    expect_shown(TerminalEnd::unknown, true, true);
    // No mark: a terminal that hands the window to its server ends at once with 0.
    expect_shown(TerminalEnd::exited_zero, false, true);
    expect_shown(TerminalEnd::exited_non_zero, false, false);
    expect_shown(TerminalEnd::killed, false, false);
    // A status lost to an ignored SIGCHLD is no success.
    expect_shown(TerminalEnd::unknown, false, false);
}

// On Windows, a double-click in Explorer gives the program a console of
// its own, which closes with it; a prompt's console lists the shell too.
TEST(ShowingTheReport, OnWindowsTheRunWaitsInAConsoleOfItsOwn) {
    EXPECT_TRUE(check::WaitsInOwnConsole(1, true, true));
    EXPECT_FALSE(check::WaitsInOwnConsole(2, true, true));
    EXPECT_FALSE(check::WaitsInOwnConsole(3, true, true));
    EXPECT_FALSE(check::WaitsInOwnConsole(0, true, true)); // no console (the call failed)
    // Output to a file or a pipe, or input from one: no window to keep.
    EXPECT_FALSE(check::WaitsInOwnConsole(1, false, true));
    EXPECT_FALSE(check::WaitsInOwnConsole(1, true, false));
}

TEST(ShowingTheReport, TheReportFileGoesToAFolderOfThePlayersOwn) {
    const FolderOwner own{true, true, false, true};
    std::map<std::string, FolderOwner, std::less<>> folders;
    const auto ask = [&folders](const std::string& folder) {
        const auto found = folders.find(folder);
        return found == folders.end() ? FolderOwner{} : found->second;
    };
    const auto report_folders = [&](std::string_view program, std::string_view home,
                                    std::string_view runtime) {
        return check::ReportFolders(program, home, runtime, ask);
    };
    using Folders = std::vector<std::string>;
    folders = {{"/home/deck/tools", own}, {"/home/deck", own}, {"/run/user/1000", own}};
    EXPECT_EQ(report_folders("/home/deck/tools", "/home/deck", "/run/user/1000"),
              (Folders{"/home/deck/tools", "/home/deck", "/run/user/1000"}));
    // Another account's folder, one another account may write in, or one
    // this account may not write in: the home, else the runtime folder.
    for (const FolderOwner program :
         {FolderOwner{true, false, false, true}, FolderOwner{true, true, true, true},
          FolderOwner{true, true, false, false}, FolderOwner{}}) {
        folders["/opt/tools"] = program;
        EXPECT_EQ(report_folders("/opt/tools", "/home/deck", "/run/user/1000"),
                  (Folders{"/home/deck", "/run/user/1000"}));
        EXPECT_EQ(report_folders("/opt/tools", "", "/run/user/1000"), (Folders{"/run/user/1000"}));
    }
    // Unknown or relative places are no places; nothing at all is none.
    EXPECT_EQ(report_folders("/opt/tools", "deck", ""), Folders{});
    folders = {{"/home/deck", FolderOwner{true, true, true, true}}};
    EXPECT_EQ(report_folders("/opt/tools", "/home/deck", "/run/user/1000"), Folders{});
}

} // namespace
