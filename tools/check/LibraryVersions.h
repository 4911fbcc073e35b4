#pragma once

// Address libraries beside the plugin for another game version than the
// game's: what each means after a game update (or before one). Platform-free:
// the caller lists the folder.

#include "NearMisses.h"
#include "REL/Version.h"
#include "Report.h"

#include <cstdint>
#include <span>

namespace check {

/// "library: beside it: NAME: made for game version V; ..." for each file of
/// `folder` named as an address library for another version than `game`
/// (REL::database::parse_library_file_name): an older one cannot be used, a
/// newer one means the game itself may need its update; either way the
/// plugin reads only the library for `game` on `platform`. No fix of their
/// own: the library's line says what to download.
void CheckOtherLibraries(std::span<const FolderEntry> folder, const REL::Version& game,
                         std::int32_t platform, Report& report);

} // namespace check
