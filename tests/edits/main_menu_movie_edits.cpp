/*
 * Runs the edits of the main menu's logos against the tests' game, which records the UI calls, and
 * checks those calls and their order. A Menu supplies the name and UI object that the edits read,
 * and the fixture supplies the logos that the member lookup finds. HandleMenuMovie picks the menu
 * by its name, EditMainMenuLogos reports an outcome for each logo, and MoveLogoOutOfView handles a
 * single one. The recorded calls are global and pile up within a test, so SetUp resets them first.
 */
#include "GameStandIn.h"
#include "MainMenuMovie.h"
#include "Moments.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

int g_menu_interface;
int g_logo_interface;

// The menu points at the entry inside the same object, so a copy would still refer to the Menu it
// was copied from. The characters must stay right behind the entry, where the name is read.
struct Menu {
    StringEntry entry{};
    char characters[16]{};
    GameMenu menu{};

    explicit Menu(const char* name) {
        // The length counts the whole name but the copy stops at 15 characters, so names given
        // here must be no longer than that.
        entry.length = static_cast<std::uint32_t>(std::strlen(name));
        std::strncpy(characters, name, sizeof characters - 1);
        menu.name = &entry;
        // A display object (tag & 0x8F == 0x0A) that is also managed.
        menu.ui_object = stand_in::make_value(&g_menu_interface, 0x4A, 0xAAAA);
    }
};

class MainMenuMovieEdits : public testing::Test {
protected:
    void SetUp() override {
        stand_in::game() = {};
        // Bethesda's logo is a display object, the game's logo a managed plain
        // object, so the flags passed on can be told apart.
        stand_in::game().members = {
            {"BethesdaLogo_mc", stand_in::make_value(&g_logo_interface, 0x0A, 0xB0B0)},
            {"GameLogo_mc", stand_in::make_value(&g_logo_interface, 0x41, 0xC0C0)}};
    }
    const std::vector<stand_in::UiCall>& calls() { return stand_in::game().calls; }
    std::vector<std::string> functions() {
        std::vector<std::string> names;
        for (const auto& call : calls()) {
            names.push_back(call.function + (call.member.empty() ? "" : " " + call.member));
        }
        return names;
    }
};

TEST_F(MainMenuMovieEdits, BothLogosMovedToMinus500WithoutConfiguration) {
    Menu main("mainMENU");
    HandleMenuMovie(&main.menu);
    EXPECT_EQ(functions(), (std::vector<std::string>{"get BethesdaLogo_mc", "set x",
                                                     "get GameLogo_mc", "set x", "release"}));
    // Stops the test here if a call is missing, since the checks below index the list up to 4.
    ASSERT_EQ(calls().size(), 5u);

    // get: the menu's UI object, with the flag from its tag.
    EXPECT_EQ(calls()[0].object_interface, &g_menu_interface);
    EXPECT_EQ(calls()[0].word, 0xAAAAu);
    EXPECT_TRUE(calls()[0].display_object);

    // set: the logo's own value and flag; "x" gets the integer -500.
    for (std::size_t i : {1u, 3u}) {
        const auto& set = calls()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(set.object_interface, &g_logo_interface);
        EXPECT_EQ(set.value.type, UiValue::kInt);
        // -500 in 32-bit two's complement: 0x100000000 - 0x1F4 = 0xFFFFFE0C.
        EXPECT_EQ(set.value.word, 0xFFFF'FE0Cu);
        EXPECT_EQ(set.value.object_interface, nullptr);
    }
    EXPECT_EQ(calls()[1].word, 0xB0B0u);
    EXPECT_TRUE(calls()[1].display_object);
    EXPECT_EQ(calls()[3].word, 0xC0C0u);
    // 0x41 & 0x8F is 0x01, not 0x0A, so this logo is no display object. Its 0x40 bit, which
    // Bethesda's 0x0A lacks, is what causes the release below.
    EXPECT_FALSE(calls()[3].display_object);

    // Only the managed logo goes back to the game, after its edit.
    EXPECT_EQ(calls()[4].word, 0xC0C0u);
}

TEST_F(MainMenuMovieEdits, MissingLogoIsSkippedAndTheOtherStillMoved) {
    // Removes Bethesda's logo, the first member. Its lookup is still made, but no set or release
    // follows it.
    stand_in::game().members.erase(stand_in::game().members.begin());
    Menu main("MainMenu");
    HandleMenuMovie(&main.menu);
    EXPECT_EQ(functions(), (std::vector<std::string>{"get BethesdaLogo_mc", "get GameLogo_mc",
                                                     "set x", "release"}));
}

TEST_F(MainMenuMovieEdits, ResultSaysWhichLogoWasMovedKeptOrAbsent) {
    using enum LogoEditResult::Outcome;
    Menu main("MainMenu");
    const LogoEditsResult both = EditMainMenuLogos(main.menu, {false, false});
    EXPECT_EQ(both[0].member, "BethesdaLogo_mc");
    EXPECT_EQ(both[0].outcome, moved);
    EXPECT_EQ(both[1].member, "GameLogo_mc");
    EXPECT_EQ(both[1].outcome, moved);

    // The flags say which logos to keep, in the order of the results, so true in first place
    // leaves Bethesda's logo where it is.
    const LogoEditsResult kept_one = EditMainMenuLogos(main.menu, {true, false});
    EXPECT_EQ(kept_one[0].outcome, kept);
    EXPECT_EQ(kept_one[1].outcome, moved);

    stand_in::game().members.pop_back(); // the menu has no game logo
    const LogoEditsResult without = EditMainMenuLogos(main.menu, {false, false});
    EXPECT_EQ(without[0].outcome, moved);
    EXPECT_EQ(without[1].outcome, absent);
    EXPECT_FALSE(MoveLogoOutOfView(main.menu, "GameLogo_mc"));
    EXPECT_TRUE(MoveLogoOutOfView(main.menu, "BethesdaLogo_mc"));
}

TEST_F(MainMenuMovieEdits, OtherMenusAndNoMenuAreLeftAlone) {
    HandleMenuMovie(nullptr);
    // One character short, one too many, another menu and no name at all: none of them may cause
    // so much as a member lookup.
    for (const char* name : {"MainMen", "MainMenus", "LoadingMenu", ""}) {
        Menu other(name);
        HandleMenuMovie(&other.menu);
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(MainMenuMovieEdits, SecondCallMovesAgainWithoutResolvingAgain) {
    Menu main("MainMenu");
    HandleMenuMovie(&main.menu);
    HandleMenuMovie(&main.menu);
    // Five calls for each run: nothing remembers that the logos were already moved.
    EXPECT_EQ(calls().size(), 10u);
    for (std::uint64_t id : {GameId::UiGetMember, GameId::UiSetMember, GameId::UiReleaseValue}) {
        const auto& resolved = stand_in::game().resolved;
        // At most one rather than exactly one, because SetUp empties this list while an earlier
        // test in the same process may already have had the ID resolved.
        EXPECT_LE(std::count(resolved.begin(), resolved.end(), id), 1) << id;
    }
}

} // namespace
