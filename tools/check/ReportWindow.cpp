/*
 * Brings the check's report before a user who started the program from a desktop, with no terminal
 * to show it. StartWithWindow first recognises a run that was itself started inside a terminal
 * window; otherwise it tries to open such a window, then to write a report file, and at last runs
 * the check in place. The outer run passes its folder and arguments through WindowCommand, which
 * ReadWindowRun takes apart again, and the inner run answers with a mark file that shows it began.
 * The system is reached through WindowSystem.
 */
#include "ReportWindow.h"

#include "CommandLine.h"
#include "Verdict.h"

#include <array>

namespace check {

// A regular file as output is ambiguous. One that is empty and not appended to looks like the
// user's own redirection and gets no window; one that is appended to or already holds data counts
// as a log of the desktop session. A pipe or a terminal as output rules the window out.
bool ShowsReportInWindow(const Session& session) {
    const bool session_log =
        session.output == OutputKind::file && (session.output_appends || session.output_size > 0);
    return session.desktop && !session.input_is_terminal && !session.controlling_terminal &&
           (session.output == OutputKind::other || session_log);
}

// Keeps the order that ReadWindowRun expects: the folder option and its value, the mark option and
// its value, then the user's arguments unchanged. An empty mark leaves out the whole pair, not
// just the value.
std::vector<std::string> WindowCommand(std::string_view program, std::string_view folder,
                                       std::string_view mark,
                                       std::span<const std::string> arguments) {
    std::vector<std::string> command{std::string(program), std::string(window_folder_option),
                                     std::string(folder)};
    if (!mark.empty()) {
        command.insert(command.end(), {std::string(window_mark_option), std::string(mark)});
    }
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// Gives nothing for an ordinary run, a run with `error` set when an option lacks its value, and
// otherwise the whole run. The folder option counts only as the first argument.
std::optional<WindowRun> ReadWindowRun(std::span<const std::string> arguments) {
    if (arguments.empty() || arguments.front() != window_folder_option) {
        return std::nullopt;
    }
    WindowRun run;
    // The option at `at` and its value, or the error for a value missing.
    const auto value = [&](std::size_t at, std::string_view what, std::string& into) {
        // Both calls pass an index that exists, so `at + 1` is at most the size, and equality is
        // the only case in which the value is missing.
        if (at + 1 == arguments.size()) {
            run.error = arguments[at] + " needs " + std::string(what) +
                        " after it (the terminal window's run of stillfront-check gets it)";
            return false;
        }
        into = arguments[at + 1];
        return true;
    };
    if (!value(0, "a folder", run.folder)) {
        return run;
    }
    // The folder option and its value take places 0 and 1. A mark pair moves `rest` from 2 to 4.
    // The mark option is looked for only at place 2, so the same word further on stays an argument
    // of the check.
    std::size_t rest = 2;
    if (rest < arguments.size() && arguments[rest] == window_mark_option) {
        if (!value(rest, "a file", run.mark)) {
            return run;
        }
        rest += 2;
    }
    run.arguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(rest), arguments.end());
    return run;
}

// ShowInTerminal tries these in order. Both lists hold the same six programs; on KDE konsole moves
// to the front.
std::vector<std::string_view> TerminalPrograms(bool kde) {
    if (kde) {
        return {"konsole",        "x-terminal-emulator", "gnome-terminal",
                "xfce4-terminal", "mate-terminal",       "xterm"};
    }
    return {"x-terminal-emulator", "gnome-terminal", "konsole",
            "xfce4-terminal",      "mate-terminal",  "xterm"};
}

std::vector<std::string> TerminalArguments(std::string_view terminal,
                                           std::span<const std::string> command) {
    std::vector<std::string> arguments;
    if (terminal == "konsole") {
        // A Konsole already running could open the window in its own process,
        // with its environment rather than ours.
        arguments = {"--separate", "-e"};
    } else if (terminal == "gnome-terminal") {
        arguments = {"--"};
    } else if (terminal == "xfce4-terminal" || terminal == "mate-terminal") {
        arguments = {"-x"}; // -e of these takes one string for a shell
    } else {
        arguments = {
            "-e"}; // xterm's, which Debian's x-terminal-emulator follows: the rest is the command
    }
    // The command is added word by word, so a folder or an argument with a space in it stays one
    // element and needs no quoting.
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

// Splits a PATH at its colons and keeps absolute folders only, as an empty or relative entry would
// depend on the current folder: "/usr/bin::bin:/bin" gives /usr/bin and /bin. The views point into
// `path`, whose text must outlive them.
std::vector<std::string_view> ProgramFolders(std::string_view path) {
    std::vector<std::string_view> folders;
    while (!path.empty()) {
        const std::size_t colon = path.find(':');
        const std::string_view folder = path.substr(0, colon);
        path = colon == std::string_view::npos ? std::string_view{} : path.substr(colon + 1);
        if (folder.starts_with('/')) {
            folders.push_back(folder);
        }
    }
    return folders;
}

// A count of 1 means that this process is alone on its console, which then closes with it. A shell
// on the same console would make it 2 or more.
bool WaitsInOwnConsole(std::uint32_t console_processes, bool output_is_console,
                       bool input_is_console) {
    return console_processes == 1 && output_is_console && input_is_console;
}

// The mark outweighs the way the terminal ended: once the window's run has begun, a closed or
// killed window does not bring a second report. Without a mark only an exit code of zero counts.
bool TerminalShowedReport(TerminalEnd end, bool window_run_marked) {
    return window_run_marked || end == TerminalEnd::exited_zero;
}

std::vector<std::string> ReportFolders(std::string_view program_folder, std::string_view home,
                                       std::string_view runtime_folder,
                                       const FolderOwnerQuestion& ask) {
    std::vector<std::string> folders;
    // The order is the order of preference. An unset variable arrives as an empty string and is
    // passed over before `ask` is called, like any relative path. The result may be empty.
    for (const std::string_view folder : std::array{program_folder, home, runtime_folder}) {
        if (!folder.starts_with('/')) {
            continue;
        }
        const FolderOwner owner = ask(std::string(folder));
        if (owner.folder && owner.this_account && !owner.others_may_write && owner.writable) {
            folders.emplace_back(folder);
        }
    }
    return folders;
}

std::string ReportElsewhereLine(std::string_view report, std::string_view program_folder) {
    return "report: this report is kept in " + std::string(report) +
           ", not beside the program: " + std::string(program_folder) +
           " is not a folder of this account's own that no other account may write in\n";
}

// Each test makes the next field meaningful: the exit code is read only for a process that
// started, whose status is known and that exited by itself. Nothing is returned only when the
// terminal did not start.
std::optional<TerminalEnd> EndOf(const WindowSystem::Waited& waited) {
    if (!waited.started) {
        return std::nullopt;
    }
    if (!waited.status_known) {
        return TerminalEnd::unknown;
    }
    if (!waited.exited) {
        return TerminalEnd::killed;
    }
    return waited.exit_code == 0 ? TerminalEnd::exited_zero : TerminalEnd::exited_non_zero;
}

Session ReadSession(WindowSystem& system) {
    Session session;
    session.input_is_terminal = system.input_is_terminal();
    if (system.output_is_terminal()) {
        session.output = OutputKind::terminal;
    } else if (const auto file = system.output_file()) {
        using Type = WindowSystem::OutputFile::Type;
        if (file->type == Type::fifo) {
            session.output = OutputKind::pipe;
        } else if (file->type == Type::regular) {
            session.output = OutputKind::file;
            session.output_appends = file->appends;
            session.output_size = file->size;
        }
    }
    session.controlling_terminal = system.controlling_terminal();
    // A variable that is set but empty counts as unset.
    const auto set = [&system](const char* name) {
        const std::optional<std::string> value = system.variable(name);
        return value && !value->empty();
    };
    session.desktop = set("DISPLAY") || set("WAYLAND_DISPLAY");
    return session;
}

namespace {

// `name` in `folder`, a path of the system's.
std::string Beneath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.ends_with('/')) {
        path += '/';
    }
    return path += name;
}

// A line of the window's own, out as every line of the tool leaves
// (PasteSafe.h): the account shown only when `arguments` ask for full paths.
void WriteLine(WindowSystem& system, std::string_view text,
               const std::vector<std::string>& arguments, bool error) {
    // The arguments are parsed only to learn `full_paths`, so the callback answers "nothing" for
    // each path instead of looking at the disk.
    const bool full_paths =
        ParseCommandLine(arguments, PathStyle::posix, "", [](const std::string&) {
            return PathKind::nothing;
        }).full_paths;
    system.write(PasteSafe(text, system.account(), full_paths), error);
}

// A folder of this process's own for the window run's mark, new (mkdtemp:
// a name no other has, mode 0700, so no other account can make the mark),
// removed with the mark when it goes; no mark when none was made.
class MarkFolder {
public:
    // When there is no temporary folder or none can be made in it, `folder_` stays empty; mark()
    // is then empty too, and WindowCommand leaves the option out.
    explicit MarkFolder(WindowSystem& system) : system_(system) {
        if (const auto temporary = system.temporary_folder()) {
            folder_ = system.make_unique_folder(Beneath(*temporary, "stillfront-check-XXXXXX"))
                          .value_or("");
        }
    }
    // Copies are ruled out because each one would remove the same folder when it goes.
    MarkFolder(const MarkFolder&) = delete;
    MarkFolder& operator=(const MarkFolder&) = delete;
    ~MarkFolder() {
        if (!folder_.empty()) {
            system_.remove_all(folder_);
        }
    }
    // Gives only the path. The file itself is made by RunInWindow in the other process.
    [[nodiscard]] std::string mark() const {
        return folder_.empty() ? std::string{} : Beneath(folder_, "started");
    }

private:
    WindowSystem& system_;
    std::string folder_;
};

// What the report file's folder is, as ReportFolders asks: the folder
// itself (a link is none), its owner and who else may write in it.
FolderOwner OwnerOf(const std::string& folder, WindowSystem& system) {
    const WindowSystem::Entry entry = system.examine(folder, false);
    if (entry.type != WindowSystem::Entry::Type::folder) {
        return {};
    }
    return {true, entry.this_account, entry.others_may_write, system.may_make_files_in(folder)};
}

// The report file in `folder`, open for writing: made new under a name of
// its own (O_EXCL), then put at the report's name, which replaces a file or
// a link there and never writes through one. Its descriptor and path, or
// nothing.
std::optional<WindowSystem::MadeFile> CreateReport(const std::string& folder,
                                                   WindowSystem& system) {
    // The temporary name lies in the same folder as the final one, so the rename stays within one
    // file system.
    const auto made = system.make_unique_file(Beneath(folder, ".stillfront-check-report-XXXXXX"));
    if (!made) {
        return std::nullopt;
    }
    const std::string report = Beneath(folder, report_file_name);
    // When the rename fails, the descriptor is closed and the temporary file removed, so that
    // nothing is left behind in the folder.
    if (!system.rename(made->path, report)) {
        system.close(made->descriptor);
        system.remove(made->path);
        return std::nullopt;
    }
    // The rename changes the name and not the open file, so the descriptor still writes to the
    // report. It now belongs to the caller.
    return WindowSystem::MadeFile{made->descriptor, report};
}

} // namespace

