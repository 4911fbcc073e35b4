#pragma once

// What the game holds for the plugin, as the tests' stand-ins of the game lay
// it out (the native one of tests/edits, the simulated game of tests/game):
// the address-library IDs of the variable and the functions that the plugin
// reaches, element by element the parts that it edits (INI settings, the main
// menu's members, variables of their own), and kind by kind how a stand-in
// lays out, starts and reports such a part (kKinds), so that the stand-ins
// follow from this table. Written apart from the plugin's own table on
// purpose: a wrong name or ID on either side then fails a test instead of
// cancelling out. Platform-free.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game_elements {

/// Where a stand-in of the game keeps what the plugin reaches by ID.
struct Addresses {
    std::uintptr_t setting_collection; // a pointer variable
    std::uintptr_t ui_get_member;
    std::uintptr_t ui_set_member;
    std::uintptr_t ui_release_value;
    /// The first of the words of the parts that are variables of their own
    /// (Place::variable), one after another in the parts' order.
    std::uintptr_t variables;
};

/// One entry of the game's address library that names the game's code or its
/// setting collection: an ID and what it names. The variables of their own
/// have their IDs in their parts.
struct IdEntry {
    std::uint64_t id;
    std::uintptr_t Addresses::*address;
};
inline constexpr std::array kLibrary{
    IdEntry{885862, &Addresses::setting_collection},
    IdEntry{57291, &Addresses::ui_get_member},
    IdEntry{1867815, &Addresses::ui_set_member},
    IdEntry{57289, &Addresses::ui_release_value},
};

enum class Kind : std::uint8_t {
    number,      // an INI setting: an unsigned number
    boolean,     // an INI setting: a boolean
    text,        // an INI setting: a text
    menu_member, // a member of the main menu's UI object, with an "x"
};

/// Where the game keeps a part of a kind, which decides how a stand-in of the
/// game lays it out and reaches it.
enum class Place : std::uint8_t {
    setting,     // an INI setting in the game's collection, its value a word
    menu_member, // a member of the main menu's UI object, its "x" a word
    variable,    // a word of its own, at the part's own ID of the library
};

/// The sentinels around the bytes an edit may change: an edit that writes
/// more than its field shows up as a changed sentinel.
inline constexpr std::uint64_t kNumberSentinel = 0x5EAF5EAF'00000000;
inline constexpr std::uint64_t kBoolSentinel = 0x5EAF5EAF'5EAF5E00;

/// The intro's text as the game holds it before any edit; the simulated game
/// checks that no edit writes over it.
inline char intro_text[32] = "BGS_Logo.bk2";

namespace detail {
inline std::string signed_text(std::uint64_t word) {
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(word)));
}
inline std::string number_text(std::uint64_t word) {
    return std::to_string(static_cast<std::uint32_t>(word));
}
inline std::string boolean_text(std::uint64_t word) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto byte = static_cast<std::uint8_t>(word);
    return byte == 0   ? "false"
           : byte == 1 ? "true"
                       : std::string{'0', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}
inline std::string text_text(std::uint64_t word) {
    const auto* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(word));
    return text == nullptr ? "null" : '"' + std::string(text) + '"';
}
} // namespace detail

/// How the stand-ins of the game lay out and report a part of a kind: the one
/// place a kind's layout is written, so that a part of a new kind needs no
/// change in the stand-ins but where it is a function of the game.
struct KindLayout {
    Kind kind;
    Place place;
    /// The word a part of this kind holds when the game starts.
    std::uint64_t (*initial)();
    /// The bits of the word that an edit may change; the others must keep
    /// those of `initial`.
    std::uint64_t writable;
    /// True where an edit hands the game a new text, which the game's run time
    /// frees.
    bool hands_over_text;
    /// The word as the simulated game's "element NAME: BEFORE -> AFTER" lines
    /// write it.
    std::string (*text)(std::uint64_t word);
    /// What the edit that removes the element leaves, as those lines write it.
    const char* removed;
};
inline constexpr std::array kKinds{
    KindLayout{Kind::number, Place::setting, [] { return kNumberSentinel | 5000; }, 0xFFFFFFFF,
               false, detail::number_text, "0"},
    KindLayout{Kind::boolean, Place::setting, [] { return kBoolSentinel | 1; }, 0xFF, false,
               detail::boolean_text, "false"},
    KindLayout{Kind::text, Place::setting,
               [] { return std::uint64_t{reinterpret_cast<std::uintptr_t>(intro_text)}; },
               ~std::uint64_t{0}, true, detail::text_text, "\"\""},
    KindLayout{Kind::menu_member, Place::menu_member, [] { return std::uint64_t{100}; }, 0xFFFFFFFF,
               false, detail::signed_text, "-500"},
};

