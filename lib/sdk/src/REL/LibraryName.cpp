#include "REL/LibraryName.h"

#include <fmt/format.h>

namespace REL::database {

std::string library_file_name(const Version& game, std::int32_t platform) {
    if (platform == steam_platform) {
        return fmt::format("versionlib-{}.bin", game.to_string("-"));
    }
    return fmt::format("versionlib-{}-{}.bin", game.to_string("-"), platform);
}

std::string_view platform_name(std::int32_t platform) noexcept {
    return platform == steam_platform ? "Steam" : "Microsoft Store";
}

} // namespace REL::database
