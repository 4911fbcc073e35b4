/*
 * Goes through the names in the plugin's folder and reports each address library made for another
 * game version, older or newer. The lines carry no effect and no fix, so they explain a leftover
 * without changing the outcome.
 */
#include "LibraryVersions.h"

#include "REL/LibraryName.h"

#include <fmt/format.h>
#include <tuple>

namespace check {

void CheckOtherLibraries(std::span<const FolderEntry> folder, const REL::Version& game,
                         std::int32_t platform, Report& report) {
    // Compares field by field as numbers, so 1.9.5 comes before 1.10.0, which a comparison of the
    // texts would turn round.
    const auto order = [](const REL::Version& v) {
        return std::tie(v.major, v.minor, v.patch, v.build);
    };
    const std::string wanted = REL::database::library_file_name(game, platform);
    for (const FolderEntry& entry : folder) {
        const auto parts = REL::database::parse_library_file_name(entry.name);
        // A library for this very version is passed over on either platform.
        if (entry.is_folder || !parts || parts->game == game) {
            continue;
        }
        const std::string made_for =
            parts->platform == platform
                ? parts->game.to_string(".")
                : fmt::format("{} ({})", parts->game.to_string("."),
                              REL::database::platform_name(parts->platform));
        // Equal versions were skipped above, so what is not older here is newer.
        const std::string means =
            order(parts->game) < order(game)
                ? fmt::format("made for game version {}; the game is {}", made_for,
                              game.to_string("."))
                : fmt::format("made for game version {}, newer than the game ({}): the game "
                              "itself may need its update",
                              made_for, game.to_string("."));
        report.add({fmt::format("library: beside it: {}: {}, and the plugin reads only {}",
                                entry.name, means, wanted),
                    Effect::none,
                    {},
                    {},
                    Subject::library});
    }
}

} // namespace check
