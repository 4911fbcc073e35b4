#pragma once

// A hand-built setting collection: settings in list order, the first one in the
// embedded entry as the game lays it out.

#include "GameTypes.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>

class SettingList {
public:
    struct Item {
        std::optional<std::string> name; // nullopt: a null name pointer
        std::uint64_t value = 0;
    };

    SettingList(std::initializer_list<Item> items) {
        for (const Item& item : items) {
            names_.push_back(item.name.value_or(std::string{}));
            Setting& setting = settings_.emplace_back();
            setting.value.word = item.value;
            setting.name = item.name ? names_.back().c_str() : nullptr;
        }
        SettingCollection::Entry* previous = nullptr;
        for (Setting& setting : settings_) {
            SettingCollection::Entry* entry =
                previous ? &entries_.emplace_back() : &collection_.first;
            entry->setting = &setting;
            if (previous) {
                previous->next = entry;
            }
            previous = entry;
        }
    }
    SettingList(const SettingList&) = delete;
    SettingList& operator=(const SettingList&) = delete;

    SettingCollection& collection() { return collection_; }
    Setting& operator[](std::size_t i) { return settings_[i]; }

private:
    // deques: elements never move, so the pointers between them stay valid.
    std::deque<std::string> names_;
    std::deque<Setting> settings_;
    std::deque<SettingCollection::Entry> entries_;
    SettingCollection collection_{};
};
