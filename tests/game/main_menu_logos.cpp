// The main menu's logos: which menu records count as the main menu, the calls
// into the game's UI functions (arguments, flags, the value written, the
// releases), a menu without one logo, and repeated menus.

#include "Row.h"
#include "Scenario.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <vector>

namespace {

using namespace scenario;

// Enabled with no [MainMenu.UI] keys, so neither logo is kept and both are expected to move when
// the main menu opens.
const std::string kActive = "[MainMenu]\nEnable = true\n";

// Runs one game with `menu_event` as its only arguments. The defaulted `where` is evaluated at the
// call, so Row gets the position of the table line that called, not one in this function.
void expect_menu(std::vector<std::string> menu_event, bool main_menu,
                 std::source_location where = std::source_location::current()) {
    const Row row(where);
    const Outcome outcome = run({kActive, std::nullopt, std::move(menu_event)});
    // The whole set of elements is compared, not just the logos: 8 | 16 leaves the bits of the
    // delay, the intro and the message clear, so those must stay as they started.
    expect_elements(outcome, main_menu ? kBethLogo | kGameLogo : kNone);
    // expect_elements only asks that no call was bad or left outstanding. The zero counts add that
    // a refused menu leads to no UI call at all, not even a lookup.
    if (!main_menu) {
        EXPECT_TRUE(
            outcome.has_line("check ui gets=0 sets=0 releases=0 outstanding=0 bad_calls=0"));
    }
}

TEST(MainMenuLogos, OnlyAnEightLetterMainMenuInAnyCaseCounts) {
    expect_menu({"--menu", "MainMenu"}, true);
    expect_menu({"--menu", "mainmenu"}, true);
    expect_menu({"--menu", "MAINMENU"}, true);
    expect_menu({"--menu", "mAINmENU"}, true);
    expect_menu({"--menu", "MainMen"}, false);
    expect_menu({"--menu", "MainMenuX"}, false);
    expect_menu({"--menu", "LoadingMenu"}, false);
    // Eight letters with a wrong last one: the right length alone is not enough.
    expect_menu({"--menu", "MainMenX"}, false);
    // The entry's length field decides, not the text's terminator.
    expect_menu({"--menu-length", "MainMenuX:8"}, true);
    // The text is right in these two and only the length is off by one, to either side, so both
    // must be refused.
    expect_menu({"--menu-length", "MainMenu:9"}, false);
    expect_menu({"--menu-length", "MainMenu:7"}, false);
}

TEST(MainMenuLogos, NameIsReadThroughIndirectEntries) {
    expect_menu({"--menu-indirect", "1:MainMenu"}, true);
    expect_menu({"--menu-indirect", "3:mainmenu"}, true);
    // The name found behind the entries must still match as a whole, as in the direct case.
    expect_menu({"--menu-indirect", "2:MainMenuX"}, false);
    // These three give no usable name. expect_elements also wants exit code 0 and the "end" line,
    // so a plugin that crashed on them would fail the row.
    expect_menu({"--menu-broken-chain"}, false);
    expect_menu({"--menu-no-name"}, false);
    expect_menu({"--menu-null"}, false);
}

TEST(MainMenuLogos, EachLogoIsReadWrittenAsIntegerAndReleased) {
    const Outcome outcome = run({kActive, std::nullopt, {"--menu", "MainMenu"}});
    expect_elements(outcome, kBethLogo | kGameLogo);
    const std::vector<std::string> expected{
        "ui get BethesdaLogo_mc display=1 args=ok found=1",
        "ui set BethesdaLogo_mc x tag=3 int=-500 display=1 clean=1 args=ok",
        "ui release BethesdaLogo_mc args=ok",
        "ui get GameLogo_mc display=1 args=ok found=1",
        "ui set GameLogo_mc x tag=3 int=-500 display=1 clean=1 args=ok",
        "ui release GameLogo_mc args=ok",
    };
    // Each search starts where the last line was found, which enforces the order but lets other
    // lines stand between. Starting at the match itself is enough because no two expected lines
    // are equal.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        at = outcome.output.find(line + "\n", at);
        // This has to stop the test: after a miss `at` is npos, and the next search from there
        // would fail as well and blame the wrong line.
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n"
                                         << outcome.output;
    }
    // The search above would let extra calls pass; the totals do not.
    EXPECT_TRUE(outcome.has_line("check ui gets=2 sets=2 releases=2 outstanding=0 bad_calls=0"));
}

