#pragma once

// Where the report goes when the player double-clicks the Linux program in a
// file manager: the program then runs with no terminal, and what it prints
// is shown nowhere. It is shown in a terminal window instead, that the
// program opens by running itself again in it, or, with no terminal program,
// in a text file that the desktop opens. The decisions and the terminals'
// command lines are here; the system calls are the system's (System.h).
// Platform-free.

#include <cstdint>
#include <functional>
#include <optional>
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
    /// For an output that is a regular file: whether it was opened for
    /// append (O_APPEND), and the bytes it held when the program started.
    bool output_appends{false};
    std::uintmax_t output_size{0};
};

/// Whether the report must be shown in a window: started in a desktop
/// session with no terminal at all (neither standard input nor output is
/// one, and no controlling terminal), and the output going nowhere that a
/// program or the player reads: not a pipe, and not a file that the run's
/// starter made for it. A regular file that already holds lines or was
/// opened for append, with no terminal at all, is the desktop session's
/// log (~/.xsession-errors, sddm's xorg-session.log), where the file manager
/// sends the output of what it starts; `> report.txt` starts an empty file,
/// and typed in a terminal it has a controlling terminal.
[[nodiscard]] bool ShowsReportInWindow(const Session& session);

/// The options that make the run inside the terminal window, ahead of the
/// player's own arguments: the folder the player started in, where the run
/// goes on, and the file it makes once it starts (its mark). Given on the
/// command line, never through the environment, which the terminal and
/// whatever it starts later would keep.
inline constexpr std::string_view window_folder_option = "--window-folder";
inline constexpr std::string_view window_mark_option = "--window-mark";

/// The command that runs `program` again in the window: the window's
/// options (the mark's only when there is one), then `arguments` as the
/// player gave them.
[[nodiscard]] std::vector<std::string> WindowCommand(std::string_view program,
                                                     std::string_view folder, std::string_view mark,
                                                     std::span<const std::string> arguments);

/// A run inside the window, read from its command line.
struct WindowRun {
    std::string folder;
    std::string mark; // empty when none was given
    std::vector<std::string> arguments;
    /// An option without its value: the line to print (exit status 2).
    std::optional<std::string> error;
};

/// The window run, when `arguments` (after the program's name) start with
/// window_folder_option and its value, then window_mark_option and its value
/// if given; nothing when they do not start with window_folder_option
/// (anywhere else it is no option of the tool's, and refused as such).
[[nodiscard]] std::optional<WindowRun> ReadWindowRun(std::span<const std::string> arguments);

/// "Press Enter to close this window.", the last line in a window of the
/// program's own.
inline constexpr std::string_view press_enter = "Press Enter to close this window.\n";

/// The terminal programs to look for on PATH, in that order: on KDE's
/// desktop (`kde`, the Steam Deck's Desktop Mode) Konsole first, elsewhere
/// the desktop's own (Debian's x-terminal-emulator) first.
[[nodiscard]] std::vector<std::string_view> TerminalPrograms(bool kde);

/// The folders of `path` (PATH's value) to look for programs in, in order:
/// absolute ones only. An empty or relative element names a folder of the
/// working folder, which after a double-click is the one the player
/// clicked in, with whatever was unpacked there.
[[nodiscard]] std::vector<std::string_view> ProgramFolders(std::string_view path);

/// How a terminal program, started to show the report, ended.
enum class TerminalEnd : std::uint8_t {
    exited_zero,
    exited_non_zero,
    killed,
    /// Its status is lost: the wait failed (ECHILD, as with SIGCHLD ignored).
    unknown,
};

/// Whether the terminal showed the report, so that no other one is tried:
/// when the window run made its mark, whatever the terminal's status (one
/// that shows the report and fails as it closes); else when the terminal
/// ended with status 0, since one that hands the window to a server of its
/// own (gnome-terminal) ends at once, before the run starts. A lost status
/// is not a success.
[[nodiscard]] bool TerminalShowedReport(TerminalEnd end, bool window_run_marked);

/// The arguments (after the program's name) that make `terminal` (one of
/// TerminalPrograms) run `command` (a program and its arguments, each one
/// argument, never through a shell) in a new window.
[[nodiscard]] std::vector<std::string> TerminalArguments(std::string_view terminal,
                                                         std::span<const std::string> command);

/// The report's file name, when no terminal shows it.
inline constexpr std::string_view report_file_name = "stillfront-check-report.txt";

/// A folder that may take the report file, as the system describes it.
struct FolderOwner {
    bool folder{false};           // a folder (not through a link)
    bool this_account{false};     // owned by this account
    bool others_may_write{false}; // its group or others may write in it
    bool writable{false};         // this account may make a file in it
};
using FolderOwnerQuestion = std::function<FolderOwner(const std::string& folder)>;

/// Where the report file may go, in order: of the program's folder, the
/// home and the session's runtime folder (XDG_RUNTIME_DIR), those that are
/// absolute, folders of this account's own that no other may write in (so
/// that no other can put a link at the file's name) and writable. The home
/// comes before the runtime folder, which is hidden and goes at log-out.
[[nodiscard]] std::vector<std::string> ReportFolders(std::string_view program_folder,
                                                     std::string_view home,
                                                     std::string_view runtime_folder,
                                                     const FolderOwnerQuestion& ask);

/// The report's first line when its file is not beside the program in
/// `program_folder`: where it is, and why.
[[nodiscard]] std::string ReportElsewhereLine(std::string_view report,
                                              std::string_view program_folder);

} // namespace check
