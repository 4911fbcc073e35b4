#pragma once

// The store the game is from, as the plugin will find it at the game's
// start: the platform that names the address library the plugin looks for
// (REL/LibraryName.h's numbers).

#include "GameView.h"

#include <cstdint>

namespace check {

/// Steam's platform when the game in `view` has steam_api64.dll beside
/// Starfield.exe (the plugin asks whether the game loaded it), else the
/// Microsoft Store's.
[[nodiscard]] std::int32_t GamePlatform(const GameView& view);

/// The platform that is not `platform`: the one whose library a player of
/// `platform` may have downloaded by mistake.
[[nodiscard]] std::int32_t OtherPlatform(std::int32_t platform);

} // namespace check
