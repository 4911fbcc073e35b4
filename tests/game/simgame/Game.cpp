/*
 * Plays the game in memory: a linked list of settings, a menu object with logos, a row of
 * variables and three callable UI functions, all resting on one static GameState. start_game must
 * run before make_menu and the UI calls, because it stores the options that supply their tags; it
 * also links the settings and sets their first values. The plugin finds this state through
 * game_addresses, edits settings and variables directly and moves logos through the UI functions.
 * Those check each pointer against the state and count the calls, and the two reports then compare
 * the present values with the first ones.
 */
#include "Game.h"

#include "GameElements.h"
#include "Text.h"
#include "TextHeap.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <string>
#include <string_view>

namespace simgame {

SettingCollection* SettingCollectionGlobal = nullptr;

namespace {

// Fills the bytes ahead of the embedded first entry; report_checks looks for any that changed.
// Being nonzero, it also reveals a stray write of zeros.
constexpr std::byte kUnusedByte{0xC5};

// Only the address counts: start_game puts it into each setting and report_checks expects to find
// it there again.
const int vtable_stand_in = 0;

using game_elements::kBoolSentinel;
using game_elements::Kind;
using game_elements::kNumberSentinel;
using game_elements::layout_of;

// Describes the setting at the same index in GameState::settings. The reports compare against
// initial, so it must remain the value that reset_game writes.
struct SettingSpec {
    const char* name;
    Kind kind;
    std::uint64_t initial;
    bool element; // one the plugin edits; every other one is a decoy
};

// The decoys, which the plugin must pass over, come first: a setting without
// a name, the key without its section, the key under another kind and the
// section in other letter case; then the settings of the elements, with a
// duplicate name after the last of them.
constexpr std::size_t kSettingCount = 4 + game_elements::kSettingParts.size() + 1;

// Built once on first use. Filling, resetting and both reports index this one array, so its order
// ties each spec to its setting.
const std::array<SettingSpec, kSettingCount>& setting_specs() {
    static const std::array<SettingSpec, kSettingCount> specs = [] {
        std::array<SettingSpec, kSettingCount> list{{
            {nullptr, Kind::number, kNumberSentinel | 1, false},
            {"uMainMenuDelayBeforeAllowSkip", Kind::number, kNumberSentinel | 7000, false},
            {"fMainMenuDelayBeforeAllowSkip:General", Kind::number, kNumberSentinel | 6000, false},
            {"bPreloadIntroSequence:general", Kind::boolean, kBoolSentinel | 1, false},
        }};
        // Slots 0 to 3 hold the decoys above. After the loop next is 4 plus the number of parts,
        // which is the last slot.
        std::size_t next = 4;
        for (const game_elements::Part& part : game_elements::kSettingParts) {
            list[next++] = {part.name, part.kind, layout_of(part.kind).initial(), true};
        }
        list[next] = {"bEnableMessageOfTheDay:General", Kind::boolean, kBoolSentinel | 1, false};
        return list;
    }();
    return specs;
}

// A logo's own address serves as its UI value: UiGetMember hands it out, and logo_at turns it back
// into the logo. The counters are atomic because calls may come from several threads.
struct Logo {
    const char* name{nullptr};
    Kind kind{Kind::menu_member};
    bool present{true};
    std::atomic<std::int32_t> x{0};
    std::atomic<int> outstanding{0}; // managed values handed out and not yet released
};

// This object and the movie serve as identities: the UI functions compare their addresses with
// what the caller passes.
struct UiObjectInterface {
    std::uint64_t marker{0x1F1F1F1F};
};
struct Movie {
    std::uint64_t marker{0x2E2E2E2E};
};

struct GameState {
    GameState() {
        // The logos take the order of kMenuMemberParts. The array is sized from the same list, so
        // the iterator cannot run past its end.
        auto logo = logos.begin();
        for (const game_elements::Part& part : game_elements::kMenuMemberParts) {
            logo->name = part.name;
            (logo++)->kind = part.kind;
        }
    }

