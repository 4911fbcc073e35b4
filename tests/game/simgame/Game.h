#pragma once

// The game's side: its INI setting collection (with decoys), the main menu's
// UI object with the logos, the three UI functions the plugin calls, the one
// pointer variable it reads, and the variables of their own that the tests'
// table of the game lays out (GameElements.h). Every call into the game is recorded and
// printed, so a scenario can check arguments as well as results.

#include "GameRecords.h"
#include "Options.h"

#include <cstdint>
#include <vector>

namespace simgame {

/// The game's variable that the plugin reaches by ID 885862.
extern SettingCollection* SettingCollectionGlobal;

/// What the address library of this process must hold: ID and address.
struct GameAddress {
    std::uint64_t id;
    std::uintptr_t address;
};
[[nodiscard]] std::vector<GameAddress> game_addresses();

/// Builds the collection and the UI object; the variable points at the collection.
void start_game(const Options& options);

/// Points the variable at the collection again (after it was made null).
void restore_collection();

/// Sets every setting and logo back to its first value (the next start-up).
void reset_game();

/// A menu's record as the game would pass it to the host's menu callbacks.
/// Null for MenuSpec::Shape::null_menu. Lives until the process ends.
[[nodiscard]] GameMenu* make_menu(const MenuSpec& spec);

/// While quiet, calls are counted but not printed one by one (many threads).
void set_quiet_calls(bool quiet);

/// "element NAME: BEFORE -> AFTER" for each part of the elements
/// (game_elements::kParts): the settings, the menu's members, the variables.
void report_elements();
/// The checks of what the plugin must leave alone, and the call counts.
void report_checks();

} // namespace simgame
