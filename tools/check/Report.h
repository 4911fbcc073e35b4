#pragma once

// The check tool's findings, from what the game's folder holds, through the
// plugin's own units: the version rule, the library's file name, decoder and
// lookup, the configuration reader and flag rule, and the fatal texts. Each
// finding is one line of the report, with what it does to the game's start
// and the player's one fix (Verdict.h); a finding that would end the game also
// gives the message box's text. Platform-free: the caller reads the files and
// names them as they are on disk.

#include "GameIni.h"
#include "PluginDll.h"
#include "REL/LibraryChecks.h"
#include "REL/Version.h"
#include "REL/VersionResource.h"
#include "TextEncoding.h"
#include "Verdict.h"
#include "config/Config.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// The message box that would end the game, and what the player does about it.
struct Stop {
    std::string message;
    std::string why; // the verdict's reason
    Fix fix;
    Subject subject{Subject::other};
};

struct Report {
    std::vector<Finding> findings;
    /// The first box that would end the game.
    std::optional<Stop> stop;
    /// Why the script extender would not load the plugin at all ("not loaded
    /// (...)", "not installed (...)"), for the plugin's line.
    std::optional<std::string> not_loaded;
    /// Whether `stop` is kept away by "MainMenu.StopGameIfUnsupported" false:
    /// the game would start, with nothing of the plugin's.
    bool steps_aside{false};
    /// The fix for a library the plugin cannot use: a new download in its place.
    Fix replace_library;

    void add(std::string line) { findings.push_back({std::move(line)}); }
    void add(Finding finding) { findings.push_back(std::move(finding)); }
    void stop_with(Stop found) {
        if (!stop) {
            stop = std::move(found);
        }
    }
};

/// The plugin's line when it would end the game at start.
inline constexpr std::string_view kPluginEndsTheGame = "plugin: ends the game at start";

/// The game's version from Starfield.exe (read as far as its version
/// resource), or nothing after a "game: not found (...)" line and the stop
/// the plugin would make.
[[nodiscard]] std::optional<REL::Version> CheckGame(const REL::file_reader& executable,
                                                    std::int32_t platform, Report& report);

/// What is at the library's path.
struct LibraryFile {
    enum class State : std::uint8_t { missing, folder, unopenable, read } state{State::missing};
    std::vector<std::byte> bytes; // for `read`
    std::string reason;           // for `unopenable`
};

/// The library's line(s) and, of GameId::All in that order, the IDs the plugin
/// would fail to resolve (absent, or at an offset outside the `image_size`
/// bytes of the game's image, unchecked when that is 0); a library the plugin
/// could not load also stops the game.
std::vector<REL::database::load_failure>
CheckLibrary(std::string_view path_utf8, const LibraryFile& file, const REL::Version& game,
             std::int32_t platform, std::uint64_t image_size, Report& report);

/// One configuration file as found: its path on disk (absolute, in its own
/// letter case), what its bytes are, the findings of the names beside it
/// that look meant for it (given after its line when it is not there), and
/// whether this account may read it.
struct ConfigFile {
    std::string shown;
    bool is_folder{false};
    EncodingCheck encoding{};
    /// Why the plugin does not read what is at the path, in the reader's
    /// words ("is a named pipe, not a file", "is larger than 16 MB, which no
    /// such file is"); empty when it reads it, when nothing is there and for
    /// a folder. `not_a_file` for a named pipe, a device or a socket.
    std::string unread{};
    bool not_a_file{false};
    std::vector<Finding> beside{};
    /// For a file this account may not read: its line, in place of the
    /// file's state (what the plugin reads of it is unknown).
    std::optional<Finding> unreadable{};
};

/// The game's INI lines that remove an element, by Keys::Elements' order:
/// IniLinesToDelete's, the winning line last (none where nothing removes it).
using IniRemovals = std::vector<std::vector<IniLine>>;

/// The configuration's lines: each file's state (with its near misses when it
/// is not there), the warnings, the plugin's state and the five elements (with
/// the game's INI lines that remove one too); the stop of the first failing
/// ID the plugin would resolve with this configuration; and whether, with the
/// plugin on, a stop found so far or here is kept away by
/// "MainMenu.StopGameIfUnsupported" (steps_aside).
void CheckConfig(const Config& config, std::span<const REL::database::load_failure> failing_ids,
                 const ConfigFile& default_file, const ConfigFile& custom_file,
                 const IniRemovals& ini, Report& report);

/// The stop's line at the report's end ("would stop:", "would start without
/// changes:" when the plugin steps aside, "would stop once the plugin loads:"
/// when it is not loaded), with its fix.
void AddStop(Report& report);

/// The script extender's runtime for `game`: "sfse_1_11_36.dll" for 1.11.36.x.
[[nodiscard]] std::string ExtenderRuntimeName(const REL::Version& game);

/// Whether `name` is a runtime of the script extender (for some game version).
[[nodiscard]] bool IsExtenderRuntime(std::string_view name);

/// A file of the script extender in the game's folder (its loader, its
/// runtime for the game) as examined.
struct ExtenderFile {
    std::string name;                   // "sfse_loader.exe", or the runtime's
    std::string shown;                  // its path as the report names it
    std::optional<std::string> fault{}; // why Windows cannot load it (ExamineExtenderFile)
};

/// The extender's lines: whether its loader and its runtime for `game` are in
/// the game's folder, which holds the files `runtimes` (IsExtenderRuntime),
/// and, of those there (`examined`), each that Windows cannot load: then the
/// extender does not start, and no plugin runs.
void CheckExtender(const REL::Version& game, bool loader_present,
                   std::span<const std::string> runtimes, std::span<const ExtenderFile> examined,
                   Report& report);

/// The DLL's line: the DLL at `expected_utf8`, where the extender looks, or its
/// absence and each place it lies in instead (with the fix to move it).
void CheckPluginPlace(std::string_view expected_utf8, bool present,
                      std::span<const std::string> found_elsewhere, Report& report);

/// The DLL's line for the file at `path_utf8`, examined as `dll`, when it
/// differs from what the tool expects: a fault (the plugin will not run;
/// download it again), or a version other than `tool.version` (what that
/// means for this report). Nothing for the tool's own version.
void CheckPluginDll(std::string_view path_utf8, const PluginDll& dll,
                    const SFSE::PluginIdentity& tool, Report& report);

/// The fix for a DLL the script extender cannot load: the plugin's own,
/// from a new download, at `path_utf8`.
[[nodiscard]] Fix DownloadPluginAgain(std::string_view path_utf8);

/// The message box's text on one line: line breaks as " / " (spaces at the
/// end of a line dropped).
[[nodiscard]] std::string OneLine(std::string_view message);

} // namespace check