    Options options;
    SettingCollection collection;
    std::array<Setting, kSettingCount> settings{};
    // One fewer than the settings, as the first entry is embedded in the collection.
    std::array<SettingEntry, kSettingCount - 1> more_entries{};
    std::array<Logo, game_elements::kMenuMemberParts.size()> logos{};
    // The variables of their own, in the parts' order, at their IDs.
    std::array<std::uint64_t, game_elements::kVariableParts.size()> variables{};
    UiObjectInterface ui_interface;
    Movie movie;
    // Deques, because make_menu returns pointers to their elements and adding at the end leaves
    // earlier elements where they are. A vector could move them.
    std::deque<GameMenu> menus;
    std::deque<StringEntry> names;
    std::atomic<bool> quiet{false};
    std::atomic<int> gets{0};
    std::atomic<int> sets{0};
    std::atomic<int> releases{0};
    std::atomic<int> bad_calls{0};
};

GameState& state() {
    static GameState game;
    return game;
}

// Compares the characters, so the caller's own copy of a name matches. A logo marked absent is
// found too; UiGetMember checks present itself.
Logo* logo_named(std::string_view name) {
    for (Logo& logo : state().logos) {
        if (name == logo.name) {
            return &logo;
        }
    }
    return nullptr;
}

// The word is compared with each logo's address and never followed as a pointer, so a wrong value
// gives null instead of a bad read.
Logo* logo_at(std::uint64_t value) {
    for (Logo& logo : state().logos) {
        if (value == reinterpret_cast<std::uintptr_t>(&logo)) {
            return &logo;
        }
    }
    return nullptr;
}

void note_call(const std::string& line, bool args_ok) {
    // Bad calls are counted even while printing is quiet, so report_checks still shows them.
    if (!args_ok) {
        ++state().bad_calls;
    }
    if (!state().quiet) {
        say(line);
    }
}

bool all_zero(const std::byte* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != std::byte{0}) {
            return false;
        }
    }
    return true;
}

std::int32_t logo_start_x(const Logo& logo) {
    return static_cast<std::int32_t>(layout_of(logo.kind).initial());
}

// Going through 32 unsigned bits keeps a negative position in the low half: -5 is passed on as
// 0xFFFFFFFB, without sign bits filling the upper half of a wider word.
std::string logo_text(const Logo& logo, std::int32_t x) {
    return logo.present ? layout_of(logo.kind).text(static_cast<std::uint32_t>(x)) : "absent";
}

// What an element's word shows that its edit did wrong, each fault as
// " NAME:FAULT"; empty when nothing.
std::string word_faults(const char* name, Kind kind, std::uint64_t initial, std::uint64_t word) {
    // The bits outside the writable mask must still match the initial word. With a mask of 0xFF
    // the other 56 bits are compared, and a change in one of them reports wrote-past-8-bits.
    const game_elements::KindLayout& layout = layout_of(kind);
    const std::uint64_t kept = ~layout.writable;
    if ((word & kept) != (initial & kept)) {
        return fmt::format(" {}:wrote-past-{}-bits", name, std::popcount(layout.writable));
    }
    // The game's run time frees a text it was given.
    if (layout.hands_over_text && word != initial && word != 0 &&
        !free_game_text(reinterpret_cast<void*>(static_cast<std::uintptr_t>(word)))) {
        return fmt::format(" {}:text-not-on-the-{}-heap", name, game_text_heap());
    }
    return {};
}

} // namespace

