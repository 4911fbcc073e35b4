/*
 * Takes the executable as proof of the game: a Starfield\Content folder without a regular file
 * Starfield.exe in it counts as none.
 */
#include "XboxGame.h"

#include "GameFiles.h"

#include <system_error>

namespace fs = std::filesystem;

namespace check {

std::optional<fs::path> XboxGameIn(const fs::path& folder) {
    const fs::path game = FindIgnoringCase(folder, fs::path("Starfield") / "Content");
    std::error_code error;
    if (!fs::is_regular_file(FindIgnoringCase(game, "Starfield.exe"), error)) {
        return std::nullopt;
    }
    return game;
}

} // namespace check
