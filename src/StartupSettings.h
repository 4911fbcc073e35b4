#pragma once

// The start-up settings edits: the elements of the table in Elements.h of the
// kind Kinds::Setting, which live in the game's INI settings (the main menu's
// skip delay, the intro sequence, the message of the day), switched off in
// memory at the host's message. Platform-free.

#include "Elements.h"
#include "GameTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// The edit of the kind Kinds::Setting, at the host's message: runs the edits
/// of the setting elements whose keys do not read true, on the game's setting
/// collection, and when the detailed log is on writes SettingEditLine for each
/// setting, in order. Changes nothing while the game has not created its
/// collection yet (the detailed log then says so once).
void ApplyStartupSettings();

/// A new empty text for the game to own, or null without memory. The game's
/// run time frees it, from a heap that is not the one of the C run time that
/// this plugin is built with: the plugin's definition (GameText.cpp)
/// allocates where the game's executable says (GameAllocator.h). Native
/// tests give their own.
[[nodiscard]] char* NewEmptyGameText() noexcept;

/// Which of Elements::Settings the game keeps, in that order: the keys' values.
using StartupEdits = std::array<bool, Elements::Settings.size()>;

/// What one setting's edit found and did. `before` and `after` are the
/// setting's value, read as its kind, when it was changed.
struct SettingEditResult {
    enum class Outcome : std::uint8_t {
        kept,      // its key keeps the element: not looked for
        not_found, // no setting of that name and kind
        changed,
    };
    std::string_view setting;
    Outcome outcome{Outcome::kept};
    int kind{0};
    Setting::Value before{};
    Setting::Value after{};
};

/// The settings' edits in the order they run: each setting element's
/// settings, in the table's order (the skip delay, the intro's preload and
/// video, the message of the day).
using StartupEditsResult = std::array<SettingEditResult, Elements::kSettingChanges>;

/// The same edits on `collection`, with the keys' values given.
StartupEditsResult ApplyStartupSettings(SettingCollection& collection, const StartupEdits& edits);

/// The setting kind's line of the detailed log, with the values as the
/// setting's kind reads them: "uMainMenuDelayBeforeAllowSkip:General: 5000 -> 0",
/// "...: not found", "...: left alone".
[[nodiscard]] std::string SettingEditLine(const SettingEditResult& edit);

/// 1 b, 2 c, 3 h, 4 i, 5 u, 6 f, 7 S or s, 8 r, 9 a, by the name's first
/// character (case-sensitive); 0 for anything else and for no name.
[[nodiscard]] int SettingKind(const Setting& setting) noexcept;

/// The first setting in list order whose whole name equals `name` byte for
/// byte (a null name counts as empty), or null.
[[nodiscard]] Setting* FindSetting(SettingCollection& collection, std::string_view name) noexcept;

/// Stores `value` into the setting `name` when it is found and of kind 1.
/// False, with nothing changed, otherwise.
bool SetBoolSetting(SettingCollection& collection, std::string_view name, bool value) noexcept;