// The game's UI functions, in the platform's x64 calling convention, called by
// the plugin at the addresses that the address library gives for them.
extern "C" {

bool UiGetMember(void* object_interface, std::uint64_t value, const char* name, UiValue* out,
                 bool display_object) {
    GameState& game = state();
    ++game.gets;
    // The value must be the movie's address, which make_menu puts into the menu's UI object, and
    // the interface must be the one stored beside it.
    const bool args_ok = object_interface == &game.ui_interface &&
                         value == reinterpret_cast<std::uintptr_t>(&game.movie) &&
                         name != nullptr && out != nullptr;
    // Looked up only with good arguments, because the name may be null otherwise.
    Logo* logo = args_ok ? logo_named(name) : nullptr;
    const bool found = logo != nullptr && logo->present;
    note_call(fmt::format("ui get {} display={} args={} found={}", name ? name : "(null)",
                          display_object ? 1 : 0, args_ok ? "ok" : "bad", found ? 1 : 0),
              args_ok);
    // The call is already counted and noted here, and the caller's record stays untouched.
    if (!found) {
        return false;
    }
    out->object_interface = &game.ui_interface;
    out->type = game.options.logo_tag;
    out->value = reinterpret_cast<std::uintptr_t>(logo);
    // With the managed bit, 0x40, the caller owes a release: a tag of 0x4A counts as outstanding,
    // 0x0A does not.
    if ((game.options.logo_tag & kUiManagedBit) != 0) {
        ++logo->outstanding;
    }
    return true;
}

bool UiSetMember(void* object_interface, std::uint64_t value, const char* name, const UiValue* in,
                 bool display_object) {
    GameState& game = state();
    ++game.sets;
    // Here the value is a logo's address, as UiGetMember returned it, not the movie's.
    Logo* logo = logo_at(value);
    const bool args_ok = object_interface == &game.ui_interface && logo != nullptr &&
                         name != nullptr && in != nullptr;
    // Returns before the logo, the name or the record is read, since any of them may be null.
    if (!args_ok) {
        note_call("ui set args=bad", false);
        return false;
    }
    // Only the tag and the low half of the value word may be non-zero in a
    // value that the plugin makes.
    const auto* bytes = reinterpret_cast<const std::byte*>(in);
    // Bytes 24 to 27 are the tag and 32 to 35 the low half of the value; the three ranges cover
    // the rest of the 48 bytes. A stray byte shows as clean=0 and is not counted as a bad call.
    const bool clean = all_zero(bytes, 24) && all_zero(bytes + 28, 4) && all_zero(bytes + 36, 12);
    // The low 32 bits are read as signed, so 0xFFFFFFF6 is -10.
    const auto number = static_cast<std::int32_t>(static_cast<std::uint32_t>(in->value));
    note_call(fmt::format("ui set {} {} tag={} int={} display={} clean={} args=ok", logo->name,
                          name, in->type, number, display_object ? 1 : 0, clean ? 1 : 0),
              true);
    // Other members and other tags are noted and answered with true, but they move nothing.
    if (std::string_view(name) == "x" && in->type == kUiTagInt) {
        logo->x = number;
    }
    return true;
}

void UiReleaseValue(void* object_interface, UiValue* released, std::uint64_t value) {
    GameState& game = state();
    ++game.releases;
    Logo* logo = released != nullptr ? logo_at(released->value) : nullptr;
    // The caller passes the value twice, in the record and on its own, and both must agree. A logo
    // that was found implies a record that is not null, so testing it first protects the reads
    // after it.
    const bool args_ok = logo != nullptr && object_interface == &game.ui_interface &&
                         released->object_interface == &game.ui_interface &&
                         released->value == value && (released->type & kUiManagedBit) != 0;
    note_call(fmt::format("ui release {} args={}", logo ? logo->name : "?", args_ok ? "ok" : "bad"),
              args_ok);
    // Counted down for any known logo, even if another argument was bad. A second release of the
    // same value therefore takes the count below zero.
    if (logo != nullptr) {
        --logo->outstanding;
    }
}

} // extern "C"

std::vector<GameAddress> game_addresses() {
    const game_elements::Addresses addresses{
        .setting_collection = reinterpret_cast<std::uintptr_t>(&SettingCollectionGlobal),
        .ui_get_member = reinterpret_cast<std::uintptr_t>(&UiGetMember),
        .ui_set_member = reinterpret_cast<std::uintptr_t>(&UiSetMember),
        .ui_release_value = reinterpret_cast<std::uintptr_t>(&UiReleaseValue),
        .variables = reinterpret_cast<std::uintptr_t>(state().variables.data()),
    };
    std::vector<GameAddress> library;
    for (const std::uint64_t id : game_elements::kIds) {
        // Dereferenced without a check, so address_of must know each ID in kIds.
        library.push_back({id, *game_elements::address_of(addresses, id)});
    }
    return library;
}

