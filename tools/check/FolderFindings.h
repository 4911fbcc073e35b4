#pragma once

// What the game's folder holds for the plugin, as findings: where its DLL
// lies (and where else), the script extender, the configuration files as
// found, downloads left unextracted, and the game's own INI lines that
// remove an element. The rules are the units' (PluginCheck, ExtenderCheck,
// NearMisses, GameIni, TextEncoding); this reads the folders for them. The
// names meant for a file are NearMissLines', the library's file
// LibraryReader's.

#include "ConfigCheck.h"
#include "GameView.h"
#include "LibraryCheck.h"
#include "NearMisses.h"
#include "PluginStart.h"
#include "Report.h"

#include <filesystem>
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

/// The DLL's lines: where the script extender looks (or the copy it loads
/// there under another name), each place it lies in instead, second copies,
/// near misses, and the downloads left in the plugins folder, the game's
/// folder or Data; and why the script extender does not load the plugin
/// (no DLL where it looks, or one it cannot load), or nothing.
[[nodiscard]] NotLoaded
ExaminePluginPlace(const Places& places,
                   const std::optional<std::filesystem::path>& starfield_documents, Report& report);

/// The extender's line, from the loader and the runtimes in the game's
/// folder; and why the extender loads no plugin at all, or nothing.
[[nodiscard]] NotLoaded ExamineExtender(const GameView& view, const REL::Version& version,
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
