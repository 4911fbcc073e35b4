#pragma once

// The check tool's findings, from what the game's folder holds, through the
// plugin's own units: the version rule, the library's file name, decoder and
// lookup, the configuration reader and flag rule, and the fatal texts. Each
// finding is one line of the report; a finding that would end the game also
// gives the message box's text. Platform-free: the caller reads the files.

#include "REL/LibraryChecks.h"
#include "REL/Version.h"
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

    void add(std::string line) { lines.push_back(std::move(line)); }
    void stop_with(std::string message) {
        if (!stop) {
            stop = std::move(message);
        }
    }
};

/// The game's version from the bytes of Starfield.exe, or nothing after a
/// "game: not found (...)" line and the stop the plugin would make.
[[nodiscard]] std::optional<REL::Version> CheckGame(std::span<const std::byte> executable,
                                                    std::int32_t platform, Report& report);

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

/// The configuration's lines: each file's state, the warnings, the master
/// switch and the five elements; and the stop of the first failing ID the
/// plugin would resolve with this configuration.
void CheckConfig(const Config& config, std::span<const REL::database::load_failure> failing_ids,
                 Report& report);

/// The message box's text on one line: line breaks as " / ".
[[nodiscard]] std::string OneLine(std::string_view message);

} // namespace check