void start_game(const Options& options) {
    GameState& game = state();
    game.options = options;
    std::memset(game.collection.unused0, std::to_integer<int>(kUnusedByte),
                sizeof game.collection.unused0);
    const auto& specs = setting_specs();
    // All settings are filled in, including those left out of the list below, so report_checks can
    // test each one. Adding the index makes every record's filler differ, which shows when one is
    // copied over another.
    for (std::size_t i = 0; i < specs.size(); ++i) {
        game.settings[i].vtable = &vtable_stand_in;
        game.settings[i].unused16 = 0xA11CE5 + i;
        game.settings[i].name = specs[i].name;
    }
    // The first setting is embedded; the others follow in list order, but for
    // those the game of this scenario lacks.
    const auto lacks = [&](const char* name) {
        // The nameless decoy has to be ruled out first, because comparing a string with a null
        // pointer is not allowed.
        return name != nullptr &&
               std::find(options.missing_settings.begin(), options.missing_settings.end(), name) !=
                   options.missing_settings.end();
    };
    game.collection.first = {&game.settings[0], nullptr};
    SettingEntry* tail = &game.collection.first;
    std::size_t used = 0;
    for (std::size_t i = 1; i < specs.size(); ++i) {
        if (lacks(specs[i].name)) {
            continue;
        }
        // used advances only for settings that are linked, so a missing one leaves no gap: if
        // setting 5 is lacking, setting 6 takes the fifth slot, index 4. The last entry keeps a
        // null next, which ends the list.
        SettingEntry& entry = game.more_entries[used++];
        entry = {&game.settings[i], nullptr};
        tail->next = &entry;
        tail = &entry;
    }
    for (const std::string& missing : options.missing_logos) {
        // A name that no logo has is ignored.
        if (Logo* logo = logo_named(missing)) {
            logo->present = false;
        }
    }
    // The settings and logos get their first values only here; the loops above fill in the other
    // fields and the links.
    reset_game();
    restore_collection();
}

void restore_collection() {
    SettingCollectionGlobal = &state().collection;
}

void reset_game() {
    GameState& game = state();
    const auto& specs = setting_specs();
    // Only values go back. Call counts, outstanding values, absent logos and the links stay, so
    // the final counts run across all start-ups.
    for (std::size_t i = 0; i < specs.size(); ++i) {
        game.settings[i].value = specs[i].initial;
    }
    for (Logo& logo : game.logos) {
        logo.x = logo_start_x(logo);
    }
    game.variables = game_elements::initial_variables();
}

void set_quiet_calls(bool quiet) {
    state().quiet = quiet;
}

GameMenu* make_menu(const MenuSpec& spec) {
    GameState& game = state();
    if (spec.shape == MenuSpec::Shape::null_menu) {
        return nullptr;
    }
    GameMenu& menu = game.menus.emplace_back();
    // Filled with nonzero bytes, so a read at a wrong offset does not meet a harmless-looking
    // null.
    std::memset(menu.unused0, 0xC7, sizeof menu.unused0);
    std::memset(menu.unused136, 0xC7, sizeof menu.unused136);
    menu.ui.object_interface = &game.ui_interface;
    menu.ui.type = game.options.menu_ui_tag;
    menu.ui.unused28 = 0xFFFFFFFF;
    menu.ui.value = reinterpret_cast<std::uintptr_t>(&game.movie);
    if (spec.shape == MenuSpec::Shape::no_name_entry) {
        return &menu;
    }

    // Stays null unless the shape is named, so a chain of indirections can also end in nothing.
    StringEntry* target = nullptr;
    if (spec.shape == MenuSpec::Shape::named) {
        StringEntry& entry = game.names.emplace_back();
        entry.flags = 0x01; // a bit the plugin must not mistake for the indirection
        // The scenario may give a length that disagrees with the text. Without one, "MainMenu"
        // gives 8 and the word becomes 0xCDCDCDCD00000008, which is far too large if all 64 bits
        // are read.
        const auto length = static_cast<std::uint32_t>(spec.length.value_or(spec.text.size()));
        // Only the low 32 bits are the length.
        entry.length_or_target = 0xCDCDCDCD'00000000ULL | length;
        // Copies at most 63 characters; the last byte remains the zero from the initializer, so
        // longer text is cut but still terminated.
        std::strncpy(entry.text, spec.text.c_str(), kStringCapacity - 1);
        target = &entry;
    }
    // Each new entry points at the one before. With two indirections the menu's name leads to the
    // second, then the first, then the real entry. The text in between names another menu, so a
    // reader that does not follow the flag gets the wrong name.
    for (int i = 0; i < spec.indirections; ++i) {
        StringEntry& entry = game.names.emplace_back();
        entry.flags = kStringIndirect | 0x01;
        entry.length_or_target = reinterpret_cast<std::uintptr_t>(target);
        std::strncpy(entry.text, "LoadingMenu", kStringCapacity - 1);
        target = &entry;
    }
    menu.name = target;
    return &menu;
}

