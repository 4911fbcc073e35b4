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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game_elements {

/// Where a stand-in of the game keeps what the plugin reaches by ID.
struct Addresses {
    std::uintptr_t setting_collection; // a pointer variable
    std::uintptr_t ui_get_member;
    std::uintptr_t ui_set_member;
    std::uintptr_t ui_release_value;
};

/// One entry of the game's address library: an ID and what it names.
struct IdEntry {
    std::uint64_t id;
    std::uintptr_t Addresses::*address;
};
/// Every entry the game's address library holds for the plugin.
inline constexpr std::array kLibrary{
    IdEntry{885862, &Addresses::setting_collection},
    IdEntry{57291, &Addresses::ui_get_member},
    IdEntry{1867815, &Addresses::ui_set_member},
    IdEntry{57289, &Addresses::ui_release_value},
};
/// Their IDs, in that order.
inline constexpr auto kIds = [] {
    std::array<std::uint64_t, kLibrary.size()> ids{};
    std::ranges::transform(kLibrary, ids.begin(), &IdEntry::id);
    return ids;
}();

/// The address that `id` names among a stand-in's `addresses`, or nothing for
/// an ID the game's library does not hold.
constexpr std::optional<std::uintptr_t> address_of(const Addresses& addresses, std::uint64_t id) {
    for (const IdEntry& entry : kLibrary) {
        if (entry.id == id) {
            return addresses.*entry.address;
        }
    }
    return std::nullopt;
}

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

/// How many elements the parts make (the parts of one element come one after
/// another), as the check tool's verdict counts them.
inline constexpr std::size_t kElements = [] {
    std::size_t elements = 0;
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        if (i == 0 || kParts[i].element != kParts[i - 1].element) {
            ++elements;
        }
    }
    return elements;
}();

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
