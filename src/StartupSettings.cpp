#include "StartupSettings.h"

#include "DetailedLog.h"
#include "GameAddress.h"
#include "config/Config.h"

#include <cstring>

int SettingKind(const Setting& setting) noexcept {
    if (!setting.name) {
        return 0;
    }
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
    if (!collection.first.setting && !collection.first.next) {
        return nullptr;
    }
    for (const SettingCollection::Entry* entry = &collection.first; entry; entry = entry->next) {
        // A well-formed list holds a setting in every entry; a hole is passed over.
        if (!entry->setting) {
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
    Setting* setting = FindSetting(collection, name);
    return setting && SettingKind(*setting) == kind ? setting : nullptr;
}

// Unless `keep`, gives the setting `name` of `kind` its new value through
// `store`, and says what was there before and after.
template <class Store>
SettingEditResult EditSetting(SettingCollection& collection, std::string_view name, int kind,
                              bool keep, Store store) {
    SettingEditResult result{.setting = name, .kind = kind};
    if (keep) {
        return result;
    }
    Setting* setting = FindSettingOfKind(collection, name, kind);
    if (!setting) {
        result.outcome = SettingEditResult::Outcome::not_found;
        return result;
    }
    result.outcome = SettingEditResult::Outcome::changed;
    result.before = setting->value;
    store(setting->value);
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
    const auto store_false = [](Setting::Value& value) { value.boolean = false; };
    return {
        EditSetting(collection, "uMainMenuDelayBeforeAllowSkip:General", kUnsignedSetting,
                    edits.keep_delay, [](Setting::Value& value) { value.uint = 0; }),
        EditSetting(collection, "bPreloadIntroSequence:General", kBooleanSetting, edits.keep_intro,
                    store_false),
        EditSetting(collection, "sIntroSequence:General", kTextSetting, edits.keep_intro,
                    [](Setting::Value& value) {
                        // Handed to the game for good. Without memory the old text stays.
                        if (char* empty = NewEmptyGameText()) {
                            value.text = empty;
                        }
                    }),
        EditSetting(collection, "bEnableMessageOfTheDay:General", kBooleanSetting, edits.keep_motd,
                    store_false),
    };
}

void ApplyStartupSettings() {
    const Config& config = Config::GetSingleton();
    static const auto address = ResolveGameAddress(GameId::SettingCollectionGlobal);
    auto* collection = *reinterpret_cast<SettingCollection* const*>(address);
    if (!collection) {
        // The game has not built its settings yet.
        if (DetailedLog::On()) {
            DetailedLog::NoSettingsYet();
        }
        return;
    }
    const StartupEditsResult result =
        ApplyStartupSettings(*collection, {.keep_delay = ReadFlag(config, Keys::Delay),
                                           .keep_intro = ReadFlag(config, Keys::Intro),
                                           .keep_motd = ReadFlag(config, Keys::Motd)});
    if (DetailedLog::On()) {
        DetailedLog::SettingEdits(result);
    }
}
