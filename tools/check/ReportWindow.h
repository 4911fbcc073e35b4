#pragma once

// Where the report goes when the player double-clicks the Linux program in a
// file manager: the program then runs with no terminal, and what it prints
// is shown nowhere. It is shown in a terminal window instead, that the
// program opens by running itself again in it, or, with no terminal program,
// in a text file that the desktop opens. The decisions and the terminals'
// command lines are here; the system calls are the system's (System.h).
// Platform-free.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// What the program's standard output is.
enum class OutputKind : std::uint8_t {
    terminal,
    pipe,  // a pipe or FIFO: a program reads it
    file,  // a regular file: `> report.txt`
    other, // /dev/null, a socket (the session's journal), closed
};

/// How the program was started, as the system tells it.
struct Session {
    bool input_is_terminal{false};
    OutputKind output{OutputKind::other};
    /// Whether the process has a controlling terminal (/dev/tty opens): a
    /// command typed in a terminal has one even with its input and output
    /// redirected; a program that a file manager starts has none.
    bool controlling_terminal{false};
    /// DISPLAY or WAYLAND_DISPLAY set: a desktop session that can show a window.
    bool desktop{false};
};

/// Whether the report must be shown in a window: started in a desktop
/// session with no terminal at all (neither standard input nor output is
/// one, and no controlling terminal), and the output going nowhere that a
/// program or the player reads (not a pipe, not a file).
[[nodiscard]] bool ShowsReportInWindow(const Session& session);

/// The environment variable that marks the run inside the terminal window:
/// its value is the folder the player started in, where the run goes on.
inline constexpr std::string_view window_variable = "STILLFRONT_CHECK_WINDOW";

/// "Press Enter to close this window.", the last line in a window of the
/// program's own.
inline constexpr std::string_view press_enter = "Press Enter to close this window.\n";

/// The terminal programs to look for on PATH, in that order: on KDE's
/// desktop (`kde`, the Steam Deck's Desktop Mode) Konsole first, elsewhere
/// the desktop's own (Debian's x-terminal-emulator) first.
[[nodiscard]] std::vector<std::string_view> TerminalPrograms(bool kde);

/// The arguments (after the program's name) that make `terminal` (one of
/// TerminalPrograms) run `command` (a program and its arguments, each one
/// argument, never through a shell) in a new window.
[[nodiscard]] std::vector<std::string> TerminalArguments(std::string_view terminal,
                                                         std::span<const std::string> command);

/// The report's file name beside the program, when no terminal shows it.
inline constexpr std::string_view report_file_name = "stillfront-check-report.txt";

} // namespace check
