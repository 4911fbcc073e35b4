#pragma once

// Where the Xbox app puts the game inside a games folder of its own
// (XboxGames on a drive, or the folder its .GamingRoot names): the layout
// it installs, looked for in any letter case, as Windows finds it.

#include <filesystem>
#include <optional>

namespace check {

/// The game's folder in the Xbox app's games folder `folder`:
/// Starfield\Content, when Starfield.exe is a file there; nothing otherwise.
[[nodiscard]] std::optional<std::filesystem::path> XboxGameIn(const std::filesystem::path& folder);

} // namespace check
