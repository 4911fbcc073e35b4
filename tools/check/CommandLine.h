#pragma once

// The check tool's command line as players type it, or as Windows hands it
// over: cmd turns the `\"` of a quoted folder that ends in a backslash into a
// quote inside the argument, a folder with spaces typed without quotes
// arrives as several arguments, a file dropped on the program or given in
// place of its folder means that folder, and a shell leaves a quoted `~`
// alone. Platform-free: the caller answers what a path is.

#include "GameLocation.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// What is at a path (UTF-8, absolute or relative to the current folder).
enum class PathKind : std::uint8_t { nothing, folder, file };
using PathQuestion = std::function<PathKind(const std::string& path)>;

/// What the tool is asked to do besides the check.
enum class FixRequest : std::uint8_t {
    none,
    fix,        // --fix: the fixes it can do itself, after asking
    undo,       // --undo: the newest backup of --fix put back
    list_steps, // --fix-steps: the fixes' steps, for programs (the layouts test)
};

/// The command line, understood.
struct CommandLine {
    std::optional<std::string> folder;    // the folder to start in, UTF-8
    std::optional<std::string> documents; // as given to --documents, UTF-8
    bool full_paths{false};
    FixRequest action{FixRequest::none};
    bool yes{false}; // --yes: --fix asks nothing
    bool help{false};
    /// For a command line that is not understood: the line to print, which
    /// says what to do, without the program's name in front.
    std::optional<std::string> error;
};

/// `arguments` (after the program's name, UTF-8) read with `style`'s rules:
///  - Windows: a quote in an argument ends it there; what follows it is read
///    as further arguments, split at spaces (the quotes had not ended yet).
///    A folder given with the verbatim prefix (\\?\C:\Games, \\?\UNC\server\share)
///    is the folder it names (C:\Games, \\server\share).
///  - POSIX: a leading "~" alone or before "/" is `home` (when known).
///  - Every argument that is not an option is part of the folder: several
///    are joined by single spaces. A file there means its folder. Anything
///    else is an error; one for several parts says to put the folder in quotes.
[[nodiscard]] CommandLine ParseCommandLine(std::span<const std::string> arguments, PathStyle style,
                                           std::string_view home, const PathQuestion& kind);

/// The folder of a file's path: the text before its last separator ('\\' or
/// '/' on Windows, '/' elsewhere), a root kept; "." for a bare name.
[[nodiscard]] std::string FolderOf(std::string_view path, PathStyle style);

} // namespace check
