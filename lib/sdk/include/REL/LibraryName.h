#pragma once

// Where the address library for a game lies and what its platform is called:
// the rule the plugin finds its file by, for the plugin and for tools that
// must look in the same place. Platform-free.

#include "REL/Version.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace REL::database {

/// The plugins folder below the game's folder, segment by segment, as the
/// script extender names it: the library, the plugin's DLL and its
/// configuration are in it. Windows finds it in any letter case (the
/// configuration's paths spell it data/sfse/plugins); tools off Windows must
/// look for it the same way.
inline constexpr std::array<std::string_view, 3> plugins_folder{"Data", "SFSE", "Plugins"};

/// The library's folder below the game's folder (the plugin's current
/// directory): plugins_folder, as the plugin's messages write it.
inline constexpr std::string_view library_folder = "Data\\SFSE\\Plugins";
static_assert(library_folder.substr(0, 4) == plugins_folder[0] &&
              library_folder.substr(5, 4) == plugins_folder[1] &&
              library_folder.substr(10) == plugins_folder[2]);

/// The platform numbers of REL::IDDatabase::Platform.
inline constexpr std::int32_t steam_platform = 0;
inline constexpr std::int32_t microsoft_store_platform = 1;

/// "versionlib-1-11-36-0.bin" on Steam (platform 0), "versionlib-1-11-36-0-1.bin"
/// on any other platform (the number after the version is the platform's).
[[nodiscard]] std::string library_file_name(const Version& game, std::int32_t platform);

/// What a library's file name says it is for.
struct library_name_parts {
    Version game;
    std::int32_t platform{steam_platform};
};

/// The game version and platform of the file name `name` as library_file_name
/// makes it (in any letter case), or none for any other name.
[[nodiscard]] std::optional<library_name_parts> parse_library_file_name(std::string_view name);

/// "Steam" for platform 0, "Microsoft Store" for any other.
[[nodiscard]] std::string_view platform_name(std::int32_t platform) noexcept;

} // namespace REL::database
