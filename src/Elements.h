#pragma once

// The elements the plugin can remove, one row each: the key that governs it
// (with the words for people), its kind (game INI settings edited at the
// host's message, or a member of the main menu's UI object moved when the
// menu's movie is created), and what its kind edits for it. A kind is the
// table's plug-in point: it says when it runs and which game IDs its edit
// resolves. Its edit, in a unit of its own that also words the kind's line of
// the detailed log, runs at that moment with the edits of the other kinds of
// the moment (Moments.h); the order in which the IDs are first used follows
// from the kinds, not from the rows' order. The edits, the IDs a
// configuration uses, the check tool's element lines and its reading of the
// game's INI all read this table. Platform-free.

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

/// When an edit runs, in the order the moments come: the host's message
/// (type 0, once the game has built its settings), then each creation of the
/// main menu's movie. The IDs are first used in this order.
enum class Moment : std::uint8_t {
    host_message,
    menu_created,
};
/// Every moment, in the order they come.
inline constexpr std::array kMoments{Moment::host_message, Moment::menu_created};

/// A kind of element: when its edit runs, the game IDs that edit resolves (in
/// the order it needs them), and whether it resolves them although the key
/// keeps the element. The edit lives in its kind's own unit (a setting's in
/// StartupSettings, a menu member's in MainMenuMovie), which also words the
/// kind's line of the detailed log, one for each thing it edits; Moments.cpp
/// names each kind's edit. The table holds no pointer to an edit, so that a
/// reader of the table (the check tool) links none of the game's side.
struct Kind {
    /// Tells the kinds apart: their addresses cannot be compared at compile
    /// time in every build (GCC's with the address sanitizer).
    std::string_view name;
    Moment moment;
    std::span<const std::uint64_t> ids;
    /// True for a setting: its edit reads the game's collection before any key.
    bool ids_even_when_kept;
};

namespace Kinds {
namespace detail {
// The settings are reached through the game's collection; a member through
// the UI functions: read it, write its "x", release what the game handed out.
inline constexpr std::array kSettingIds{GameId::SettingCollectionGlobal};
inline constexpr std::array kMenuMemberIds{GameId::UiGetMember, GameId::UiSetMember,
                                           GameId::UiReleaseValue};
} // namespace detail

/// Game INI settings, edited at the host's message.
inline constexpr Kind Setting{"setting", Moment::host_message, detail::kSettingIds, true};
/// A member of the main menu's UI object, moved out of view when the menu's
/// movie is created.
inline constexpr Kind MenuMember{"menu member", Moment::menu_created, detail::kMenuMemberIds,
                                 false};
} // namespace Kinds

struct Element {
    FlagKey key;
    const Kind* kind;
    /// The settings changed at the host's message, in that order; none for a
    /// menu member.
    std::span<const SettingChange> settings;
    /// The member of the main menu's UI object whose "x" moves out of view;
    /// empty for settings.
    std::string_view menu_member;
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

} // namespace detail

/// One row each; within a kind, in the order the plugin edits them.
inline constexpr std::array All{
    Element{Keys::Delay, &Kinds::Setting, detail::kDelay, {}},
    Element{Keys::Intro, &Kinds::Setting, detail::kIntro, {}},
    Element{Keys::Motd, &Kinds::Setting, detail::kMotd, {}},
    Element{Keys::BethLogo, &Kinds::MenuMember, {}, "BethesdaLogo_mc"},
    Element{Keys::GameLogo, &Kinds::MenuMember, {}, "GameLogo_mc"},
};

// The check tool reads the game's INI by Keys::Elements, so the two lists
// must not drift apart.
static_assert(std::ranges::equal(All, Keys::Elements,
                                 [](const Element& element, const FlagKey& key) {
                                     return element.key.path == key.path;
                                 }));

// Each row holds what its kind edits, and nothing else.
static_assert(std::ranges::all_of(All, [](const Element& element) {
    return element.settings.empty() == (element.kind->name != Kinds::Setting.name) &&
           element.menu_member.empty() == (element.kind->name != Kinds::MenuMember.name);
}));

// The game's UI functions take a member's name as a C string.
static_assert(std::ranges::all_of(All, [](const Element& element) {
    return element.menu_member.empty() ||
           element.menu_member.data()[element.menu_member.size()] == '\0';
}));

/// The rows of kind `K`, in their order.
template <const Kind& K> constexpr auto RowsOf() {
    constexpr auto of_kind = [](const Element& element) { return element.kind->name == K.name; };
    std::array<Element, static_cast<std::size_t>(std::ranges::count_if(All, of_kind))> chosen{};
    std::ranges::copy_if(All, chosen.begin(), of_kind);
    return chosen;
}

/// The elements edited in the game's settings at the host's message, in order.
inline constexpr auto Settings = RowsOf<Kinds::Setting>();
/// The elements that are members of the main menu, in order.
inline constexpr auto MenuMembers = RowsOf<Kinds::MenuMember>();
/// How many settings the edits at the host's message change, all together.
inline constexpr std::size_t kSettingChanges = [] {
    std::size_t count = 0;
    for (const Element& element : Settings) {
        count += element.settings.size();
    }
    return count;
}();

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
/// Every ID the plugin resolves, each once, in the order of first use: the
/// kinds' IDs by their moments, then the rows (IdsUsed with every element
/// removed, as a test checks). A library that lacks one ends the game at its
/// first use, which the check tool names.
inline constexpr std::array All{SettingCollectionGlobal, UiGetMember, UiSetMember, UiReleaseValue};
} // namespace GameId
