#pragma once

// Which Mod Organizer 2 instance manages a game: the one, portable above the
// game or global, whose settings name that very game's folder. Its game is
// then checked as the instance shows it, wherever the tool starts.

#include "ModManagers.h"

#include <filesystem>
#include <optional>
#include <span>
#include <utility>

namespace check {

/// The Mod Organizer 2 instance in `folder`, read; off Windows (`home` the
/// one Steam's libraries are below), a portable instance's Windows paths
/// map through the usual prefixes (UsualPrefixes) when no prefix holds it.
[[nodiscard]] ModOrganizerInstance ReadInstance(const std::filesystem::path& folder,
                                                const std::optional<std::filesystem::path>& home);

/// The instance (portable above the game, or global) whose game is the one in
/// `game_folder`, read; none when no instance names that very game.
[[nodiscard]] std::optional<std::pair<std::filesystem::path, ModOrganizerInstance>>
ManagedGame(const std::filesystem::path& game_folder,
            std::span<const std::filesystem::path> global_instances,
            const std::optional<std::filesystem::path>& home);

} // namespace check
