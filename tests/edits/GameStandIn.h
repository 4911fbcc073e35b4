#pragma once

// Stand-ins for the game behind ResolveGameAddress: the setting-collection
// variable, the three UI functions, which record every call, and the
// variables of their own that the tests' table of the game lays out
// (GameElements.h).

#include "GameElements.h"
#include "GameTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace stand_in {

struct UiCall {
    std::string function; // "get", "set" or "release"
    void* object_interface;
    std::uint64_t word;
    std::string member;  // get/set
    UiValue value;       // set: the value written; release: the value released
    bool display_object; // get/set
};

struct Game {
    SettingCollection* collection = nullptr; // SettingCollectionGlobal
    // Members that UiGetMember finds, and what it writes for them.
    std::vector<std::pair<std::string, UiValue>> members;
    // The variables of their own, in the order of game_elements::kVariableParts.
    std::array<std::uint64_t, game_elements::kVariableParts.size()> variables =
        game_elements::initial_variables();
    std::vector<UiCall> calls;
    std::vector<std::uint64_t> resolved; // every ID asked of the address library
};

/// The one game the stand-ins serve; tests reset it.
Game& game();

/// Builds a UiValue with the given fields, the rest zero.
UiValue make_value(void* object_interface, std::uint32_t type, std::uint64_t word);

} // namespace stand_in
