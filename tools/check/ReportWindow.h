#pragma once

// Where the report goes when the player double-clicks the Linux program in a
// file manager: the program then runs with no terminal, and what it prints
// is shown nowhere. It is shown in a terminal window instead, that the
// program opens by running itself again in it, or, with no terminal program,
// in a text file that the desktop opens. Every decision and the terminals'
// command lines are here, over the system's calls (WindowSystem, one thin
// call each, in the system's unit); and on Windows, when the console that a
// double-click in Explorer gives is the program's own. Platform-free.

#include "PasteSafe.h"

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

/// Whether a Windows console is the program's own, which closes when it
/// ends (a double-click in Explorer): it lists this process alone
/// (`console_processes`, GetConsoleProcessList's count; a prompt's lists the
/// shell too), and both standard output and input are that console (not a
/// file or a pipe). Then press_enter and a wait for Enter end the run.
[[nodiscard]] bool WaitsInOwnConsole(std::uint32_t console_processes, bool output_is_console,
                                     bool input_is_console);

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

/// The system calls that the window's decisions are made over, each one
/// call of the system's and no decision (SystemPosix.cpp): the tests answer
/// them as a desktop would.
class WindowSystem {
public:
    WindowSystem() = default;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;
    virtual ~WindowSystem() = default;

    /// Whether standard input, or standard output, is a terminal (isatty).
    [[nodiscard]] virtual bool input_is_terminal() = 0;
    [[nodiscard]] virtual bool output_is_terminal() = 0;
    /// What standard output is (fstat), and for a regular file whether it
    /// appends (O_APPEND) and its size; nothing when it cannot be examined.
    struct OutputFile {
        enum class Type : std::uint8_t { fifo, regular, other } type{Type::other};
        bool appends{false};
        std::uintmax_t size{0};
    };
    [[nodiscard]] virtual std::optional<OutputFile> output_file() = 0;
    /// Whether /dev/tty opens: the process has a controlling terminal.
    [[nodiscard]] virtual bool controlling_terminal() = 0;
    /// The environment variable `name`, empty ones included (getenv).
    [[nodiscard]] virtual std::optional<std::string> variable(const char* name) = 0;

    /// What is at `path` (stat, or lstat when not `follow`): its type, and
    /// whether this account (the effective user) owns it and its group or
    /// others may write in it.
    struct Entry {
        enum class Type : std::uint8_t {
            nothing,
            regular,
            folder,
            link,
            other
        } type{Type::nothing};
        bool this_account{false};
        bool others_may_write{false};
    };
    [[nodiscard]] virtual Entry examine(const std::string& path, bool follow) = 0;
    /// Whether this account may run the file at `path` (access X_OK), or make
    /// a file in the folder `path` (W_OK and X_OK, for the effective user).
    [[nodiscard]] virtual bool may_run(const std::string& path) = 0;
    [[nodiscard]] virtual bool may_make_files_in(const std::string& folder) = 0;

    /// The program's own file (/proc/self/exe), the current folder, and the
    /// temporary files' folder (TMPDIR, else /tmp); nothing when unknown.
    [[nodiscard]] virtual std::optional<std::string> this_program() = 0;
    [[nodiscard]] virtual std::optional<std::string> current_folder() = 0;
    [[nodiscard]] virtual std::optional<std::string> temporary_folder() = 0;
    /// Makes `folder` the current one: nothing, or the system's reason.
    [[nodiscard]] virtual std::optional<std::string> enter_folder(const std::string& folder) = 0;

    /// A new folder (mkdtemp: mode 0700) or file (mkostemp: O_EXCL, mode
    /// 0600, open for writing) at `pattern` with its trailing XXXXXX made a
    /// name no other has: its path (and the file's descriptor), or nothing.
    [[nodiscard]] virtual std::optional<std::string> make_unique_folder(std::string pattern) = 0;
    struct MadeFile {
        int descriptor{-1};
        std::string path;
    };
    [[nodiscard]] virtual std::optional<MadeFile> make_unique_file(std::string pattern) = 0;
    /// Makes the file `path` only if nothing is there, not through a link
    /// (O_CREAT | O_EXCL | O_NOFOLLOW), and closes it: whether it did.
    virtual bool make_new_file(const std::string& path) = 0;
    /// Puts `from` at `to`, replacing what is there, a link itself rather
    /// than what it names (rename): whether it did.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual void remove(const std::string& path) = 0;
    virtual void remove_all(const std::string& folder) = 0;
    virtual void close(int descriptor) = 0;

