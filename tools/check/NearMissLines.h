#pragma once

// The lines of names meant for one of the plugin's files (NearMisses), and of
// a file that a mod manager holds where the game does not see it, each with
// its fix. The rules are NearMisses'; this reads the folders for them
// through the game's view.

#include "GameView.h"
#include "NearMisses.h"
#include "Report.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace check {

/// A near miss's file as its caller examined it: whether it would serve
/// under the wanted name, and a line that says why not (empty: none).
struct NearMissExamined {
    NearMissUse use{NearMissUse::serves};
    std::string line;
};
using NearMissExaminer = std::function<NearMissExamined(const std::filesystem::path&)>;

/// "KEY: beside it: NAME: WHY" for each name that the game sees in the
/// folder `relative_folder` (below its folder, in every layer of `view`,
/// each at its own path) that looks meant for
/// `wanted` (NearMisses), with its fix (PlanNearMissFixes: one rename to
/// `wanted`, the rest deleted first; none for an `alternatives` name,
/// another file). With `examine`, each file is examined first: one that
/// would not serve is never renamed, and its line follows; when none is
/// renamed and one is deleted, the last deletion's fix puts `wanted` from
/// the plugin's archive in its place.
void AddNearMisses(std::string_view key, Subject subject, const GameView& view,
                   const std::filesystem::path& relative_folder, std::string_view wanted,
                   Report& report, std::span<const std::string> alternatives = {},
                   const NearMissExaminer& examine = {});

/// For a game seen through a mod manager, where nothing is at `relative`:
/// "KEY: PATH: in the mod "NAME", which is disabled in the mod manager" when
/// a disabled mod holds it, with the fix to enable it; else "KEY: in no mod
/// of the mod manager either", with the fix to install `archive` as a mod.
/// A mod one folder too deep (in its own Data folder) is said so, with the
/// fix in Mod Organizer 2's terms. For a game without a mod manager's view:
/// "KEY: PATH: in the mod "NAME" in Vortex's staging folder, ..." when a mod
/// of `vortex_staging` holds it, with the fix to deploy the mods in Vortex;
/// else nothing.
void AddModManagerMiss(std::string_view key, Subject subject, const GameView& view,
                       const std::filesystem::path& relative, std::string_view archive,
                       Report& report, std::span<const std::filesystem::path> vortex_staging = {});

} // namespace check
