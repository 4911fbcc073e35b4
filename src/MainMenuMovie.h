#pragma once

// The main-menu movie edits: the elements of the table in Elements.h of the
// kind Kinds::MenuMember, members of the main menu's UI object (the two
// logos), moved out of view when the menu's movie is created. Platform-free.

#include "Elements.h"
#include "GameTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// The edit of the kind Kinds::MenuMember, on the main menu when its movie is
/// created (HandleMenuMovie in Moments.h calls it for the main menu only):
/// moves each member of Elements::MenuMembers ("BethesdaLogo_mc",
/// "GameLogo_mc") to x = -500 unless its key ("MainMenu.UI.BethLogo",
/// "MainMenu.UI.GameLogo") reads true, and when the detailed log is on writes
/// LogoEditLine for each member, in order.
void EditMainMenuLogos(const GameMenu& menu);

/// Which of Elements::MenuMembers the main menu keeps, in that order: the
/// keys' values.
using LogoEdits = std::array<bool, Elements::MenuMembers.size()>;

/// What one logo's edit did.
struct LogoEditResult {
    enum class Outcome : std::uint8_t {
        kept,   // its key keeps it: not looked for
        moved,  // out of view
        absent, // the menu has no such member
    };
    std::string_view member;
    Outcome outcome{Outcome::kept};
};

/// Each member's edit, in the order of Elements::MenuMembers (the Bethesda
/// logo's, then the game logo's).
using LogoEditsResult = std::array<LogoEditResult, Elements::MenuMembers.size()>;

/// Moves the logos that `edits` does not keep out of view on `menu`.
LogoEditsResult EditMainMenuLogos(const GameMenu& menu, const LogoEdits& edits);

/// The menu member kind's line of the detailed log: "main menu: GameLogo_mc
/// moved out of view", "...: GameLogo_mc absent", "...: GameLogo_mc left alone".
[[nodiscard]] std::string LogoEditLine(const LogoEditResult& edit);

/// The menu's name: the first entry of the name chain without the indirection
/// bit, or empty when the chain has none (or there is no entry).
[[nodiscard]] std::string_view ReadMenuName(const GameMenu& menu) noexcept;

/// "MainMenu" over exactly 8 characters, ASCII letter case ignored.
[[nodiscard]] bool IsMainMenuName(std::string_view name) noexcept;

/// Sets the "x" of `member` of the menu's UI object to the integer -500, through
/// the game's functions; false when the menu has no such member. Both values it
/// makes are released on every path.
bool MoveLogoOutOfView(const GameMenu& menu, const char* member);
