#pragma once

// Where the game's stores keep it on Windows: Steam's own folder as the
// registry names it, and the folder the Xbox app installs games into on a
// drive. Text only: the registry and the drives are read by the system's
// unit (System.h). Platform-free.

#include <optional>
#include <string>
#include <string_view>

namespace check {

/// Steam's folder from the registry's value: HKCU's SteamPath, which Steam
/// writes in lower case with forward slashes ("c:/program files (x86)/steam"),
/// or HKLM's InstallPath ("C:\Program Files (x86)\Steam"). Backslashes, the
/// drive letter in upper case, no separator at the end but for a drive's
/// root; spaces around it dropped. Nothing for an empty value or one that
/// is not an absolute path on a drive (Steam would not run from there).
[[nodiscard]] std::optional<std::string> SteamFolderFromRegistry(std::string_view value);

/// The folder the Xbox app installs games into on drive `letter` when its
/// .GamingRoot names no other: "<letter>:\XboxGames".
[[nodiscard]] std::string XboxGamesFolder(char letter);

} // namespace check
