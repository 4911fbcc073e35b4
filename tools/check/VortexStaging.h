#pragma once

// Where Vortex keeps the mods of a game checked without a mod manager's
// view: its staging folders in the roaming application data folder
// (%APPDATA% on Windows), and off Windows in that folder of a Wine or Proton
// prefix's users, where Vortex runs there.

#include "GameView.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace check {

/// Vortex's staging folders for the game in `view` (VortexStagingFolders):
/// below `app_data` (System.h's roaming_app_data) and below the usual
/// prefixes of `home` (System.h's steam_home; UsualPrefixes). None for a
/// game that a mod manager's view shows: its mods are that manager's.
[[nodiscard]] std::vector<std::filesystem::path>
VortexStagingOf(const GameView& view, const std::optional<std::filesystem::path>& app_data,
                const std::optional<std::filesystem::path>& home);

} // namespace check
