#pragma once

// What differs between the systems the check tool runs on, behind one seam:
// the command line, the console, and the player's own Starfield folder under
// Documents. The program's entry point is in the system's unit and hands over
// to check::Run; everything else is the same on every system.

#include "GameLocation.h"
#include "PasteSafe.h"
#include "SteamLibraries.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

/// Why this program may not write the file `path`, or make a file in the
/// folder `path` (`folder`), or nothing when it may: asked of the system's
/// access rights for this process's user, which the plugin runs as too.
/// Nothing is written, made or changed there.
[[nodiscard]] std::optional<std::string> why_write_is_refused(const std::filesystem::path& path,
                                                              bool folder);

/// The user's home folder in UTF-8 (USERPROFILE on Windows, HOME elsewhere),
/// empty when unknown, and how this system writes paths: for hiding the home.
[[nodiscard]] std::string home_folder();
[[nodiscard]] PathStyle path_style();

/// The report's line about where the home folder came from when it is not
/// HOME (under sudo, or with HOME unset: PlayerHome.h); nothing on Windows.
[[nodiscard]] std::optional<std::string> home_line();

/// Every spelling of this account that the report's paths and the lines it
/// quotes may carry (PasteSafe.h).
[[nodiscard]] Account account();

/// The home folder below which Steam keeps its libraries for games run under
/// Proton (~/.local/share/Steam), searched when the tool is started with no
/// folder outside a game; nothing where that search does not run (Windows)
/// or the home is unknown.
[[nodiscard]] std::optional<std::filesystem::path> steam_home();

/// Where Steam keeps the games it runs under Proton, as this program sees
/// them, and how it opens the libraries their lists name: off Windows, the
/// Steam folders below steam_home() (SteamFolders), their lists' paths as
/// they are; under Wine or Proton, the Linux system's through Wine's drives:
/// the Steam that Proton's run names (STEAM_COMPAT_CLIENT_INSTALL_PATH, set
/// by Proton and protontricks), then the Steam folders below the Linux home
/// that Wine names (WINEHOMEDIR), the lists' Linux paths through Wine's
/// drives too; none on Windows itself, or where the home is unknown.
struct ProtonSteam {
    std::vector<std::filesystem::path> folders;
    ListedPath listed{};
};
[[nodiscard]] ProtonSteam proton_steam();

/// Why Steam's libraries are not searched where this system would search
/// them (HOME unset): the report's line after "search: " and the fix to add;
/// nothing where they are searched or never are (Windows).
[[nodiscard]] std::optional<std::pair<std::string, std::string>> why_steam_is_not_searched();

/// The fix for a text file to save as UTF-8, in the words of this system's
/// own text editor (Notepad on Windows, Kate on a Steam Deck).
[[nodiscard]] std::string_view how_to_save_as_utf8();

/// The fix for a folder this account may not read, in this system's words:
/// the permission to give, or to run the tool as the account that plays.
[[nodiscard]] std::string permission_fix(std::string_view folder);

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

/// The user's roaming application data folder (%APPDATA%), where Vortex
/// keeps its staging folders; none off Windows, where Vortex runs in a Wine
/// or Proton prefix.
[[nodiscard]] std::optional<std::filesystem::path> roaming_app_data();

/// Where the game's stores put it on this system, for a player whose game
/// was not found: "Steam puts it in ..., the Microsoft Store in ...".
[[nodiscard]] std::string_view where_stores_put_the_game();

/// When the file at `path` last changed: the later of its data's last write
/// and, where the system keeps it, the change of its entry (which a copy or
/// an extraction that keeps the archive's write time still makes), to the
/// system's finest step; nothing when it cannot be examined.
[[nodiscard]] std::optional<std::filesystem::file_time_type>
last_changed(const std::filesystem::path& path);

/// When the data of the file at `path` was last written, to the system's
/// finest step: not its entry's change, which a copy of the same bytes or a
/// change of its attributes makes; nothing when it cannot be examined.
[[nodiscard]] std::optional<std::filesystem::file_time_type>
last_written(const std::filesystem::path& path);

/// Started by a double-click, the console is the program's own and closes
/// when it ends: then "Press Enter to close this window." and a wait for the
/// Enter key (ReportWindow.h's WaitsInOwnConsole). Never when the output
/// goes to a file or a pipe, nor off Windows.
void wait_if_own_console();

} // namespace sys
} // namespace check
