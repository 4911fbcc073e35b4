#pragma once

// Where the game is, seen from where the check tool was started, where its
// Documents are when it runs under Proton or Wine, and the player's home
// folder hidden in a report meant for a public forum. Paths only: the caller
// answers every question about the file system through a callback, so each
// rule can be tried on made-up layouts. Platform-free.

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
        mod_folder, // `folder` is a mod manager's mod folder: SFSE\Plugins at its top, no game above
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
[[nodiscard]] GameSearch FindGame(const std::filesystem::path& start, const FolderQuestion& holds_game,
                                  const FolderQuestion& holds_sfse_plugins);

/// The game's Documents folders under Proton for a game folder
/// `<library>/steamapps/common/<game>` (steamapps and common in any letter
/// case): `<library>/steamapps/compatdata/1716740/pfx/drive_c/users/steamuser/`
/// "Documents", then "My Documents" (a link to it in many prefixes). Empty
/// for a game folder elsewhere.
[[nodiscard]] std::vector<std::filesystem::path> ProtonDocuments(const std::filesystem::path& game_folder);

/// The Documents folders in the Proton prefix `pfx` (.../compatdata/1716740/pfx),
/// as ProtonDocuments names them.
[[nodiscard]] std::vector<std::filesystem::path> PrefixDocuments(const std::filesystem::path& pfx);

/// The Wine prefix that `game_folder` lies in: the folder above the first
/// "drive_c" (any letter case) along its path, whether the path is a Linux
/// one or Wine's Windows-side view of it (Z:\home\...\drive_c\...); or
/// nothing. The prefix's own Windows view (C:\...) does not show it: there
/// the tool's own Documents are the prefix's.
[[nodiscard]] std::optional<std::filesystem::path> WinePrefix(const std::filesystem::path& game_folder);

/// The Documents candidates in a Wine prefix for the user folders found in
/// `<prefix>/drive_c/users` (`user_names`, as listed): "steamuser" first, then
/// the others in the order given; "Public" is not a user's. Each user gives
/// "Documents", then "My Documents".
[[nodiscard]] std::vector<std::filesystem::path> WineDocuments(const std::filesystem::path& prefix,
                                                               std::span<const std::string> user_names);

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
