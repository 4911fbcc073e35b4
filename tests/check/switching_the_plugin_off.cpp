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

// A report after the game's and the library's checks: with a stop or not,
// the extender's "not loaded" or not, the plugin stepping aside or not.
check::Report report(bool stop, bool not_loaded = false, bool steps_aside = false) {
    check::Report made;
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
    check::Report off = report(true);
    check::ApplyOffSwitch(false, off);
    EXPECT_FALSE(off.stop);
    check::Report on = report(true);
    check::ApplyOffSwitch(true, on);
    ASSERT_TRUE(on.stop);
    EXPECT_EQ(on.stop->message, "Starfield 1.7.23.0 is not supported");
}

void expect_ends(bool plugin_on, bool stop_if_unsupported, const check::Report& checked,
                 bool expected, std::source_location where = std::source_location::current()) {
    const Row row(where, "on ", plugin_on, " stop if unsupported ", stop_if_unsupported);
    EXPECT_EQ(check::EndsTheGameForTheLibrary(plugin_on, stop_if_unsupported, checked), expected);
}

TEST(SwitchingThePluginOff, TheLibraryEndsTheGameOnlyWithThePluginOnAndStopping) {
    expect_ends(true, true, report(true), true);
    // Off, stepping aside (StopGameIfUnsupported = false), not loaded at all.
    expect_ends(false, true, report(true), false);
    expect_ends(true, false, report(true), false);
    expect_ends(true, true, report(true, true), false);
    // No stop for the library.
    expect_ends(true, true, report(false), false);
}

void expect_note(bool plugin_on, bool stops, const check::Report& checked,
                 std::optional<std::string> expected,
                 std::source_location where = std::source_location::current()) {
    const Row row(where, "on ", plugin_on, " stops ", stops);
    EXPECT_EQ(check::NoLogNote(plugin_on, stops, checked), expected);
}

TEST(SwitchingThePluginOff, OffTheLogIsWrittenAllTheSame) {
    const std::string stops_first =
        "such a start stops before the plugin opens its log and writes none";
    expect_note(true, true, report(true), stops_first);
    // Off, or stepping aside, the plugin opens its log before it would stop.
    expect_note(false, true, report(true), std::nullopt);
    expect_note(true, true, report(true, false, true), std::nullopt);
    expect_note(true, false, report(false), std::nullopt);
    // Not loaded by the extender, on or off: no log at all.
    const std::string not_run = "the plugin does not run at such a start and writes no log";
    expect_note(true, true, report(true, true), not_run);
    expect_note(false, false, report(false, true), not_run);
}

} // namespace