/// The layout of `kind`.
constexpr const KindLayout& layout_of(Kind kind) {
    return *std::ranges::find(kKinds, kind, &KindLayout::kind);
}

/// One thing of the game that an element's edit changes.
struct Part {
    std::string_view element; // as stillfront-check's lines name it
    const char* name;         // the setting's "key:Section", or the member's name
    Kind kind;
    /// The library's ID of a variable of its own (Place::variable); 0 else.
    std::uint64_t id = 0;

    [[nodiscard]] constexpr Place place() const { return layout_of(kind).place; }
};

/// In the order the plugin edits them; the intro has two settings.
inline constexpr std::array<Part, 6> kParts{{
    {"skip delay", "uMainMenuDelayBeforeAllowSkip:General", Kind::number},
    {"intro", "bPreloadIntroSequence:General", Kind::boolean},
    {"intro", "sIntroSequence:General", Kind::text},
    {"message of the day", "bEnableMessageOfTheDay:General", Kind::boolean},
    {"Bethesda logo", "BethesdaLogo_mc", Kind::menu_member},
    {"game logo", "GameLogo_mc", Kind::menu_member},
}};

/// The parts kept in `place`, in their order.
template <Place P> constexpr auto parts_in() {
    constexpr auto in = [](const Part& part) { return part.place() == P; };
    std::array<Part, static_cast<std::size_t>(std::ranges::count_if(kParts, in))> chosen{};
    std::ranges::copy_if(kParts, chosen.begin(), in);
    return chosen;
}
inline constexpr auto kSettingParts = parts_in<Place::setting>();
inline constexpr auto kMenuMemberParts = parts_in<Place::menu_member>();
inline constexpr auto kVariableParts = parts_in<Place::variable>();

/// The words of the variables of their own as the game starts, in their order.
inline std::array<std::uint64_t, kVariableParts.size()> initial_variables() {
    std::array<std::uint64_t, kVariableParts.size()> words{};
    std::ranges::transform(kVariableParts, words.begin(),
                           [](const Part& part) { return layout_of(part.kind).initial(); });
    return words;
}

/// Every ID the game's address library holds for the plugin: the code's and
/// the collection's, then the variables'.
inline constexpr auto kIds = [] {
    std::array<std::uint64_t, kLibrary.size() + kVariableParts.size()> ids{};
    const auto rest = std::ranges::transform(kLibrary, ids.begin(), &IdEntry::id).out;
    std::ranges::transform(kVariableParts, rest, &Part::id);
    return ids;
}();

/// The address that `id` names among a stand-in's `addresses`, or nothing for
/// an ID the game's library does not hold.
constexpr std::optional<std::uintptr_t> address_of(const Addresses& addresses, std::uint64_t id) {
    for (const IdEntry& entry : kLibrary) {
        if (entry.id == id) {
            return addresses.*entry.address;
        }
    }
    for (std::size_t i = 0; i < kVariableParts.size(); ++i) {
        if (kVariableParts[i].id == id) {
            return addresses.variables + i * sizeof(std::uint64_t);
        }
    }
    return std::nullopt;
}

/// How many elements the parts make (the parts of one element come one after
/// another), as the check tool's verdict counts them.
inline constexpr std::size_t kElements = [] {
    std::size_t elements = 0;
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        if (i == 0 || kParts[i].element != kParts[i - 1].element) {
            ++elements;
        }
    }
    return elements;
}();

/// The elements' names, in their order, as the check tool's lines name them.
inline std::vector<std::string_view> element_names() {
    std::vector<std::string_view> names;
    for (const Part& part : kParts) {
        if (names.empty() || names.back() != part.element) {
            names.push_back(part.element);
        }
    }
    return names;
}

/// The game's arguments that leave every ID out of its address library.
inline std::vector<std::string> omit_every_id() {
    std::vector<std::string> args;
    for (const std::uint64_t id : kIds) {
        args.insert(args.end(), {"--omit-id", std::to_string(id)});
    }
    return args;
}

} // namespace game_elements
