/*
 * Checks how a menu's name is read from the game's string entries and how it is compared with the
 * main menu's. ReadMenuName follows indirect entries to a direct one, whose length bounds the
 * text, and IsMainMenuName judges a view of characters by itself. The entries carry misleading
 * text, so that a wrong step yields a different name.
 */
#include "MainMenuMovie.h"
#include "Row.h"

#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <source_location>
#include <string>

namespace {

// A StringEntry followed by its inline characters, as the game lays it out.
struct NameEntry {
    StringEntry entry{};
    char characters[16]{};

    static NameEntry direct(const char* text, std::uint32_t length) {
        NameEntry name;
        name.entry.length = length;
        std::strncpy(name.characters, text, sizeof name.characters - 1);
        return name;
    }
    // The decoy is text that must not be read, since an indirect entry's name is its target's. The
    // target is held by pointer and has to outlive this entry.
    static NameEntry indirect(const NameEntry* target, const char* decoy = "MainMenu") {
        NameEntry name = direct(decoy, 8);
        // The extra bit makes a comparison of the whole flags with kIndirect fail; the indirection
        // bit has to be tested alone.
        name.entry.flags = StringEntry::kIndirect | 0x01;
        name.entry.target = target ? &target->entry : nullptr;
        return name;
    }
};
// The name is read from right behind the entry, so padding between the two members would make the
// tests read the wrong bytes.
static_assert(offsetof(NameEntry, characters) == 24);

std::string NameOf(const NameEntry* name) {
    GameMenu menu{};
    menu.name = name ? &name->entry : nullptr;
    return std::string(ReadMenuName(menu));
}

TEST(MenuNames, ReadThroughIndirectEntries) {
    const NameEntry main = NameEntry::direct("MainMenuX", 8);
    EXPECT_EQ(NameOf(&main), "MainMenu") << "the length, not the NUL, ends the name";
    EXPECT_EQ(NameOf(nullptr), "");

    const NameEntry one = NameEntry::indirect(&main, "Decoy");
    const NameEntry two = NameEntry::indirect(&one, "Decoy");
    EXPECT_EQ(NameOf(&one), "MainMenu");
    EXPECT_EQ(NameOf(&two), "MainMenu");

    // Its own characters spell "MainMenu", so falling back to them at the end of the chain would
    // wrongly pass for the main menu.
    const NameEntry dead_end = NameEntry::indirect(nullptr);
    const NameEntry via_dead_end = NameEntry::indirect(&dead_end);
    EXPECT_EQ(NameOf(&via_dead_end), "") << "a chain without a direct entry is the empty name";

    NameEntry other_flags = NameEntry::direct("LoadingMenu", 11);
    other_flags.entry.flags = 0xFD; // every bit but the indirection bit
    EXPECT_EQ(NameOf(&other_flags), "LoadingMenu");
}

void ExpectMainMenu(const char* name, std::size_t length, bool expected,
                    std::source_location where = std::source_location::current()) {
    const Row row(where, "name ", name);
    EXPECT_EQ(IsMainMenuName(std::string_view(name, length)), expected);
}

TEST(MenuNames, MainMenuInAnyLetterCaseAndExactlyEightCharacters) {
    ExpectMainMenu("MainMenu", 8, true);
    ExpectMainMenu("mainmenu", 8, true);
    ExpectMainMenu("MAINMENU", 8, true);
    ExpectMainMenu("mAiNmEnU", 8, true);
    ExpectMainMenu("MainMen", 7, false);
    ExpectMainMenu("MainMenus", 9, false);
    // The view's length counts, not the text behind it: seven characters of "MainMenu" are too
    // few, and in the next line the NUL counts as a ninth.
    ExpectMainMenu("MainMenu", 7, false);
    ExpectMainMenu("MainMenu\0", 9, false);
    ExpectMainMenu("MainMenv", 8, false);
    ExpectMainMenu("Main_enu", 8, false);
    // Case folding is ASCII letters only: '@' and '`' are not 'M' and 'm' folded.
    ExpectMainMenu("@ainMenu", 8, false);
    ExpectMainMenu("`ainmenu", 8, false);
    ExpectMainMenu("", 0, false);
}

} // namespace
