#pragma once

// Finding a mod manager's view of the game from where the check tool was
// started: a Mod Organizer 2 instance (ModOrganizer.ini beside mods\ and
// profiles\) read into the mods it lays over the game's Data folder, and a
// Vortex staging folder named for what it is. Reads the files; the rules of
// their text are ModOrganizer.h's. Platform-free.

#include "GameView.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace check {

/// A Mod Organizer 2 instance as its files say, for checking its game.
struct ModOrganizerInstance {
    std::filesystem::path folder; // holds ModOrganizer.ini
    std::filesystem::path game_folder;
    std::string profile;
    std::filesystem::path profile_folder;
    std::vector<ModLayer> enabled; // the highest priority first, the overwrite folder first of all
    std::vector<ModLayer> disabled;
    /// The profile's folder when it keeps the game's INI files of its own.
    std::optional<std::filesystem::path> profile_ini_folder;
    /// What cannot be read, one line each naming the file; when this is not
    /// empty, the mods are not known and the game cannot be checked as the
    /// manager shows it.
    std::vector<std::string> errors;
    /// What is odd but leaves the rest readable (an enabled mod without its folder).
    std::vector<std::string> notes;
    /// The settings whose Windows path no Wine prefix maps to a folder here
    /// ("gamePath=C:\\Games\\Starfield", as written); when this is not empty,
    /// the instance's folders are not known.
    std::vector<std::string> unmapped{};
    /// The folders listed while reading it, for the view not to list them again.
    std::shared_ptr<FolderListings> listings{std::make_shared<FolderListings>()};
};

/// The folder that holds ModOrganizer.ini (in any letter case) among
/// `start` and the folders above it, or among `global_instances` (the
/// folders in %LOCALAPPDATA%\ModOrganizer) the one whose folder, mods or
/// game `start` lies in; or nothing.
[[nodiscard]] std::optional<std::filesystem::path>
FindModOrganizerInstance(const std::filesystem::path& start,
                         std::span<const std::filesystem::path> global_instances);

/// The instance in `folder`: its ModOrganizer.ini, the selected profile's
/// modlist.txt and settings.ini, the mods and overwrite folders. Off Windows,
/// a Windows path in ModOrganizer.ini (Mod Organizer 2 run through Wine or
/// Proton) is mapped through the drive links of the Wine prefix that holds
/// `folder`, or for an instance outside every prefix of `usual_prefixes`
/// (WineDrives.h). Never fails: what cannot be read is in `errors`, what
/// cannot be mapped in `unmapped`.
[[nodiscard]] ModOrganizerInstance
ReadModOrganizerInstance(const std::filesystem::path& folder,
                         std::span<const std::filesystem::path> usual_prefixes = {});

/// The game as the instance shows it to programs started through it.
[[nodiscard]] GameView ViewThrough(const ModOrganizerInstance& instance);

/// Vortex's staging folders of the game's mods that are there:
/// <folder>\Vortex\starfield\mods for each folder of `app_data` (Windows'
/// %APPDATA%), and the same in the AppData\Roaming of each user of each
/// Wine or Proton prefix of `prefixes`, where Vortex runs off Windows.
[[nodiscard]] std::vector<std::filesystem::path>
VortexStagingFolders(std::span<const std::filesystem::path> app_data,
                     std::span<const std::filesystem::path> prefixes);

/// A file that a mod of Vortex's staging folders holds for the game.
struct StagedFile {
    std::filesystem::path mod; // the mod's folder in the staging folder
    std::filesystem::path path;
};

/// The first mod of the staging folders `staging` (VortexStagingFolders)
/// that holds a file at `relative` (below the game's folder, in Data): at
/// `relative` below the mod's top, where an archive whose top is Data puts
/// it, or at its part below Data, where one whose top is SFSE does; nothing
/// when none holds one.
[[nodiscard]] std::optional<StagedFile>
FindInVortexStaging(std::span<const std::filesystem::path> staging,
                    const std::filesystem::path& relative);

/// For a start folder inside Vortex's staging folder
/// (...\Vortex\<game>\mods\<mod>\...): that mod's folder.
[[nodiscard]] std::optional<std::filesystem::path>
VortexStagingMod(const std::filesystem::path& start);

} // namespace check