    /// Sends standard output and standard error, flushed, to `descriptor`,
    /// and closes it; flushes both.
    virtual void send_output_to(int descriptor) = 0;
    virtual void flush_output() = 0;
    /// Writes `text` as it is to standard output or error.
    virtual void write(std::string_view text, bool error) = 0;
    /// One line of standard input (what Enter ends).
    virtual void read_line() = 0;
    /// Every spelling of this account, for the lines as they leave
    /// (PasteSafe.h), and the player's home (System.h's home_folder).
    [[nodiscard]] virtual Account account() = 0;
    [[nodiscard]] virtual std::string home_folder() = 0;

    /// How a program run to its end went, as its wait tells.
    struct Waited {
        bool started{false};      // posix_spawn started it
        bool status_known{false}; // waitpid gave its status (no ECHILD)
        bool exited{false};       // it exited; else a signal ended it
        int exit_code{0};
    };
    /// Resets SIGCHLD to its default (a file manager may leave it ignored).
    virtual void reset_child_signal() = 0;
    /// Runs the program at `path`, its name as argv[0], with `arguments`
    /// (argv[1...], no shell), and waits for it.
    [[nodiscard]] virtual Waited run_and_wait(const std::string& path,
                                              const std::vector<std::string>& arguments) = 0;
    /// The check itself (check::Run) with `arguments`: its exit status.
    [[nodiscard]] virtual int run_check(const std::vector<std::string>& arguments) = 0;
};

/// How the terminal ended, from its wait; nothing when it never started.
/// A wait that gave no status (ECHILD: reaped unseen) is `unknown`.
[[nodiscard]] std::optional<TerminalEnd> EndOf(const WindowSystem::Waited& waited);

/// How the program was started, as `system` tells it: a desktop when
/// DISPLAY or WAYLAND_DISPLAY is set and not empty.
[[nodiscard]] Session ReadSession(WindowSystem& system);

/// `program` as PATH (its `path` value) finds it in its absolute folders
/// (ProgramFolders): the first executable regular file there, links
/// followed; nothing when there is none.
[[nodiscard]] std::optional<std::string> FindProgram(std::string_view program,
                                                     std::string_view path, WindowSystem& system);

/// The report in a terminal window: each of TerminalPrograms (KDE's order
/// when XDG_CURRENT_DESKTOP names KDE) that PATH holds, started in turn with
/// WindowCommand (`program` run again in `folder`, with a mark in a new
/// folder of the temporary one when one can be made, removed after) until
/// one showed the report (TerminalShowedReport): whether one did.
[[nodiscard]] bool ShowInTerminal(const std::string& program, const std::string& folder,
                                  const std::vector<std::string>& arguments, WindowSystem& system);

/// The report in a text file that the desktop opens (xdg-open from PATH,
/// its status not asked): made in the first of ReportFolders where a new
/// file can be made and put at the report's name; its first line says
/// where it is when that is not beside the program. The check's exit
/// status, or nothing when no file could be made (nothing was run).
[[nodiscard]] std::optional<int> ShowInFile(const std::string& program,
                                            const std::vector<std::string>& arguments,
                                            WindowSystem& system);

/// The run inside the window: its mark made (only a new file), then the
/// check in the player's folder (or the line that it cannot be entered),
/// then "Press Enter to close this window." and a wait for Enter. Status 0
/// for the terminal: the report was the thing to show.
[[nodiscard]] int RunInWindow(const WindowRun& run, WindowSystem& system);

/// The program's start off Windows, given its `arguments` (after its
/// name): the window's run (or its bad option: status 2); else, for a
/// double-click (ShowsReportInWindow), the report in a terminal window
/// (status 0), failing that in a file; else, or when the program or the
/// current folder is unknown or neither could be done, the check as always.
[[nodiscard]] int StartWithWindow(const std::vector<std::string>& arguments, WindowSystem& system);

} // namespace check
