#pragma once

// The address library's check, through the plugin's own units: its file
// name, decoder and lookup, and the IDs the plugin resolves from it.
// Platform-free: the caller reads the file.

#include "REL/LibraryChecks.h"
#include "REL/Version.h"
#include "Report.h"

#include <cstddef>
#include <cstdint>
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

/// The library's line(s) and, of GameId::All in that order, the IDs the plugin
/// would fail to resolve (absent, or at an offset outside the `image_size`
/// bytes of the game's image, unchecked when that is 0); a library the plugin
/// could not load also stops the game.
std::vector<REL::database::load_failure>
CheckLibrary(std::string_view path_utf8, const LibraryFile& file, const REL::Version& game,
             std::int32_t platform, std::uint64_t image_size, Report& report);

} // namespace check
