#pragma once

// What the game holds for the plugin, as the tests' stand-ins of the game lay
// it out (the native one of tests/edits, the simulated game of tests/game):
// the address-library IDs of the variable and the functions that the plugin
// reaches, and element by element the INI settings and the main menu's
// members that it edits. Written apart from the plugin's own table on
// purpose: a wrong name or ID on either side then fails a test instead of
// cancelling out. Platform-free.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game_elements {

inline constexpr std::uint64_t kSettingCollectionGlobal = 885862; // a pointer variable
inline constexpr std::uint64_t kUiGetMember = 57291;
inline constexpr std::uint64_t kUiSetMember = 1867815;
inline constexpr std::uint64_t kUiReleaseValue = 57289;
/// Every ID the game's address library holds for the plugin.
inline constexpr std::array kIds{kSettingCollectionGlobal, kUiGetMember, kUiSetMember,
                                 kUiReleaseValue};

enum class Kind : std::uint8_t {
    number,      // an INI setting: an unsigned number
    boolean,     // an INI setting: a boolean
    text,        // an INI setting: a text
    menu_member, // a member of the main menu's UI object, with an "x"
};

/// One thing of the game that an element's edit changes.
struct Part {
    std::string_view element; // as stillfront-check's lines name it
    const char* name;         // the setting's "key:Section", or the member's name
    Kind kind;
};

/// In the order the plugin edits them; the intro has two settings.
inline constexpr std::array<Part, 6> kParts{{
    {"skip delay", "uMainMenuDelayBeforeAllowSkip:General", Kind::number},
    {"intro", "bPreloadIntroSequence:General", Kind::boolean},
    {"intro", "sIntroSequence:General", Kind::text},
    {"message of the day", "bEnableMessageOfTheDay:General", Kind::boolean},
    {"Bethesda logo", "BethesdaLogo_mc", Kind::menu_member},
    {"game logo", "GameLogo_mc", Kind::menu_member},
}};

/// How many of the parts are menu members; the others are INI settings.
inline constexpr std::size_t kMenuMembers =
    static_cast<std::size_t>(std::ranges::count(kParts, Kind::menu_member, &Part::kind));
inline constexpr std::size_t kSettings = kParts.size() - kMenuMembers;

/// The game's arguments that leave every ID out of its address library.
inline std::vector<std::string> omit_every_id() {
    std::vector<std::string> args;
    for (const std::uint64_t id : kIds) {
        args.insert(args.end(), {"--omit-id", std::to_string(id)});
    }
    return args;
}

} // namespace game_elements
