#pragma once

// The address-library IDs that the edits resolve with a configuration: the
// plugin checks them at load when it is to step aside rather than stop the
// game, and the check tool predicts from them which ID would end the game.
// Platform-free.

#include "config/Config.h"

#include <cstdint>
#include <vector>

/// Each once, in the order the edits first need them, by the elements' kinds
/// (Elements.h): the moments in order (the settings at the host's first
/// message, then the UI functions when the main menu opens with a member to
/// move), the rows within a moment. None when the plugin is off.
[[nodiscard]] std::vector<std::uint64_t> IdsUsed(const Config& config);
