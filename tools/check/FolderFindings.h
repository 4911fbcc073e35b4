#pragma once

// What the game's folder holds for the plugin, as findings: where its DLL
// lies (and where else), the script extender, the address library's file,
// the configuration files as found, the names beside each that look meant
// for it, downloads left unextracted, and the game's own INI lines that
// remove an element. The rules are the units' (NearMisses, GameIni,
// TextEncoding); this reads the folders for them.

#include "ConfigCheck.h"
#include "GameView.h"
#include "LibraryCheck.h"
#include "NearMisses.h"
#include "PluginStart.h"
#include "Report.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// The files the game sees and the names the plugin's files have in them.
struct Places {
    const GameView& view;
    std::filesystem::path game;    // the game's own folder
    std::filesystem::path plugins; // as the game sees it, in its letter case
    std::string dll;
    std::string library; // empty before the game's version is known
    /// Vortex's staging folders (VortexStagingFolders), for a game that no
    /// mod manager's view shows.
    std::vector<std::filesystem::path> vortex_staging{};
};

/// The plugins folder below the game's folder, as a relative path.
[[nodiscard]] std::filesystem::path PluginsFolder();

/// What is at the library's path (anything there counts, as the plugin's test does).
[[nodiscard]] LibraryFile ReadLibrary(const std::filesystem::path& path);

/// A near miss's file as its caller examined it: whether it would serve
/// under the wanted name, and a line that says why not (empty: none).
struct NearMissExamined {
    NearMissUse use{NearMissUse::serves};
    std::string line;
};
using NearMissExaminer = std::function<NearMissExamined(const std::filesystem::path&)>;

/// "KEY: beside it: NAME: WHY" for each name that the game sees in the
/// folder `relative_folder` (below its folder, in every layer of `view`,
/// each at its own path) that looks meant for
/// `wanted` (NearMisses), with its fix (PlanNearMissFixes: one rename to
/// `wanted`, the rest deleted first; none for an `alternatives` name,
/// another file). With `examine`, each file is examined first: one that
/// would not serve is never renamed, and its line follows; when none is
/// renamed and one is deleted, the last deletion's fix puts `wanted` from
/// the plugin's archive in its place.
void AddNearMisses(std::string_view key, Subject subject, const GameView& view,
                   const std::filesystem::path& relative_folder, std::string_view wanted,
                   Report& report, std::span<const std::string> alternatives = {},
                   const NearMissExaminer& examine = {});

/// For a game seen through a mod manager, where nothing is at `relative`:
/// "KEY: PATH: in the mod "NAME", which is disabled in the mod manager" when
/// a disabled mod holds it, with the fix to enable it; else "KEY: in no mod
/// of the mod manager either", with the fix to install `archive` as a mod.
/// A mod one folder too deep (in its own Data folder) is said so, with the
/// fix in Mod Organizer 2's terms. For a game without a mod manager's view:
/// "KEY: PATH: in the mod "NAME" in Vortex's staging folder, ..." when a mod
/// of `vortex_staging` holds it, with the fix to deploy the mods in Vortex;
/// else nothing.
void AddModManagerMiss(std::string_view key, Subject subject, const GameView& view,
                       const std::filesystem::path& relative, std::string_view archive,
                       Report& report, std::span<const std::filesystem::path> vortex_staging = {});

/// The DLL's lines: where the script extender looks (or the copy it loads
/// there under another name), each place it lies in instead, second copies,
/// near misses, and the downloads left in the plugins folder, the game's
/// folder or Data; and why the script extender does not load the plugin
/// (no DLL where it looks, or one it cannot load), or nothing.
[[nodiscard]] NotLoaded
ReportPluginPlace(const Places& places,
                  const std::optional<std::filesystem::path>& starfield_documents, Report& report);

/// The extender's line, from the loader and the runtimes in the game's
/// folder; and why the extender loads no plugin at all, or nothing.
[[nodiscard]] NotLoaded ReportExtender(const GameView& view, const REL::Version& version,
                                       Report& report);

/// The configuration file `relative` (Config::default_path or custom_path)
/// as the game sees it, with its encoding and, when it is not there, the
/// near misses beside it and the copies in places the plugin never reads.
[[nodiscard]] ConfigFile
ConfigFileAt(std::string_view relative, const Places& places,
             const std::optional<std::filesystem::path>& starfield_documents);

/// Which element each of the game's INI files already removes, by
/// Keys::Elements: Starfield.ini as the game sees it, and the two in
/// `ini_folder` (the Documents' Starfield folder, or a mod manager's profile
/// with INI files of its own).
[[nodiscard]] IniRemovals ReadIniRemovals(const GameView& view,
                                          const std::optional<std::filesystem::path>& ini_folder);

} // namespace check
