#pragma once

// The game's Documents folder ("Documents/My Games/Starfield"), where the
// plugin writes its log: on Windows the user's own, as the plugin asks the
// system for it (System.h); under Proton the game's prefix's, in
// `<library>/steamapps/compatdata/1716740/pfx` of the game's library or of
// another that Steam keeps it in (SteamLibraries.h finds those); under Wine
// the prefix's that the game folder lies in. Never the tool's own when the
// game has a prefix: a prefix without Documents is said to be so, and why.
// Paths and the lines about them; the folders are asked through GameFiles.

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace check {

/// Where Steam keeps the game's Proton prefix below a library's steamapps
/// folder: compatdata/1716740/pfx.
[[nodiscard]] std::filesystem::path PrefixInSteamapps();

/// The game's Documents folders under Proton for a game folder
/// `<library>/steamapps/common/<game>` (steamapps and common in any letter
/// case): `<library>/steamapps/compatdata/1716740/pfx/drive_c/users/steamuser/`
/// "Documents", then "My Documents" (a link to it in many prefixes). Empty
/// for a game folder elsewhere.
[[nodiscard]] std::vector<std::filesystem::path>
ProtonDocuments(const std::filesystem::path& game_folder);

/// The Documents folders in the Proton prefix `pfx` (.../compatdata/1716740/pfx),
/// as ProtonDocuments names them.
[[nodiscard]] std::vector<std::filesystem::path> PrefixDocuments(const std::filesystem::path& pfx);

/// The Wine prefix that `game_folder` lies in: the folder above the first
/// "drive_c" (any letter case) along its path, whether the path is a Linux
/// one or Wine's Windows-side view of it (Z:\home\...\drive_c\...); or
/// nothing. The prefix's own Windows view (C:\...) does not show it: there
/// the tool's own Documents are the prefix's.
[[nodiscard]] std::optional<std::filesystem::path>
WinePrefix(const std::filesystem::path& game_folder);

/// The Documents candidates in a Wine prefix for the user folders found in
/// `<prefix>/drive_c/users` (`user_names`, as listed): "steamuser" first, then
/// the others in the order given; "Public" is not a user's. Each user gives
/// "Documents", then "My Documents".
[[nodiscard]] std::vector<std::filesystem::path>
WineDocuments(const std::filesystem::path& prefix, std::span<const std::string> user_names);

/// The script extender's folder, SFSE, in the Documents' "My Games/Starfield"
/// folder `starfield`, found in any letter case as Wine finds it (GameFiles.h).
[[nodiscard]] std::filesystem::path ExtenderFolder(const std::filesystem::path& starfield);

/// The plugin's log, SFSE/Logs/<plugin>.log in `starfield`, in any letter case.
[[nodiscard]] std::filesystem::path PluginLog(const std::filesystem::path& starfield);

/// The script extender's own logs in `starfield` (their names are the
/// extender's, "sfse.txt" and the like): every file sfse*.txt and sfse*.log
/// in SFSE, then in SFSE/Logs, each name in any letter case, as listed.
[[nodiscard]] std::vector<std::filesystem::path>
ExtenderLogs(const std::filesystem::path& starfield);

struct Documents {
    std::optional<std::filesystem::path> starfield; // "Documents/My Games/Starfield"
    std::string none;                               // why there is none
    std::optional<std::string> chosen{}; // the "prefix:" line when two prefixes were there
};

/// The user's own "Documents/My Games/Starfield" as the plugin finds it, or
/// nothing (sys::user_starfield_documents).
using OwnDocuments = std::function<std::optional<std::filesystem::path>()>;

/// The `given` Documents; else, for a game in a Proton library or a Wine
/// prefix, that prefix's; else the user's `own`. Nothing, and why, where
/// there is none (a prefix without Documents is not replaced by the tool's
/// own). `prefixes` are the game's Proton prefixes that Steam's libraries
/// hold (in the order Steam uses them), in place of the one in the game's
/// library: the first, or of two or more the one of the newest start, said
/// in `chosen`: the newest of the logs a start writes there (ExtenderLogs and
/// PluginLog), by their write times (LastStart's LogWritten); a prefix
/// without a log is older than any with one, and with none anywhere the
/// first is taken.
[[nodiscard]] Documents FindDocuments(const std::optional<std::filesystem::path>& given,
                                      const std::filesystem::path& game_folder,
                                      std::span<const std::filesystem::path> prefixes,
                                      const OwnDocuments& own);

} // namespace check
