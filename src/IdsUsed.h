#pragma once

// The address-library IDs that the edits resolve with a configuration: the
// plugin checks them at load when it is to step aside rather than stop the
// game, and the check tool predicts from them which ID would end the game.
// Platform-free.

#include "Elements.h"
#include "config/Config.h"

#include <cstdint>
#include <span>
#include <vector>

/// Each once, in the order the edits of `rows` (a table like Elements::All)
/// first need them, by the rows' kinds: the moments in order (the settings at
/// the host's first message, then the UI functions when the main menu opens
/// with a member to move), the rows within a moment, a row's IDs in its
/// kind's order. None when the plugin is off.
[[nodiscard]] std::vector<std::uint64_t> IdsUsed(const Config& config,
                                                 std::span<const Element> rows = Elements::All);
