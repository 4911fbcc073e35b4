/*
 * Searches for an instance from the game's folder, reads it with any Wine prefixes it needs, and
 * keeps it only when its game is that folder.
 */
#include "ManagedGame.h"

#include "PathIdentity.h"
#include "WineDrives.h"

#include <vector>

namespace fs = std::filesystem;

namespace check {

ModOrganizerInstance ReadInstance(const fs::path& folder, const std::optional<fs::path>& home) {
    // A prefix that holds the folder overrides the usual ones, so they are looked up only without
    // it.
    return ReadModOrganizerInstance(
        folder, home && !PrefixHolding(folder) ? UsualPrefixes(*home) : std::vector<fs::path>{});
}

std::optional<std::pair<fs::path, ModOrganizerInstance>>
ManagedGame(const fs::path& game_folder, std::span<const fs::path> global_instances,
            const std::optional<fs::path>& home) {
    const auto instance = FindModOrganizerInstance(game_folder, global_instances);
    if (!instance) {
        return std::nullopt;
    }
    ModOrganizerInstance read = ReadInstance(*instance, home);
    // The upward search stops at the nearest ModOrganizer.ini without reading its gamePath, so
    // that instance may manage another game.
    if (!SameFolder(read.game_folder, game_folder)) {
        return std::nullopt;
    }
    return std::pair{*instance, std::move(read)};
}

} // namespace check
