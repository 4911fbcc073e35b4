// Telling a double-click in a file manager from a run in a terminal or with
// its output redirected, and the command lines that open a terminal window.

#include "ReportWindow.h"

#include "Row.h"

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

using check::OutputKind;
using check::Session;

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

TEST(ShowingTheReport, RunsTheCommandInEachTerminalWithoutAShell) {
    const std::vector<std::string> command{"/home/deck/my tools/stillfront-check", "/run/media/deck/SD card/x"};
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

} // namespace
