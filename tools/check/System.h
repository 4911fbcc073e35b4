#pragma once

// What differs between the systems the check tool runs on, behind one seam:
// the command line, the console, and the player's own Starfield folder under
// Documents. The program's entry point is in the system's unit and hands over
// to check::Run; everything else is the same on every system.

#include "GameLocation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// The program, given its arguments (after its name) in UTF-8; the exit status.
int Run(const std::vector<std::string>& arguments);

namespace sys {

/// Writes UTF-8 text to standard output or standard error: a Windows console
/// shows the characters themselves, whatever its code page; anything else
/// (a file, a pipe, a terminal elsewhere) gets the UTF-8 bytes.
void write_out(std::string_view utf8);
void write_err(std::string_view utf8);

/// The user's "Documents/My Games/Starfield" as the plugin finds it, or
/// nothing where there is no such folder to ask for (off Windows).
[[nodiscard]] std::optional<std::filesystem::path> user_starfield_documents();

/// The user's home folder in UTF-8 (USERPROFILE on Windows, HOME elsewhere),
/// empty when unknown, and how this system writes paths: for hiding the home.
[[nodiscard]] std::string home_folder();
[[nodiscard]] PathStyle path_style();

/// The home folder below which Steam keeps its libraries for games run under
/// Proton (~/.local/share/Steam), searched when the tool is started with no
/// folder outside a game; nothing where that search does not run (Windows)
/// or the home is unknown.
[[nodiscard]] std::optional<std::filesystem::path> steam_home();

/// Where the stores keep the game on Windows, searched when the tool is
/// started with no folder outside a game: Steam's folder as the registry
/// names it (HKCU's SteamPath, else HKLM's InstallPath; none when neither
/// names one) and the Xbox app's games folder on every fixed drive, whether
/// or not it is there. Both empty off Windows, where steam_home() leads to Steam.
struct StoreFolders {
    std::vector<std::filesystem::path> steam;
    std::vector<std::filesystem::path> xbox_games;
};
[[nodiscard]] StoreFolders windows_store_folders();

/// The folders of Mod Organizer 2's global instances
/// (%LOCALAPPDATA%\ModOrganizer\<instance>); none off Windows.
[[nodiscard]] std::vector<std::filesystem::path> mod_organizer_instances();

/// Where the game's stores put it on this system, for a player whose game
/// was not found: "Steam puts it in ..., the Microsoft Store in ...".
[[nodiscard]] std::string_view where_stores_put_the_game();

/// Started by a double-click, the console is the program's own and closes
/// when it ends: then "Press Enter to close this window." and a wait for the
/// Enter key. Never when the output goes to a file or a pipe, nor off Windows.
void wait_if_own_console();

} // namespace sys
} // namespace check