std::optional<std::string> FindProgram(std::string_view program, std::string_view path,
                                       WindowSystem& system) {
    for (const std::string_view folder : ProgramFolders(path)) {
        const std::string candidate = Beneath(folder, program);
        // Links are followed here, unlike for the mark: x-terminal-emulator, for one, is commonly
        // a link to the terminal chosen on the system.
        if (system.examine(candidate, true).type == WindowSystem::Entry::Type::regular &&
            system.may_run(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool ShowInTerminal(const std::string& program, const std::string& folder,
                    const std::vector<std::string>& arguments, WindowSystem& system) {
    const bool kde =
        system.variable("XDG_CURRENT_DESKTOP").value_or("").find("KDE") != std::string::npos;
    const std::string path = system.variable("PATH").value_or("");
    // Must live until the loop is done, because its destructor removes the folder in which the
    // mark is looked for after each terminal.
    const MarkFolder marks(system);
    const std::string mark = marks.mark();
    const std::vector<std::string> command = WindowCommand(program, folder, mark, arguments);
    for (const std::string_view terminal : TerminalPrograms(kde)) {
        const std::optional<std::string> found = FindProgram(terminal, path, system);
        const std::optional<TerminalEnd> end =
            found ? EndOf(system.run_and_wait(*found, TerminalArguments(terminal, command)))
                  : std::nullopt;
        const bool marked =
            !mark.empty() && system.examine(mark, false).type != WindowSystem::Entry::Type::nothing;
        // A terminal that was not found, did not start or showed nothing leads on to the next one
        // in the list.
        if (end && TerminalShowedReport(*end, marked)) {
            return true;
        }
    }
    return false;
}

// Returns the check's exit status, or nothing when no folder would take the report. In that case
// the check has not run and the output is unchanged, so the caller can still run it in place.
std::optional<int> ShowInFile(const std::string& program, const std::vector<std::string>& arguments,
                              WindowSystem& system) {
    const std::string program_folder = FolderOf(program, PathStyle::posix);
    const auto ask = [&system](const std::string& folder) { return OwnerOf(folder, system); };
    std::optional<WindowSystem::MadeFile> report;
    std::string folder;
    for (const std::string& candidate :
         ReportFolders(program_folder, system.home_folder(),
                       system.variable("XDG_RUNTIME_DIR").value_or(""), ask)) {
        if ((report = CreateReport(candidate, system))) {
            folder = candidate;
            break;
        }
    }
    if (!report) {
        return std::nullopt;
    }
    // The output is redirected before anything is written, so the line about the other folder
    // becomes the first line of the report itself.
    system.send_output_to(report->descriptor);
    if (folder != program_folder) {
        WriteLine(system, ReportElsewhereLine(report->path, program_folder), arguments, false);
    }
    const int status = system.run_check(arguments);
    // Flushed before the viewer starts, which could otherwise open a file that lacks the end of
    // the report. The viewer's own result is ignored, as the file is there either way.
    system.flush_output();
    if (const auto open = FindProgram("xdg-open", system.variable("PATH").value_or(""), system)) {
        (void)system.run_and_wait(*open, {report->path});
    }
    return status;
}

int RunInWindow(const WindowRun& run, WindowSystem& system) {
    if (!run.mark.empty()) {
        // Only a new file: a mark that is there already, or a link, is not ours.
        (void)system.make_new_file(run.mark);
    }
    // When the folder cannot be entered the check is skipped, since relative paths in the
    // arguments would then point elsewhere. The window still waits, so that the message can be
    // read.
    if (const auto why = system.enter_folder(run.folder)) {
        WriteLine(system, "stillfront-check: cannot enter " + run.folder + " (" + *why + ")\n",
                  run.arguments, true);
    } else {
        (void)system.run_check(run.arguments);
    }
    WriteLine(system, press_enter, run.arguments, false);
    system.flush_output();
    // Keeps the window open until the user has read the report; the flush before it makes sure
    // that the prompt is on the screen by then.
    system.read_line();
    // Zero whatever the check found: TerminalShowedReport reads an exit code of zero as "the
    // report was shown".
    return 0;
}

int StartWithWindow(const std::vector<std::string>& arguments, WindowSystem& system) {
    // Tested before the session is looked at, so that a run inside the window does not try to open
    // another one.
    if (const auto window = ReadWindowRun(arguments)) {
        if (window->error) {
            WriteLine(system, "stillfront-check: " + *window->error + "\n", {}, true);
            return exit_status::bad_arguments;
        }
        return RunInWindow(*window, system);
    }
    if (ShowsReportInWindow(ReadSession(system))) {
        const std::optional<std::string> program = system.this_program();
        const std::optional<std::string> folder = system.current_folder();
        if (program && folder) {
            // Started with SIGCHLD ignored, the program would learn nothing of
            // how its terminal ended: children are then reaped unseen.
            system.reset_child_signal();
            if (ShowInTerminal(*program, *folder, arguments, system)) {
                return 0; // the report was shown, in the window
            }
            if (const auto status = ShowInFile(*program, arguments, system)) {
                return *status;
            }
        }
    }
    // Reached when no window is wanted, when the program's path or the current folder is unknown,
    // or when neither a terminal nor a file could show the report.
    return system.run_check(arguments);
}

} // namespace check
