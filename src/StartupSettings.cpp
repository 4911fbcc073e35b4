/*
 * Finds settings by name in the game's linked list and overwrites their values in place. The
 * configuration's keys become one keep flag per element, and an element's flag covers all of its
 * settings. Each edit looks its setting up, checks the kind, and records the value before and
 * after the store. Those records are turned into log lines only after all edits are done. The list
 * must exist first: until the game has created it, nothing is touched.
 */
#include "StartupSettings.h"

#include "DetailedLog.h"
#include "GameAddress.h"
#include "config/Config.h"

#include <cstring>
#include <fmt/format.h>

int SettingKind(const Setting& setting) noexcept {
    if (!setting.name) {
        return 0;
    }
    // An empty name needs no test of its own: its first character is the terminating NUL, which
    // falls to the default and gives 0.
    switch (setting.name[0]) {
    case 'b':
        return 1;
    case 'c':
        return 2;
    case 'h':
        return 3;
    case 'i':
        return 4;
    case 'u':
        return 5;
    case 'f':
        return 6;
    case 'S':
    case 's':
        return 7;
    case 'r':
        return 8;
    case 'a':
        return 9;
    default:
        return 0;
    }
}

Setting* FindSetting(SettingCollection& collection, std::string_view name) noexcept {
    // The first entry is embedded in the collection, so its address is never null and emptiness
    // has to be read from its fields.
    if (!collection.first.setting && !collection.first.next) {
        return nullptr;
    }
    for (const SettingCollection::Entry* entry = &collection.first; entry; entry = entry->next) {
        // A well-formed list holds a setting in every entry; a hole is passed over.
        if (!entry->setting) {
            // The loop's own step still runs, so the search goes on with the next entry.
            continue;
        }
        const char* text = entry->setting->name ? entry->setting->name : "";
        if (std::string_view(text) == name) {
            return entry->setting;
        }
    }
    return nullptr;
}

namespace {

// The setting `name` when it is there and of `kind`, else null.
Setting* FindSettingOfKind(SettingCollection& collection, std::string_view name,
                           int kind) noexcept {
    // The kind is checked on the first setting of that name only; a later duplicate of the right
    // kind is not tried. The check keeps a store from writing the wrong union field, such as a
    // text pointer into a number.
    Setting* setting = FindSetting(collection, name);
    return setting && SettingKind(*setting) == kind ? setting : nullptr;
}

// A setting's value as its kind stores it.
std::string SettingValue(int kind, const Setting::Value& value) {
    switch (kind) {
    // Tested through the word because reading a bool from a byte other than 0 or 1 is undefined. A
    // word of 0x0100 has a zero low byte and prints false.
    case kBooleanSetting:
        // Only the first byte counts; the rest of the word is the game's.
        return fmt::format("{}", (value.word & 0xFF) != 0);
    case kUnsignedSetting:
        return std::to_string(value.uint);
    case kTextSetting:
        return value.text ? fmt::format("\"{}\"", value.text) : "no text";
    default:
        return "?";
    }
}

void Store(SettingStore store, Setting::Value& value) noexcept {
    switch (store) {
    case SettingStore::zero:
        value.uint = 0;
        break;
    case SettingStore::no:
        value.boolean = false;
        break;
    // The new text must come from NewEmptyGameText, since the game will free it; a string literal
    // here would break that free.
    case SettingStore::empty_text:
        // Handed to the game for good. Without memory the old text stays.
        if (char* empty = NewEmptyGameText()) {
            value.text = empty;
        }
        break;
    }
}

// Unless `keep`, gives the setting its new value, and says what was there
// before and after.
SettingEditResult EditSetting(SettingCollection& collection, const SettingChange& change,
                              bool keep) {
    SettingEditResult result{.setting = change.name, .kind = change.kind};
    if (keep) {
        return result;
    }
    Setting* setting = FindSettingOfKind(collection, change.name, change.kind);
    if (!setting) {
        result.outcome = SettingEditResult::Outcome::not_found;
        return result;
    }
    result.outcome = SettingEditResult::Outcome::changed;
    // For a text this copies the pointer, not the characters. Store does not free the old text,
    // which the log line still reads through this copy.
    result.before = setting->value;
    Store(change.store, setting->value);
    // Read back rather than assumed: if no empty text could be allocated, the line shows the same
    // text on both sides of the arrow.
    result.after = setting->value;
    return result;
}

} // namespace

bool SetBoolSetting(SettingCollection& collection, std::string_view name, bool value) noexcept {
    Setting* setting = FindSettingOfKind(collection, name, kBooleanSetting);
    if (!setting) {
        return false;
    }
    setting->value.boolean = value;
    return true;
}

StartupEditsResult ApplyStartupSettings(SettingCollection& collection, const StartupEdits& edits) {
    StartupEditsResult result;
    // Runs on across elements, because one element can own several settings: the intro's two take
    // two result slots but share one flag. kSettingChanges must equal the total of all elements'
    // settings, or this would leave slots unfilled or pass the end.
    auto next = result.begin();
    for (std::size_t i = 0; i < Elements::Settings.size(); ++i) {
        for (const SettingChange& change : Elements::Settings[i].settings) {
            *next++ = EditSetting(collection, change, edits[i]);
        }
    }
    return result;
}

std::string SettingEditLine(const SettingEditResult& edit) {
    switch (edit.outcome) {
    case SettingEditResult::Outcome::kept:
        return fmt::format("{}: left alone", edit.setting);
    case SettingEditResult::Outcome::not_found:
        return fmt::format("{}: not found", edit.setting);
    case SettingEditResult::Outcome::changed:
        break;
    }
    return fmt::format("{}: {} -> {}", edit.setting, SettingValue(edit.kind, edit.before),
                       SettingValue(edit.kind, edit.after));
}

void ApplyStartupSettings() {
    const Config& config = Config::GetSingleton();
    static const auto address = ResolveGameAddress(GameId::SettingCollectionGlobal);
    // The ID leads to the game's pointer variable, not to the collection. Only the variable's
    // address is cached; the pointer is read anew on each call, so a collection created later is
    // found.
    auto* collection = *reinterpret_cast<SettingCollection* const*>(address);
    if (!collection) {
        // The game has not built its settings yet.
        if (DetailedLog::On()) {
            DetailedLog::Write("game settings: not created yet, nothing changed");
        }
        return;
    }
    const StartupEditsResult result =
        ApplyStartupSettings(*collection, Elements::Kept(config, Elements::Settings));
    if (DetailedLog::On()) {
        for (const SettingEditResult& edit : result) {
            DetailedLog::Write(SettingEditLine(edit));
        }
    }
}
