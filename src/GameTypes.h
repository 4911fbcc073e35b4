#pragma once

// The game's records as the plugin reads and writes them, the game functions it
// calls, and the address-library IDs of both. Only the fields the plugin
// touches are named; the rest is padding that keeps the game's offsets, which
// the static checks pin. Platform-free.

#include <cstddef>
#include <cstdint>

namespace GameId {
inline constexpr std::uint64_t SettingCollectionGlobal = 885862; // pointer variable
inline constexpr std::uint64_t UiGetMember = 57291;
inline constexpr std::uint64_t UiSetMember = 1867815;
inline constexpr std::uint64_t UiReleaseValue = 57289;
} // namespace GameId

/// The kinds of setting that the edits write (by the name's first letter).
inline constexpr int kBooleanSetting = 1;
inline constexpr int kUnsignedSetting = 5;
inline constexpr int kTextSetting = 7;

struct Setting {
    union Value {
        bool boolean;       // kind 1: first byte
        std::uint32_t uint; // kind 5: low 32 bits
        const char* text;   // kind 7: NUL-terminated
        std::uint64_t word;
    };

    std::byte unused0[8];
    Value value;
    std::byte unused1[8];
    const char* name; // "key:Section", possibly null
};
static_assert(offsetof(Setting, value) == 8);
static_assert(sizeof(Setting::Value) == 8);
static_assert(offsetof(Setting, name) == 24);

struct SettingCollection {
    struct Entry {
        Setting* setting;
        Entry* next;
    };

    std::byte unused[280];
    Entry first; // embedded; the list is empty when both fields are null
};
static_assert(offsetof(SettingCollection, first) == 280);
static_assert(offsetof(SettingCollection::Entry, next) == 8);

struct UiValue {
    static constexpr std::uint32_t kManaged = 0x40;
    static constexpr std::uint32_t kInt = 3; // signed 32-bit, low half of `word`

    std::byte unused0[16];
    void* object_interface;
    std::uint32_t type;
    std::uint32_t unused1;
    std::uint64_t word;
    std::byte unused2[8];
};
static_assert(sizeof(UiValue) == 48);
static_assert(offsetof(UiValue, object_interface) == 16);
static_assert(offsetof(UiValue, type) == 24);
static_assert(offsetof(UiValue, word) == 32);

[[nodiscard]] constexpr bool IsDisplayObject(std::uint32_t type) noexcept {
    return (type & 0x8F) == 0x0A;
}
[[nodiscard]] constexpr bool IsManaged(std::uint32_t type) noexcept {
    return (type & UiValue::kManaged) != 0;
}

struct StringEntry {
    static constexpr std::uint8_t kIndirect = 0x02;

    std::byte unused0[8];
    union {
        const StringEntry* target; // with kIndirect: the entry this one stands for
        std::uint32_t length;      // without it
    };
    std::byte unused1[4];
    std::uint8_t flags;
    std::byte unused2[3];

    /// The characters, stored inline right after the record.
    [[nodiscard]] const char* text() const noexcept {
        return reinterpret_cast<const char*>(this) + sizeof(StringEntry);
    }
};
static_assert(offsetof(StringEntry, target) == 8);
static_assert(offsetof(StringEntry, flags) == 20);
static_assert(sizeof(StringEntry) == 24);

struct GameMenu {
    std::byte unused0[88];
    UiValue ui_object; // its members are the logos
    std::byte unused1[40];
    const StringEntry* name; // possibly null
};
static_assert(offsetof(GameMenu, ui_object) == 88);
static_assert(offsetof(GameMenu, ui_object) + offsetof(UiValue, object_interface) == 104);
static_assert(offsetof(GameMenu, ui_object) + offsetof(UiValue, type) == 112);
static_assert(offsetof(GameMenu, ui_object) + offsetof(UiValue, word) == 120);
static_assert(offsetof(GameMenu, name) == 176);

// The game's UI functions (x64 calling convention, `display_object` one byte).
using UiGetMemberFn = bool (*)(void* object_interface, std::uint64_t word, const char* member,
                               UiValue* out, bool display_object);
using UiSetMemberFn = bool (*)(void* object_interface, std::uint64_t word, const char* member,
                               const UiValue* value, bool display_object);
using UiReleaseValueFn = void (*)(void* object_interface, UiValue* value, std::uint64_t word);
