#pragma once

// The game's records that the plugin reads and writes, laid out by their byte
// offsets in the game. Written apart from the plugin's own declarations on
// purpose: a layout mistake on either side then shows up as a failed scenario
// instead of cancelling out. Fields the plugin must not touch are named
// `unused*`; the game fills several of them with sentinels and checks them.

#include <cstddef>
#include <cstdint>

namespace simgame {

struct Setting {
    const void* vtable{nullptr};
    // A boolean in its first byte, an unsigned number in its low 32 bits, or a
    // pointer to NUL-terminated text.
    std::uint64_t value{0};
    std::uint64_t unused16{0};
    const char* name{nullptr};
};
static_assert(offsetof(Setting, value) == 8);
static_assert(offsetof(Setting, name) == 24);

struct SettingEntry {
    Setting* setting{nullptr};
    SettingEntry* next{nullptr};
};
static_assert(sizeof(SettingEntry) == 16);

struct SettingCollection {
    std::byte unused0[280]{};
    SettingEntry first{}; // embedded: both fields null means an empty list
};
static_assert(offsetof(SettingCollection, first) == 280);

struct UiValue {
    std::byte unused0[16]{};
    void* object_interface{nullptr};
    std::uint32_t type{0};
    std::uint32_t unused28{0};
    std::uint64_t value{0};
    std::byte unused40[8]{};
};
static_assert(sizeof(UiValue) == 48);
static_assert(offsetof(UiValue, object_interface) == 16);
static_assert(offsetof(UiValue, type) == 24);
static_assert(offsetof(UiValue, value) == 32);

inline constexpr std::uint32_t kUiTagInt = 3;
inline constexpr std::uint32_t kUiManagedBit = 0x40;
[[nodiscard]] constexpr bool is_display_object(std::uint32_t tag) noexcept {
    return (tag & 0x8F) == 0x0A;
}

inline constexpr std::uint8_t kStringIndirect = 0x02;
inline constexpr std::size_t kStringCapacity = 64;

struct StringEntry {
    std::uint64_t unused0{0};
    // A 32-bit length in the low half, or, with kStringIndirect set, a pointer
    // to the entry this one stands for.
    std::uint64_t length_or_target{0};
    std::uint32_t unused16{0};
    std::uint8_t flags{0};
    std::uint8_t unused21[3]{};
    char text[kStringCapacity]{};
};
static_assert(offsetof(StringEntry, length_or_target) == 8);
static_assert(offsetof(StringEntry, flags) == 20);
static_assert(offsetof(StringEntry, text) == 24);

struct GameMenu {
    std::byte unused0[88]{};
    UiValue ui{}; // the menu's UI object, whose members are the logos
    std::byte unused136[40]{};
    StringEntry* name{nullptr};
};
static_assert(offsetof(GameMenu, ui) == 88);
static_assert(offsetof(GameMenu, ui) + offsetof(UiValue, object_interface) == 104);
static_assert(offsetof(GameMenu, ui) + offsetof(UiValue, type) == 112);
static_assert(offsetof(GameMenu, ui) + offsetof(UiValue, value) == 120);
static_assert(offsetof(GameMenu, name) == 176);

} // namespace simgame
