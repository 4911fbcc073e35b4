#include "StartupSettings.h"

#include "GameAddress.h"
#include "config/Config.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBoolean = 1;
constexpr int kUnsigned = 5;
constexpr int kText = 7;

} // namespace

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

bool SetBoolSetting(SettingCollection& collection, std::string_view name, bool value) noexcept {
    Setting* setting = FindSetting(collection, name);
    if (!setting || SettingKind(*setting) != kBoolean) {
        return false;
    }
    setting->value.boolean = value;
    return true;
}

void ApplyStartupSettings(SettingCollection& collection, const StartupEdits& edits) {
    if (!edits.keep_delay) {
        if (Setting* delay = FindSetting(collection, "uMainMenuDelayBeforeAllowSkip:General");
            delay && SettingKind(*delay) == kUnsigned) {
            delay->value.uint = 0;
        }
    }
    if (!edits.keep_intro) {
        (void)SetBoolSetting(collection, "bPreloadIntroSequence:General", false);
        if (Setting* intro = FindSetting(collection, "sIntroSequence:General");
            intro && SettingKind(*intro) == kText) {
            // Handed to the game for good: it may free it with the C run time.
            if (auto* empty = static_cast<char*>(std::malloc(1))) {
                empty[0] = '\0';
                intro->value.text = empty;
            }
        }
    }
    if (!edits.keep_motd) {
        (void)SetBoolSetting(collection, "bEnableMessageOfTheDay:General", false);
    }
}

void ApplyStartupSettings() {
    const Config& config = Config::GetSingleton();
    static const auto address = ResolveGameAddress(GameId::SettingCollectionGlobal);
    auto* collection = *reinterpret_cast<SettingCollection* const*>(address);
    if (!collection) {
        return; // the game has not built its settings yet
    }
    ApplyStartupSettings(*collection,
                         {.keep_delay = ReadFlag(config, Keys::Delay),
                          .keep_intro = ReadFlag(config, Keys::Intro),
                          .keep_motd = ReadFlag(config, Keys::Motd)});
}
