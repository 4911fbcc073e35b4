#pragma once

// Where the game's stores keep it on Windows: Steam's own folder as the
// registry names it, and the folder the Xbox app installs games into on a
// drive. Text only: the registry and the drives are read by the system's
// unit (System.h). Platform-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// What a drive letter is, as Windows says of its root (GetDriveTypeW).
enum class DriveKind : std::uint8_t {
    none,      // no drive at that letter (or a root that cannot be asked)
    fixed,     // a disk inside the computer, or one that says so over USB
    removable, // a USB stick, a memory card
    network,   // a share mapped to the letter
    cd,        // an optical drive
    ram,       // a RAM disk
    unknown,
};

/// The drives by letter: [0] is A:, [25] Z: (under Wine, Z: is the Linux root).
using Drives = std::array<DriveKind, 26>;

/// The bytes of each drive's `.GamingRoot` (GamingRoot.h) by letter, empty
/// where there is none.
using GamingRoots = std::array<std::vector<std::byte>, 26>;

/// The folders where the stores may keep the game, as text.
struct StoreFolderNames {
    std::optional<std::string> steam;    // SteamFolderFromRegistry's
    std::vector<std::string> xbox_games; // XboxGamesFolder's, by letter
};

/// The stores' folders from the registry's two values (nothing for one that
/// is not there) and the drives: Steam's folder from HKCU's SteamPath, or
/// from HKLM's InstallPath where SteamPath is missing or names no folder;
/// the Xbox app's games folders on every fixed drive, from A: to Z:, whether
/// or not they are there (the app installs to no removable, network, optical
/// or RAM drive): those its marker in `gaming_roots` names, or XboxGames
/// where it names none.
[[nodiscard]] StoreFolderNames StoreFoldersFrom(const std::optional<std::string>& steam_path,
                                                const std::optional<std::string>& install_path,
                                                const Drives& drives,
                                                const GamingRoots& gaming_roots = {});

} // namespace check
