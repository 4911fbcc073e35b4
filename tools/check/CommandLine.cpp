/*
 * Reads the arguments in two stages: AsMeant first repairs what the shell did to them, then
 * ParseCommandLine sorts the result into options and parts of a folder name. The parts are joined
 * and looked up through the caller's question about paths, which is the only contact with the
 * disk. Path rules follow the style passed in, not the platform the code runs on. The first
 * problem found ends the reading, so a caller has to look at help and error before it uses the
 * other fields.
 */
#include "CommandLine.h"

#include "PathIdentity.h"

#include <algorithm>

namespace check {
namespace {

// Under POSIX a backslash is an ordinary character of a name, so it separates nothing there.
bool IsSeparator(char c, PathStyle style) {
    return c == '/' || (style == PathStyle::windows && c == '\\');
}

// `text` split at runs of spaces.
void SplitAtSpaces(std::string_view text, std::vector<std::string>& into) {
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            return;
        }
        text.remove_prefix(start);
        const std::size_t end = text.find(' ');
        into.emplace_back(text.substr(0, end));
        // Without a further space, end is npos, and remove_prefix with more than the size is
        // undefined; the whole rest is dropped instead.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
}

// The arguments as the player meant them, before options are read.
std::vector<std::string> AsMeant(std::span<const std::string> arguments, PathStyle style,
                                 std::string_view home) {
    std::vector<std::string> meant;
    for (const std::string& argument : arguments) {
        const std::size_t quote =
            style == PathStyle::windows ? argument.find('"') : std::string::npos;
        // For example, the single argument C:\Games" --fix becomes the two arguments C:\Games and
        // --fix, so the option is still recognised.
        if (quote != std::string::npos) {
            // A Windows name has no quote in it: cmd's `\"` ended the folder
            // here, and each further one ends the argument it is in.
            if (quote != 0) {
                // A quote at the very start has nothing before it, and pushing that would add an
                // empty part to the folder's name.
                meant.push_back(argument.substr(0, quote));
            }
            std::string rest = argument.substr(quote + 1);
            std::replace(rest.begin(), rest.end(), '"', ' ');
            SplitAtSpaces(rest, meant);
        } else if (style == PathStyle::posix && !home.empty() &&
                   (argument == "~" || argument.starts_with("~/"))) {
            // Dropping just the "~" keeps the slash: with home /home/u, "~/games" becomes
            // "/home/u/games". A form such as "~name" does not match and stays as typed.
            meant.push_back(std::string(home) + argument.substr(1));
        } else {
            meant.push_back(argument);
        }
    }
    return meant;
}

// A folder as the player meant it: on Windows, without the \\?\ in front
// that the C runtime's path grammar reads as a folder named "?".
std::string Meant(const std::string& folder, PathStyle style) {
    return style == PathStyle::windows ? WithoutVerbatimPrefix(folder) : folder;
}

} // namespace

std::string FolderOf(std::string_view path, PathStyle style) {
    std::size_t end = path.size();
    // Stops with end just past the last separator, or at 0 if there is none. For
    // C:\Games\Starfield.exe, end is 9 and the result is the first 8 characters, C:\Games.
    while (end > 0 && !IsSeparator(path[end - 1], style)) {
        --end;
    }
    if (end == 0) {
        // A path such as C:game.exe is relative to the current folder of drive C, so "C:" is kept
        // and not turned into ".".
        return style == PathStyle::windows && path.size() >= 2 && path[1] == ':'
                   ? std::string(path.substr(0, 2))
                   : ".";
    }
    // The separator goes unless it is the root's ("/", "C:\").
    const bool root = end == 1 || (style == PathStyle::windows && end == 3 && path[1] == ':');
    return std::string(path.substr(0, root ? end : end - 1));
}

CommandLine ParseCommandLine(std::span<const std::string> given, PathStyle style,
                             std::string_view home, const PathQuestion& kind) {
    CommandLine arguments;
    const std::vector<std::string> meant = AsMeant(given, style, home);
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < meant.size(); ++i) {
        const std::string& argument = meant[i];
        if (argument == "--help" || argument == "-h" ||
            (style == PathStyle::windows && argument == "/?")) {
            // Returns at once, so nothing after it is read; an error earlier in the line has
            // already returned and wins over help.
            arguments.help = true;
            return arguments;
        }
        if (argument == "--documents") {
            if (i + 1 == meant.size()) {
                arguments.error = "--documents needs a folder after it: the Documents folder that "
                                  "holds My Games" +
                                  std::string(style == PathStyle::windows ? "\\" : "/") +
                                  "Starfield, in quotes if its name has spaces";
                return arguments;
            }
            // Takes exactly one argument, whatever it looks like. Later words of an unquoted name
            // would land in the parts of the game's folder.
            arguments.documents = Meant(meant[++i], style);
        } else if (argument == "--full-paths") {
            arguments.full_paths = true;
        } else if (argument == "--fix" || argument == "--undo" || argument == "--fix-steps") {
            const FixRequest action = argument == "--fix"    ? FixRequest::fix
                                      : argument == "--undo" ? FixRequest::undo
                                                             : FixRequest::list_steps;
            // Repeating the same action is accepted; two different ones are refused, --fix-steps
            // included.
            if (arguments.action != FixRequest::none && arguments.action != action) {
                arguments.error = "--fix and --undo go one at a time: run stillfront-check "
                                  "--undo to put back the last --fix";
                return arguments;
            }
            arguments.action = action;
        } else if (argument == "--yes") {
            arguments.yes = true;
        } else if (argument.starts_with("-") && argument != "-") {
            arguments.error = "unknown option '" + argument +
                              "'; run stillfront-check --help for the options it takes";
            return arguments;
        } else {
            parts.push_back(argument);
        }
    }
    // Tested after the loop because --yes may stand before --fix.
    if (arguments.yes && arguments.action != FixRequest::fix) {
        arguments.error = "--yes answers the question of --fix, and goes with it";
        return arguments;
    }
    if (parts.empty()) {
        // No folder was given: the field stays unset, and the path question is never asked.
        return arguments;
    }
    std::string folder;
    for (const std::string& part : parts) {
        folder += (folder.empty() ? "" : " ") + part;
    }
    // The prefix is taken off the joined text, as it can only stand at the start of the whole
    // path, not of each part.
    folder = Meant(folder, style);
    // The joined name is tried before the parts on their own, so C:\My and Games typed without
    // quotes mean the folder C:\My Games if that exists.
    switch (kind(folder)) {
    case PathKind::folder:
        arguments.folder = folder;
        return arguments;
    case PathKind::file:
        arguments.folder = FolderOf(folder, style);
        return arguments;
    case PathKind::nothing:
        break;
    }
    if (parts.size() == 1) {
        arguments.error = folder + " is not a folder; give the game's folder (the one that holds "
                                   "Starfield.exe), in quotes if its name has spaces";
    } else if (std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                   // When each part exists by itself, the player most likely gave several folders,
                   // and advice about quotes would mislead.
                   return kind(part) != PathKind::nothing;
               })) {
        std::string each;
        for (const std::string& part : parts) {
            each += (each.empty() ? "" : ", ") + part;
        }
        arguments.error =
            "one game folder at a time: run stillfront-check once for each of " + each;
    } else {
        arguments.error = folder +
                          " is not a folder; a folder whose name has spaces goes in quotes: "
                          "stillfront-check \"" +
                          folder + "\"";
    }
    return arguments;
}

} // namespace check
