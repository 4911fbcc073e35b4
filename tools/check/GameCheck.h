#pragma once

// The game's check: its version from Starfield.exe, read as the host reads
// it, or the box the plugin would end the game with. Platform-free.

#include "PluginStart.h"
#include "REL/Version.h"
#include "REL/VersionResource.h"
#include "Report.h"

#include <cstdint>
#include <optional>

namespace check {

/// The game's version as the check finds it: the version, or the box the
/// plugin would end the game with when it cannot be read.
struct GameVersion {
    std::optional<REL::Version> version;
    std::optional<Stop> stop;
};

/// The game's version from Starfield.exe (read as far as its version
/// resource) and its line, or a "game: not found (...)" line and the stop
/// the plugin would make.
[[nodiscard]] GameVersion CheckGame(const REL::file_reader& executable, std::int32_t platform,
                                    Report& report);

} // namespace check
