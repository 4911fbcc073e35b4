#include "ReportWindow.h"

namespace check {

bool ShowsReportInWindow(const Session& session) {
    return session.desktop && !session.input_is_terminal && !session.controlling_terminal &&
           session.output == OutputKind::other;
}

std::vector<std::string_view> TerminalPrograms(bool kde) {
    if (kde) {
        return {"konsole", "x-terminal-emulator", "gnome-terminal", "xfce4-terminal", "mate-terminal", "xterm"};
    }
    return {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal", "xterm"};
}

std::vector<std::string> TerminalArguments(std::string_view terminal, std::span<const std::string> command) {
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
        arguments = {"-e"}; // xterm's, which Debian's x-terminal-emulator follows: the rest is the command
    }
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

} // namespace check
