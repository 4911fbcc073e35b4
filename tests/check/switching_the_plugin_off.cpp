// What the plugin's off switch does to the next start: no stop of the
// game's or the library's, no end of the game for the library, and a log
// written all the same.

#include "OffSwitch.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <string>

namespace {

// The start after the game's and the library's checks: with a stop or not,
// the extender's "not loaded" or not, the plugin stepping aside or not.
check::PluginStart start_after(bool stop, bool not_loaded = false, bool steps_aside = false) {
    check::PluginStart made;
    if (stop) {
        made.stop.emplace().message = "Starfield 1.7.23.0 is not supported";
    }
    if (not_loaded) {
        made.not_loaded = "not installed (no sfse_loader.exe)";
    }
    made.steps_aside = steps_aside;
    return made;
}

TEST(SwitchingThePluginOff, NothingOfTheGamesOrTheLibrarysStopsTheGame) {
    check::PluginStart off = start_after(true);
    check::ApplyOffSwitch(false, off);
    EXPECT_FALSE(off.stop);
    check::PluginStart on = start_after(true);
    check::ApplyOffSwitch(true, on);
    ASSERT_TRUE(on.stop);
    EXPECT_EQ(on.stop->message, "Starfield 1.7.23.0 is not supported");
}

void expect_ends(bool plugin_on, bool stop_if_unsupported, const check::PluginStart& checked,
                 bool expected, std::source_location where = std::source_location::current()) {
    const Row row(where, "on ", plugin_on, " stop if unsupported ", stop_if_unsupported);
    EXPECT_EQ(check::EndsTheGameForTheLibrary(plugin_on, stop_if_unsupported, checked), expected);
}

TEST(SwitchingThePluginOff, TheLibraryEndsTheGameOnlyWithThePluginOnAndStopping) {
    expect_ends(true, true, start_after(true), true);
    // Off, stepping aside (StopGameIfUnsupported = false), not loaded at all.
    expect_ends(false, true, start_after(true), false);
    expect_ends(true, false, start_after(true), false);
    expect_ends(true, true, start_after(true, true), false);
    // No stop for the library.
    expect_ends(true, true, start_after(false), false);
}

TEST(SwitchingThePluginOff, OnlyOnWithTheKeyFalseThePluginStepsAside) {
    // On, off; StopGameIfUnsupported true, false; a stop or none.
    EXPECT_TRUE(check::StepsAside(true, false, true));
    EXPECT_FALSE(check::StepsAside(false, false, true));
    EXPECT_FALSE(check::StepsAside(true, true, true));
    EXPECT_FALSE(check::StepsAside(true, false, false));
}

void expect_note(bool plugin_on, bool stops, const check::PluginStart& checked,
                 std::optional<std::string> expected,
                 std::source_location where = std::source_location::current()) {
    const Row row(where, "on ", plugin_on, " stops ", stops);
    EXPECT_EQ(check::NoLogNote(plugin_on, stops, checked), expected);
}

TEST(SwitchingThePluginOff, OffTheLogIsWrittenAllTheSame) {
    const std::string stops_first =
        "such a start stops before the plugin opens its log and writes none";
    expect_note(true, true, start_after(true), stops_first);
    // Off, or stepping aside, the plugin opens its log before it would stop.
    expect_note(false, true, start_after(true), std::nullopt);
    expect_note(true, true, start_after(true, false, true), std::nullopt);
    expect_note(true, false, start_after(false), std::nullopt);
    // Not loaded by the extender, on or off: no log at all.
    const std::string not_run = "the plugin does not run at such a start and writes no log";
    expect_note(true, true, start_after(true, true), not_run);
    expect_note(false, false, start_after(false, true), not_run);
}

} // namespace
