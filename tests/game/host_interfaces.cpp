// The plugin as the host sees it: its version record, exports and resource,
// the host calls it makes while loading, what it does with missing, refused
// and newer interfaces, and which host messages start the settings edits.

#include "Row.h"
#include "Scenario.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <vector>

namespace {

using namespace scenario;

// Runs the game in a scenario per test and checks the outcome in two ways: lines the host prints,
// and which startup elements end up removed. Two independent paths lead to removal: host message 0
// edits the settings behind the delay, intro and message of the day, while the menu event for
// MainMenu takes out the two logos. Most tests break one path and expect the other to finish its
// share. The log is checked by the level letter that starts each message.
const std::string kActive = "[MainMenu]\nEnable = true\n";

// Messages start with their level letter and a space, so "W " counts every warning, while a longer
// prefix picks out one kind.
int count_messages(const Outcome& outcome, std::string_view prefix) {
    const auto messages = outcome.log_messages();
    return static_cast<int>(
        std::count_if(messages.begin(), messages.end(),
                      [&](const std::string& m) { return m.starts_with(prefix); }));
}

TEST(HostInterfaces, RecordExportsAndResourceAreWhatTheHostReads) {
    const Outcome outcome = run({kActive, std::nullopt, {}});
    EXPECT_TRUE(outcome.has_line(
        "record layout=1 version=0x00050000 name=stillfront name_padding=zero flags=2,8 tail=zero"))
        << outcome.output;
    EXPECT_EQ(outcome.count("author_terminated=1"), 1);
    EXPECT_TRUE(outcome.has_line("record protection=readonly"));
    EXPECT_TRUE(outcome.has_line("exports functions=2 names=SFSEPlugin_Load,SFSEPlugin_Version"));
    const std::string& version = test_support::kVersion;
    EXPECT_TRUE(outcome.has_line(
        "resource FileVersion=" + version + " ProductVersion=" + version +
        " InternalName=stillfront ProductName=sfse-stillfront fixed=" + version + "/" + version));
    EXPECT_TRUE(outcome.has_line("plugin 1 load returned 1"));
}

TEST(HostInterfaces, LoadAsksEachInterfaceOnceAndRegistersWithItsHandle) {
    const Outcome outcome = run({kActive, std::nullopt, {}});
    EXPECT_TRUE(outcome.has_line("host plugin=1 queries=1,2,3,4 handle_calls=1")) << outcome.output;
    const auto listener =
        outcome.output.find("host listener handle=7 expected=7 sender=SFSE accepted");
    const auto menu = outcome.output.find("host menu callback registered by plugin handle=7");
    // Both finds must succeed before the offsets are compared: npos is the largest value, so a
    // missing menu line would otherwise satisfy the order check.
    ASSERT_NE(listener, std::string::npos) << outcome.output;
    ASSERT_NE(menu, std::string::npos);
    EXPECT_LT(listener, menu);
    EXPECT_EQ(outcome.log_messages(), std::vector<std::string>{startup_message()});
}

// Sends both events whatever is absent, so `removed` shows which path survived. The default
// `where` is evaluated at the call, which gives Row the caller's position instead of one in here.
// A missing interface must leave neither a warning nor an error in the log.
void expect_interfaces(std::vector<std::string> args, unsigned removed, int listeners,
                       int menu_callbacks,
                       std::source_location where = std::source_location::current()) {
    const Row row(where);
    for (const char* event : {"--send", "0", "--menu", "MainMenu"}) {
        args.emplace_back(event);
    }
    const Outcome outcome = run({kActive, std::nullopt, args});
    expect_elements(outcome, removed);
    EXPECT_TRUE(outcome.has_line("plugin 1 load returned 1"));
    EXPECT_EQ(outcome.count("host listener"), listeners);
    EXPECT_EQ(outcome.count("host menu callback registered"), menu_callbacks);
    EXPECT_EQ(count_messages(outcome, "W "), 0);
    EXPECT_EQ(count_messages(outcome, "E "), 0);
}

TEST(HostInterfaces, MissingInterfaceSkipsOnlyWhatNeedsIt) {
    expect_interfaces({"--messaging", "absent"}, kBethLogo | kGameLogo, 0, 1);
    expect_interfaces({"--menu-interface", "absent"}, kDelay | kIntro | kMotd, 1, 0);
    expect_interfaces({"--messaging", "absent", "--menu-interface", "absent", "--trampoline",
                       "absent", "--task", "absent"},
                      kNone, 0, 0);
}

TEST(HostInterfaces, RefusedListenerIsLoggedAndTheLoadGoesOn) {
    const Outcome outcome =
        run({kActive, std::nullopt, {"--refuse-listener", "--send", "0", "--menu", "MainMenu"}});
    expect_elements(outcome, kBethLogo | kGameLogo);
    EXPECT_TRUE(outcome.has_line("host listener handle=7 expected=7 sender=SFSE refused"));
    EXPECT_TRUE(outcome.has_line("plugin 1 load returned 1"));
    EXPECT_EQ(count_messages(outcome, "E Failed to register messaging listener for SFSE"), 1);
}

// Counts the warnings twice: once by their text and once by level alone. Equal results mean that
// no other warning slipped in.
void expect_warnings(std::vector<std::string> args, int warnings,
                     std::source_location where = std::source_location::current()) {
    const Row row(where);
    for (const char* event : {"--send", "0", "--menu", "MainMenu"}) {
        args.emplace_back(event);
    }
    const Outcome outcome = run({kActive, std::nullopt, args});
    expect_elements(outcome, kAll); // newer tables are still used
    EXPECT_EQ(count_messages(outcome, "W interface definition is out of date"), warnings);
    EXPECT_EQ(count_messages(outcome, "W "), warnings);
}

TEST(HostInterfaces, NewerInterfaceWarnsOnceAndIsStillUsed) {
    expect_warnings({"--messaging", "2"}, 1);
    // The menu interface is current at 2 and warns from 3, whereas the other three already warn at
    // 2.
    expect_warnings({"--menu-interface", "2"}, 0);
    expect_warnings({"--menu-interface", "3"}, 1);
    expect_warnings({"--trampoline", "2"}, 1);
    expect_warnings({"--task", "7"}, 1);
    // Four newer interfaces give four warnings, so the warning is per interface, not per load.
    expect_warnings(
        {"--messaging", "2", "--trampoline", "2", "--menu-interface", "3", "--task", "2"}, 4);
}

TEST(HostInterfaces, OnlyMessageTypeZeroEditsTheSettings) {
    expect_elements(
        run({kActive, std::nullopt, {"--send", "1", "--send", "2", "--send", "0xFFFFFFFF"}}),
        kNone);
    // Each message of type 0 edits again: the game's reset in between is undone.
    const Outcome twice =
        run({kActive, std::nullopt, {"--send", "0", "--reset", "--report", "--send", "0"}});
    // No menu event is sent here, so both logos stay.
    expect_elements(twice, kDelay | kIntro | kMotd);
    // Comes from the report between the two messages. It shows that the reset took hold; without
    // that, the final state could be left over from the first edit.
    EXPECT_TRUE(twice.has_line(
        "element uMainMenuDelayBeforeAllowSkip:General: 5000 -> 5000")); // after the reset
}

TEST(HostInterfaces, NullSettingCollectionIsSkippedWithoutCrashing) {
    expect_elements(
        run({kActive, std::nullopt, {"--null-collection", "--send", "0", "--menu", "MainMenu"}}),
        kBethLogo | kGameLogo);
    // The first message finds no collection and the second finds it restored, so a skipped edit
    // must not stop later ones.
    expect_elements(
        run({kActive,
             std::nullopt,
             {"--null-collection", "--send", "0", "--restore-collection", "--send", "0"}}),
        kDelay | kIntro | kMotd);
}

} // namespace
