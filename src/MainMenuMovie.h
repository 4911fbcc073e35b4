#pragma once

// The main-menu movie edits: the two logos moved out of view when the main
// menu's movie is created. Platform-free.

#include "GameTypes.h"

#include <string_view>

/// The menu callback. For the menu named "MainMenu" (any letter case) moves
/// "BethesdaLogo_mc" and "GameLogo_mc" to x = -500 unless "MainMenu.UI.BethLogo"
/// or "MainMenu.UI.GameLogo" reads true. A null menu and other menus are left
/// alone. Lets no exception out.
void HandleMenuMovie(GameMenu* menu) noexcept;

/// The menu's name: the first entry of the name chain without the indirection
/// bit, or empty when the chain has none (or there is no entry).
[[nodiscard]] std::string_view ReadMenuName(const GameMenu& menu) noexcept;

/// "MainMenu" over exactly 8 characters, ASCII letter case ignored.
[[nodiscard]] bool IsMainMenuName(std::string_view name) noexcept;

/// Sets the "x" of `member` of the menu's UI object to the integer -500, through
/// the game's functions. Both values it makes are released on every path.
void MoveLogoOutOfView(const GameMenu& menu, const char* member);
