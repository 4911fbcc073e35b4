#pragma once

// The address library's check, through the plugin's own units: its file
// name, decoder and lookup, and the IDs the plugin resolves from it.
// Platform-free: the caller reads the file.

#include "PluginStart.h"
#include "REL/LibraryChecks.h"
#include "REL/Version.h"
#include "Report.h"
#include "config/Config.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// What is at the library's path.
struct LibraryFile {
    enum class State : std::uint8_t { missing, folder, unopenable, read } state{State::missing};
    std::vector<std::byte> bytes; // for `read`
    std::string reason;           // for `unopenable`
};

/// The library as the plugin would use it.
struct CheckedLibrary {
    /// Of GameId::All in that order, the IDs the plugin would fail to resolve.
    std::vector<REL::database::load_failure> failing_ids;
    /// The box of a library the plugin could not load.
    std::optional<Stop> stop;
    /// The fix for a library the plugin cannot use: a new download in its place.
    Fix replace;
};

/// The library's line(s) and, of GameId::All in that order, the IDs the plugin
/// would fail to resolve (absent, or at an offset outside the `image_size`
/// bytes of the game's image, unchecked when that is 0); a library the plugin
/// could not load also stops the game.
[[nodiscard]] CheckedLibrary CheckLibrary(std::string_view path_utf8, const LibraryFile& file,
                                          const REL::Version& game, std::int32_t platform,
                                          std::uint64_t image_size, Report& report);

/// The box of the first ID the plugin would fail to resolve with `config`
/// (IdsUsed's order) from `library`, with the fix to replace it; nothing when
/// it resolves each (or uses none: the plugin is off).
[[nodiscard]] std::optional<Stop> StopForIdsUsed(const Config& config,
                                                 const CheckedLibrary& library);

} // namespace check
