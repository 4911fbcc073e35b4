#include "ReportWindow.h"

#include <array>

namespace check {

bool ShowsReportInWindow(const Session& session) {
    const bool session_log =
        session.output == OutputKind::file && (session.output_appends || session.output_size > 0);
    return session.desktop && !session.input_is_terminal && !session.controlling_terminal &&
           (session.output == OutputKind::other || session_log);
}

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

std::optional<WindowRun> ReadWindowRun(std::span<const std::string> arguments) {
    if (arguments.empty() || arguments.front() != window_folder_option) {
        return std::nullopt;
    }
    WindowRun run;
    // The option at `at` and its value, or the error for a value missing.
    const auto value = [&](std::size_t at, std::string_view what, std::string& into) {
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
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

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

bool TerminalShowedReport(TerminalEnd end, bool window_run_marked) {
    return window_run_marked || end == TerminalEnd::exited_zero;
}

std::vector<std::string> ReportFolders(std::string_view program_folder, std::string_view home,
                                       std::string_view runtime_folder,
                                       const FolderOwnerQuestion& ask) {
    std::vector<std::string> folders;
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

} // namespace check
