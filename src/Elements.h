#pragma once

// The elements the plugin can remove, one row each: the key that governs it
// (with the words for people), what the plugin edits for it (game INI settings
// at the host's message, or a member of the main menu's UI object when the
// menu's movie is created), and the game IDs that edit needs, in the order it
// first needs them. The edits, the IDs a configuration uses, the detailed log
// and the check tool's element lines all read this table. Platform-free.

#include "GameTypes.h"
#include "config/Config.h"
#include "config/Keys.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

/// What an edit stores into a game setting, in the form its kind holds.
enum class SettingStore : std::uint8_t {
    zero,       // an unsigned number (kind 5): 0 in the low 32 bits
    no,         // a boolean (kind 1): false in the first byte
    empty_text, // a text (kind 7): a new empty text, handed to the game for good
};

/// One of the game's INI settings that an element's edit changes.
struct SettingChange {
    std::string_view name; // "key:Section", compared byte for byte
    int kind;              // the kind the setting must have to be changed
    SettingStore store;
};

struct Element {
    FlagKey key;
    /// The settings changed at the host's message, in that order; none for a
    /// menu member.
    std::span<const SettingChange> settings;
    /// The member of the main menu's UI object whose "x" moves out of view;
    /// empty for settings.
    std::string_view menu_member;
    /// The game IDs its edit resolves, in the order it first needs them.
    std::span<const std::uint64_t> ids;

    [[nodiscard]] constexpr bool edits_settings() const noexcept { return !settings.empty(); }
};

namespace Elements {
namespace detail {

inline constexpr std::array<SettingChange, 1> kDelay{{
    {"uMainMenuDelayBeforeAllowSkip:General", kUnsignedSetting, SettingStore::zero},
}};
inline constexpr std::array<SettingChange, 2> kIntro{{
    {"bPreloadIntroSequence:General", kBooleanSetting, SettingStore::no},
    {"sIntroSequence:General", kTextSetting, SettingStore::empty_text},
}};
inline constexpr std::array<SettingChange, 1> kMotd{{
    {"bEnableMessageOfTheDay:General", kBooleanSetting, SettingStore::no},
}};

// The settings are reached through the game's collection; a member through
// the UI functions: read it, write its "x", release what the game handed out.
inline constexpr std::array kSettingIds{GameId::SettingCollectionGlobal};
inline constexpr std::array kMenuMemberIds{GameId::UiGetMember, GameId::UiSetMember,
                                           GameId::UiReleaseValue};

} // namespace detail

/// In the order the plugin edits them.
inline constexpr std::array All{
    Element{Keys::Delay, detail::kDelay, {}, detail::kSettingIds},
    Element{Keys::Intro, detail::kIntro, {}, detail::kSettingIds},
    Element{Keys::Motd, detail::kMotd, {}, detail::kSettingIds},
    Element{Keys::BethLogo, {}, "BethesdaLogo_mc", detail::kMenuMemberIds},
    Element{Keys::GameLogo, {}, "GameLogo_mc", detail::kMenuMemberIds},
};

// The check tool reads the game's INI by Keys::Elements, so the two lists
// must not drift apart.
static_assert(std::ranges::equal(All, Keys::Elements,
                                 [](const Element& element, const FlagKey& key) {
                                     return element.key.path == key.path;
                                 }));

// The game's UI functions take a member's name as a C string.
static_assert(std::ranges::all_of(All, [](const Element& element) {
    return element.menu_member.empty() ||
           element.menu_member.data()[element.menu_member.size()] == '\0';
}));

namespace detail {

template <bool Settings> constexpr std::size_t CountOf() {
    return static_cast<std::size_t>(std::ranges::count_if(
        All, [](const Element& element) { return element.edits_settings() == Settings; }));
}

template <bool Settings> constexpr auto Select() {
    std::array<Element, CountOf<Settings>()> chosen{};
    std::ranges::copy_if(All, chosen.begin(), [](const Element& element) {
        return element.edits_settings() == Settings;
    });
    return chosen;
}

constexpr std::size_t CountSettingChanges() {
    std::size_t count = 0;
    for (const Element& element : All) {
        count += element.settings.size();
    }
    return count;
}

// Every element's IDs one after the other, repeats included.
constexpr std::size_t CountIdsListed() {
    std::size_t count = 0;
    for (const Element& element : All) {
        count += element.ids.size();
    }
    return count;
}

constexpr auto IdsListed() {
    std::array<std::uint64_t, CountIdsListed()> listed{};
    auto next = listed.begin();
    for (const Element& element : All) {
        next = std::ranges::copy(element.ids, next).out;
    }
    return listed;
}

// Whether the ID at `at` is its first listing.
constexpr bool FirstListed(const std::array<std::uint64_t, CountIdsListed()>& listed,
                           std::size_t at) {
    for (std::size_t before = 0; before < at; ++before) {
        if (listed[before] == listed[at]) {
            return false;
        }
    }
    return true;
}

constexpr std::size_t CountDistinctIds() {
    constexpr auto listed = IdsListed();
    std::size_t count = 0;
    for (std::size_t at = 0; at < listed.size(); ++at) {
        if (FirstListed(listed, at)) {
            ++count;
        }
    }
    return count;
}

constexpr auto DistinctIds() {
    constexpr auto listed = IdsListed();
    std::array<std::uint64_t, CountDistinctIds()> ids{};
    std::size_t next = 0;
    for (std::size_t at = 0; at < listed.size(); ++at) {
        if (FirstListed(listed, at)) {
            ids[next++] = listed[at];
        }
    }
    return ids;
}

} // namespace detail

/// The elements edited in the game's settings at the host's message, in order.
inline constexpr auto Settings = detail::Select<true>();
/// The elements that are members of the main menu, in order.
inline constexpr auto MenuMembers = detail::Select<false>();
/// How many settings the edits at the host's message change, all together.
inline constexpr std::size_t kSettingChanges = detail::CountSettingChanges();

/// Each of `elements` as its key reads in `config`: true keeps it.
template <std::size_t N>
[[nodiscard]] std::array<bool, N> Kept(const Config& config,
                                       const std::array<Element, N>& elements) {
    std::array<bool, N> kept{};
    for (std::size_t i = 0; i < N; ++i) {
        kept[i] = ReadFlag(config, elements[i].key);
    }
    return kept;
}

} // namespace Elements

namespace GameId {
/// Every ID the plugin resolves, each once, in the order of the elements'
/// table: a library that lacks one ends the game at its first use.
inline constexpr auto All = Elements::detail::DistinctIds();
} // namespace GameId
