#pragma once

// The check tool's findings, from what the game's folder holds, through the
// plugin's own units: the version rule, the library's file name, decoder and
// lookup, the configuration reader and flag rule, and the fatal texts. Each
// finding is one line of the report; a finding that would end the game also
// gives the message box's text. Platform-free: the caller reads the files.

#include "REL/LibraryChecks.h"
#include "REL/Version.h"
#include "REL/VersionResource.h"
#include "config/Config.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

struct Report {
    std::vector<std::string> lines;
    /// The text of the message box that would end the game, the first one only.
    std::optional<std::string> stop;
    /// Whether the script extender would load the plugin at all.
    bool runs{true};
    /// Whether `stop` is kept away by "MainMenu.StopGameIfUnsupported" false:
    /// the game would start, with nothing of the plugin's.
    bool steps_aside{false};

    void add(std::string line) { lines.push_back(std::move(line)); }
    /// A finding that keeps the plugin from running at all.
    void add_not_run(std::string line) {
        add(std::move(line));
        runs = false;
    }
    void stop_with(std::string message) {
        if (!stop) {
            stop = std::move(message);
        }
    }
};

/// The game's version from Starfield.exe (read as far as its version
/// resource), or nothing after a "game: not found (...)" line and the stop
/// the plugin would make.
[[nodiscard]] std::optional<REL::Version> CheckGame(const REL::file_reader& executable, std::int32_t platform,
                                                    Report& report);

/// What is at the library's path.
struct LibraryFile {
    enum class State : std::uint8_t { missing, unopenable, read } state{State::missing};
    std::vector<std::byte> bytes; // for `read`
    std::string reason;           // for `unopenable`
};

/// The library's line(s) and, of GameId::All in that order, the IDs the plugin
/// would fail to resolve (absent, or at an offset outside the `image_size`
/// bytes of the game's image, unchecked when that is 0); a library the plugin
/// could not load also stops the game.
std::vector<REL::database::load_failure> CheckLibrary(std::string_view path_utf8, const LibraryFile& file,
                                                     const REL::Version& game, std::int32_t platform,
                                                     std::uint64_t image_size, Report& report);

/// Names beside each configuration file that look meant for it (NearNames).
struct ConfigNearNames {
    std::vector<std::string> default_file;
    std::vector<std::string> custom_file;
};

/// The configuration's lines: each file's state (with the near names of a
/// file that is not there), the warnings, the master switch and the five
/// elements; the stop of the first failing ID the plugin would resolve with
/// this configuration; and whether, with the plugin on, a stop found so far
/// or here is kept away by "MainMenu.StopGameIfUnsupported" (steps_aside, and
/// the plugin's line and the elements say so).
void CheckConfig(const Config& config, std::span<const REL::database::load_failure> failing_ids,
                 const ConfigNearNames& beside,
                 Report& report);

/// "WHAT: beside it: NAME, not the name the plugin looks for", for each name.
void NoteNearNames(std::string_view what, std::span<const std::string> beside, Report& report);

/// The script extender's runtime for `game`: "sfse_1_11_36.dll" for 1.11.36.x.
[[nodiscard]] std::string ExtenderRuntimeName(const REL::Version& game);

/// Whether `name` is a runtime of the script extender (for some game version).
[[nodiscard]] bool IsExtenderRuntime(std::string_view name);

/// The extender's line: whether its loader and its runtime for `game` are in
/// the game's folder, which holds the files `runtimes` (IsExtenderRuntime).
void CheckExtender(const REL::Version& game, bool loader_present, std::span<const std::string> runtimes,
                   Report& report);

/// The plugin's own line: the DLL at `expected_utf8`, where the extender
/// looks, or its absence and each place it lies in instead.
void CheckPluginPlace(std::string_view expected_utf8, bool present, std::span<const std::string> found_elsewhere,
                      Report& report);

/// The message box's text on one line: line breaks as " / " (spaces at the
/// end of a line dropped).
[[nodiscard]] std::string OneLine(std::string_view message);

} // namespace check
