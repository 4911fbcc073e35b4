#pragma once

// The start-up settings edits: the main menu's skip delay, the intro sequence
// and the message of the day, switched off in the game's INI settings in
// memory. Platform-free.

#include "GameTypes.h"

#include <string_view>

/// Runs the edits whose keys ("MainMenu.UI.Delay", ".Intro", ".Motd") do not
/// read true, on the game's setting collection. Does nothing while the game has
/// not created its collection yet. Logs nothing.
void ApplyStartupSettings();

/// The same edits on `collection`, with the keys' values given.
struct StartupEdits {
    bool keep_delay;
    bool keep_intro;
    bool keep_motd;
};
void ApplyStartupSettings(SettingCollection& collection, const StartupEdits& edits);

/// 1 b, 2 c, 3 h, 4 i, 5 u, 6 f, 7 S or s, 8 r, 9 a, by the name's first
/// character (case-sensitive); 0 for anything else and for no name.
[[nodiscard]] int SettingKind(const Setting& setting) noexcept;

/// The first setting in list order whose whole name equals `name` byte for
/// byte (a null name counts as empty), or null.
[[nodiscard]] Setting* FindSetting(SettingCollection& collection, std::string_view name) noexcept;

/// Stores `value` into the setting `name` when it is found and of kind 1.
/// False, with nothing changed, otherwise.
bool SetBoolSetting(SettingCollection& collection, std::string_view name, bool value) noexcept;
