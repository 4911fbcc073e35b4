#pragma once

// Where the game is, seen from where the check tool was started, and the
// player's home folder hidden in a report meant for a public forum. Paths
// only: the caller answers every question about the file system through a
// callback, so each rule can be tried on made-up layouts. Platform-free.
// The game's Documents are Documents.h's.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// Answers a question about one folder (does it hold Starfield.exe, does it
/// hold SFSE\Plugins at its top). The caller compares names as the game does.
using FolderQuestion = std::function<bool(const std::filesystem::path& folder)>;

/// What was found from the start folder up.
struct GameSearch {
    enum class Found : std::uint8_t {
        game,       // `folder` holds Starfield.exe
        mod_folder, // `folder` is a mod manager's mod folder: SFSE\Plugins at its top, no game
                    // above
        nothing,    // neither, from `start` to the root
    };
    Found found{Found::nothing};
    std::filesystem::path folder;
};

/// From `start` (absolute; itself included) up to the root: the first folder
/// that `holds_game`; failing that, the first that `holds_sfse_plugins` and is
/// not named Data (in any letter case): a mod manager's mod folder stands for
/// Data and is named after the mod, while a Data folder without a game above
/// is an extracted archive or a broken install, which is `nothing`.
[[nodiscard]] GameSearch FindGame(const std::filesystem::path& start,
                                  const FolderQuestion& holds_game,
                                  const FolderQuestion& holds_sfse_plugins);

/// How a system writes paths, for hiding the home folder.
enum class PathStyle : std::uint8_t {
    windows, // either slash; ASCII letter case ignored; the home written %USERPROFILE%
    posix,   // '/' only, exact bytes; the home written ~
};

/// `text` with every path that starts with the home folder `home` (UTF-8, as
/// USERPROFILE or HOME gives it; a trailing separator ignored) starting with
/// %USERPROFILE% or ~ instead. Whole segments only: C:\Users\bob does not
/// hide part of C:\Users\bobby. A path starts at the start of the text or
/// after a blank or a line break, a quote, '(', '[', '=' or ','. A home that is empty or a
/// root (/, C:\) hides nothing.
[[nodiscard]] std::string HideHome(std::string_view text, std::string_view home, PathStyle style);

/// The same, with the home written `shown` ("~" for Wine's Z:\home\<name>).
[[nodiscard]] std::string HideHome(std::string_view text, std::string_view home, PathStyle style,
                                   std::string_view shown);

} // namespace check
