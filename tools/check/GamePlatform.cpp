/*
 * Tells the game's store from one file that the view finds, and swaps between the two platform
 * numbers.
 */
#include "GamePlatform.h"

#include "REL/LibraryName.h"

#include <filesystem>
#include <system_error>

namespace check {

std::int32_t GamePlatform(const GameView& view) {
    std::error_code error;
    // With the error code, a failed lookup throws nothing and counts as the Microsoft Store.
    return std::filesystem::exists(view.find("steam_api64.dll").path, error)
               ? REL::database::steam_platform
               : REL::database::microsoft_store_platform;
}

std::int32_t OtherPlatform(std::int32_t platform) {
    return platform == REL::database::steam_platform ? REL::database::microsoft_store_platform
                                                     : REL::database::steam_platform;
}

} // namespace check