TEST(MainMenuLogos, DisplayFlagsComeFromTheMenuAndFromTheLogo) {
    // Menu object a display object, logos managed but no display objects.
    const Outcome menu_display =
        run({kActive,
             std::nullopt,
             {"--menu-ui-tag", "0x0A", "--logo-tag", "0x48", "--menu", "MainMenu"}});
    expect_elements(menu_display, kBethLogo | kGameLogo);
    // The lookup's display flag follows the menu object's tag and the write's flag follows the
    // logo's, so with these two tags they differ within one logo.
    EXPECT_TRUE(menu_display.has_line("ui get GameLogo_mc display=1 args=ok found=1"));
    EXPECT_TRUE(
        menu_display.has_line("ui set GameLogo_mc x tag=3 int=-500 display=0 clean=1 args=ok"));
    EXPECT_TRUE(
        menu_display.has_line("check ui gets=2 sets=2 releases=2 outstanding=0 bad_calls=0"));

    // The other way round, and logos that are not managed need no release.
    const Outcome logo_display =
        run({kActive,
             std::nullopt,
             {"--menu-ui-tag", "0x4B", "--logo-tag", "0x0A", "--menu", "MainMenu"}});
    expect_elements(logo_display, kBethLogo | kGameLogo);
    EXPECT_TRUE(logo_display.has_line("ui get BethesdaLogo_mc display=0 args=ok found=1"));
    EXPECT_TRUE(
        logo_display.has_line("ui set BethesdaLogo_mc x tag=3 int=-500 display=1 clean=1 args=ok"));
    // No release and still nothing outstanding: with this logo tag the plugin must leave the
    // release out, where the run above needed two.
    EXPECT_TRUE(
        logo_display.has_line("check ui gets=2 sets=2 releases=0 outstanding=0 bad_calls=0"));
}

TEST(MainMenuLogos, MenuWithoutOneLogoStillMovesTheOther) {
    const Outcome no_beth =
        run({kActive, std::nullopt, {"--missing-logo", "BethesdaLogo_mc", "--menu", "MainMenu"}});
    // expect_elements does not fit here, as it wants every part to report its starting value and
    // an absent logo reports "absent" instead.
    EXPECT_EQ(no_beth.element("BethesdaLogo_mc"), "absent -> absent");
    EXPECT_EQ(no_beth.element("GameLogo_mc"), "100 -> -500");
    EXPECT_TRUE(no_beth.has_line("ui get BethesdaLogo_mc display=1 args=ok found=0"));
    // Both logos are still looked up, but the lookup that finds nothing is followed by neither a
    // write nor a release.
    EXPECT_TRUE(no_beth.has_line("check ui gets=2 sets=1 releases=1 outstanding=0 bad_calls=0"));

    const Outcome no_game =
        run({kActive, std::nullopt, {"--missing-logo", "GameLogo_mc", "--menu", "MainMenu"}});
    EXPECT_EQ(no_game.element("BethesdaLogo_mc"), "100 -> -500");
    EXPECT_EQ(no_game.element("GameLogo_mc"), "absent -> absent");
    EXPECT_TRUE(no_game.has_line("check ui gets=2 sets=1 releases=1 outstanding=0 bad_calls=0"));
}

TEST(MainMenuLogos, KeptLogosCallNothingAndRepeatedMenusMoveAgain) {
    const Outcome kept = run({"[MainMenu.UI]\nBethLogo = true\nGameLogo = true\n",
                              std::nullopt,
                              {"--menu", "MainMenu"}});
    expect_elements(kept, kNone);
    // A kept logo is not looked up and then left alone; it is never asked for.
    EXPECT_TRUE(kept.has_line("check ui gets=0 sets=0 releases=0 outstanding=0 bad_calls=0"));

    // GameLogo is left out here and is still moved, so a missing key means that the logo goes.
    const Outcome only_game =
        run({"[MainMenu.UI]\nBethLogo = true\n", std::nullopt, {"--menu", "MainMenu"}});
    expect_elements(only_game, kGameLogo);
    EXPECT_EQ(only_game.count("ui get BethesdaLogo_mc"), 0);

    const Outcome again =
        run({kActive, std::nullopt, {"--menu", "MainMenu", "--reset", "--menu", "mainmenu"}});
    expect_elements(again, kBethLogo | kGameLogo);
    // Two menus with two logos each make four of every call. The totals run over the whole game,
    // and expect_elements accepts just one such line.
    EXPECT_TRUE(again.has_line("check ui gets=4 sets=4 releases=4 outstanding=0 bad_calls=0"));
}

} // namespace