void report_elements() {
    GameState& game = state();
    const auto& specs = setting_specs();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // Decoys are left out here; report_checks covers them.
        if (specs[i].element) {
            say(fmt::format("element {}: {} -> {}", specs[i].name,
                            layout_of(specs[i].kind).text(specs[i].initial),
                            layout_of(specs[i].kind).text(game.settings[i].value)));
        }
    }
    for (const Logo& logo : game.logos) {
        say(fmt::format("element {}: {} -> {}", logo.name, logo_text(logo, logo_start_x(logo)),
                        logo_text(logo, logo.x)));
    }
    // Computed afresh, since game.variables may have been edited. The index is shared with
    // kVariableParts.
    const std::array initial = game_elements::initial_variables();
    for (std::size_t i = 0; i < game.variables.size(); ++i) {
        const game_elements::Part& part = game_elements::kVariableParts[i];
        const game_elements::KindLayout& layout = layout_of(part.kind);
        say(fmt::format("element {}: {} -> {}", part.name, layout.text(initial[i]),
                        layout.text(game.variables[i])));
    }
}

void report_checks() {
    GameState& game = state();
    const auto& specs = setting_specs();
    std::string broken;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const Setting& setting = game.settings[i];
        const char* name = specs[i].name ? specs[i].name : "(no name)";
        // The name is compared as a pointer, so even a replacement with equal text counts as a
        // changed field.
        if (setting.vtable != &vtable_stand_in || setting.unused16 != 0xA11CE5 + i ||
            setting.name != specs[i].name) {
            broken += fmt::format(" {}:fields", name);
        }
        // A decoy must keep its whole word, while an element may change within the bits its kind
        // allows.
        if (!specs[i].element) {
            if (setting.value != specs[i].initial) {
                broken += fmt::format(" {}:decoy-changed", name);
            }
        } else {
            broken += word_faults(name, specs[i].kind, specs[i].initial, setting.value);
        }
    }
    const std::array initial = game_elements::initial_variables();
    for (std::size_t i = 0; i < game.variables.size(); ++i) {
        const game_elements::Part& part = game_elements::kVariableParts[i];
        broken += word_faults(part.name, part.kind, initial[i], game.variables[i]);
    }
    // An edit has to replace the pointer to this text; writing into the old buffer would show
    // here.
    if (std::string_view(game_elements::intro_text) != "BGS_Logo.bk2") {
        broken += " sIntroSequence:old-text-overwritten";
    }
    for (std::byte byte : game.collection.unused0) {
        if (byte != kUnusedByte) {
            broken += " collection:header";
            // One mention is enough, however many bytes changed.
            break;
        }
    }
    say(broken.empty() ? "check settings ok" : "check settings broken:" + broken);

    // Zero when releases balance the managed values handed out; a positive sum means some were not
    // released.
    int outstanding = 0;
    for (const Logo& logo : game.logos) {
        outstanding += logo.outstanding;
    }
    say(fmt::format("check ui gets={} sets={} releases={} outstanding={} bad_calls={}",
                    game.gets.load(), game.sets.load(), game.releases.load(), outstanding,
                    game.bad_calls.load()));
}

} // namespace simgame
