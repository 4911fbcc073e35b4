// The detailed log ("Log.Detailed = true"): what the shipped plugin says about
// the game, the files, the keys and each edit; and, with the key off, absent
// or no boolean, a log line for line as without it.

#include "Row.h"
#include "Scenario.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace scenario;

const std::string kDefaultPath = "data/sfse/plugins/sfse-stillfront.toml";
const std::string kCustomPath = "data/sfse/plugins/sfse-stillfront_custom.toml";
// The text opens its own table and ends in a line break, so it can be a whole file or the tail of
// one. Append it last: a key written after it would fall into [Log] instead of the table above.
const std::string kDetailed = "[Log]\nDetailed = true\n";
// The run's two triggers, in order: message 0, on which the plugin edits the settings, and a main
// menu creation, on which it moves the logos.
const std::vector<std::string> kEvents{"--send", "0", "--menu", "MainMenu"};

// Opened as binary so that the plugin gets the shipped bytes with their line endings untranslated.
// The check on the open is an EXPECT because ASSERT needs a function returning void; if the open
// fails, the test is marked failed and goes on with an empty text.
std::string shipped_config() {
    std::ifstream in(as_path(shipped_config_path()), std::ios::binary);
    EXPECT_TRUE(in) << shipped_config_path();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The events go last, so switches that set up the game or a fault stand ahead of them on the
// command line.
std::vector<std::string> with_events(std::vector<std::string> args) {
    args.insert(args.end(), kEvents.begin(), kEvents.end());
    return args;
}

// Each of `expected` is a whole message of the log, in this order (others may
// come between).
void expect_in_order(const Outcome& outcome, const std::vector<std::string>& expected,
                     std::source_location where = std::source_location::current()) {
    // The default argument is evaluated where the helper is called, so the row carries the
    // caller's location, not this one.
    const Row row(where);
    const std::vector<std::string> messages = outcome.log_messages();
    auto at = messages.begin();
    for (const std::string& line : expected) {
        // Each search starts where the last one stopped, so a message that occurs only earlier in
        // the log counts as missing.
        at = std::find(at, messages.end(), line);
        // Stops at the first miss, since every later search would start from the end and fail too.
        // The ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(at, messages.end()) << "missing or out of order: " << line << "\n"
                                      << outcome.log.value_or("(no log)");
    }
}

TEST(DetailedLog, NormalRunSaysWhatWasFoundReadAndChanged) {
    // The custom file holds nothing but the log key, so every MainMenu line must name the shipped
    // file as its source and only the Log.Detailed line the custom one.
    const Outcome outcome =
        run({shipped_config(), kDetailed, with_events({"--steam", steam_dll_path()})});
    expect_elements(outcome, kAll);
    const std::vector<std::string> expected{
        startup_message(),
        "I game 1.7.23.0 on Steam, address library " + library_path("versionlib-1-7-23-0.bin"),
        "I default config data/sfse/plugins/sfse-stillfront.toml: read",
        "I custom config data/sfse/plugins/sfse-stillfront_custom.toml: read",
        "I MainMenu.Enable = true (from data/sfse/plugins/sfse-stillfront.toml): the plugin is on",
        "I MainMenu.StopGameIfUnsupported = true (from data/sfse/plugins/sfse-stillfront.toml): "
        "the stop for an unusable address library is on",
        "I MainMenu.UI.Delay = false (from data/sfse/plugins/sfse-stillfront.toml): the skip delay "
        "is removed",
        "I MainMenu.UI.Intro = false (from data/sfse/plugins/sfse-stillfront.toml): the intro is "
        "removed",
        "I MainMenu.UI.Motd = false (from data/sfse/plugins/sfse-stillfront.toml): the message of "
        "the day is removed",
        "I MainMenu.UI.BethLogo = false (from data/sfse/plugins/sfse-stillfront.toml): the "
        "Bethesda logo is removed",
        "I MainMenu.UI.GameLogo = false (from data/sfse/plugins/sfse-stillfront.toml): the game "
        "logo is removed",
        "I Log.Detailed = true (from data/sfse/plugins/sfse-stillfront_custom.toml): the detailed "
        "log is on",
        "I uMainMenuDelayBeforeAllowSkip:General: 5000 -> 0",
        "I bPreloadIntroSequence:General: true -> false",
        R"(I sIntroSequence:General: "BGS_Logo.bk2" -> "")",
        "I bEnableMessageOfTheDay:General: true -> false",
        "I main menu: BethesdaLogo_mc moved out of view",
        "I main menu: GameLogo_mc moved out of view",
    };
    // The whole log is compared, not a selection: one line more, fewer or in another place fails
    // here. A new or reworded detailed message in the plugin therefore needs its entry in the list
    // above.
    EXPECT_EQ(outcome.log_messages(), expected) << outcome.log.value_or("(no log)");
}

TEST(DetailedLog, SaysWhatIsMissingKeptOrNotABoolean) {
    // Microsoft Store, a game without the message of the day's setting and the
    // game's logo, one element kept, one key no boolean, one absent.
    const Outcome outcome =
        run({"[MainMenu]\nEnable = true\n[MainMenu.UI]\nDelay = true\nMotd = 1\n" + kDetailed,
             "[MainMenu.UI]\nBethLogo = true\n",
             with_events({"--missing-setting", "bEnableMessageOfTheDay:General", "--missing-logo",
                          "GameLogo_mc"})});
    // Delay = true keeps the 5000.
    EXPECT_EQ(outcome.element("uMainMenuDelayBeforeAllowSkip:General"), "5000 -> 5000");
    // Motd = 1 counts as false, so this would be switched off, but the setting is not found and
    // its value stays true.
    EXPECT_EQ(outcome.element("bEnableMessageOfTheDay:General"), "true -> true");
    // Only the custom file has BethLogo, and its true is enough to leave the logo at 100.
    EXPECT_EQ(outcome.element("BethesdaLogo_mc"), "100 -> 100");
    expect_in_order(outcome,
                    {"I game 1.7.23.0 on Microsoft Store, address library " +
                         library_path("versionlib-1-7-23-0-1.bin"),
                     "I MainMenu.UI.Delay = true (from data/sfse/plugins/sfse-stillfront.toml): "
                     "the skip delay is kept",
                     "I MainMenu.UI.Intro is not set, so it counts as false: the intro is removed",
                     "I MainMenu.UI.Motd = 1 (from data/sfse/plugins/sfse-stillfront.toml) is not "
                     "true or false, so it "
                     "counts as false: the message of the day is removed",
                     "I MainMenu.UI.BethLogo = true (from "
                     "data/sfse/plugins/sfse-stillfront_custom.toml): the Bethesda "
                     "logo is kept",
                     "I uMainMenuDelayBeforeAllowSkip:General: left alone",
                     "I bPreloadIntroSequence:General: true -> false",
                     "I bEnableMessageOfTheDay:General: not found",
                     "I main menu: BethesdaLogo_mc left alone", "I main menu: GameLogo_mc absent"});
}

TEST(DetailedLog, SaysWhichFilesWereNotRead) {
    // No default file: the error line, then where it was looked for.
    const Outcome no_default = run({std::nullopt, kDetailed, {}});
    // Enable stands in neither file, so its line also shows the value taken for an absent key. No
    // events are sent in this test: files and keys are reported without them.
    expect_in_order(no_default,
                    {startup_message(),
                     "E failed to load default config: File could not be opened for reading",
                     "I default config data/sfse/plugins/sfse-stillfront.toml: not present",
                     "I custom config data/sfse/plugins/sfse-stillfront_custom.toml: read",
                     "I MainMenu.Enable is not set, so it counts as true: the plugin is on"});

    // The log key has to be in the default file here: a custom file that fails to parse gives no
    // keys, so it could not turn the detailed log on.
    const Outcome broken_custom = run({kDetailed, "[MainMenu.UI\nDelay = ", {}});
    expect_in_order(
        broken_custom,
        {"I default config data/sfse/plugins/sfse-stillfront.toml: read",
         "I custom config data/sfse/plugins/sfse-stillfront_custom.toml: not read (see the "
         "error above): none of its keys count"});

    const Outcome no_custom = run({kDetailed, std::nullopt, {}});
    expect_in_order(no_custom,
                    {"I custom config data/sfse/plugins/sfse-stillfront_custom.toml: not present"});
}

TEST(DetailedLog, SettingsNotYetCreated) {
    // Message 0 arrives while the game has no settings yet. No menu is created, as only the
    // settings' line matters.
    const Outcome outcome = run({kDetailed, std::nullopt, {"--null-collection", "--send", "0"}});
    expect_in_order(outcome, {"I game settings: not created yet, nothing changed"});
}

// Off, the plugin looks at no game and no library: there need be none.
TEST(DetailedLog, MasterSwitchOffSaysThePluginIsOffAndWhy) {
    const Outcome outcome = run({shipped_config(), "[MainMenu]\nEnable = false\n" + kDetailed,
                                 with_events({"--no-library"})});
    expect_elements(outcome, kNone);
    const std::vector<std::string> messages = outcome.log_messages();
    // Guards the index below, and makes sure that the last message is not the start-up line.
    ASSERT_GE(messages.size(), 2u);
    // Directly after the start-up line, so no line about the game or its library comes between.
    EXPECT_EQ(messages[1], "I default config data/sfse/plugins/sfse-stillfront.toml: read");
    // Being last also shows that the two events sent afterwards add nothing to the log.
    EXPECT_EQ(messages.back(), "I the plugin is off (MainMenu.Enable = false in "
                               "data/sfse/plugins/sfse-stillfront_custom.toml): "
                               "it changes nothing in the game, whatever the keys above say")
        << *outcome.log;
    expect_in_order(
        outcome, {"I MainMenu.Enable = false (from data/sfse/plugins/sfse-stillfront_custom.toml): "
                  "the plugin is off"});
}

// Stepped aside for a library it cannot use, the plugin names the key that let
// the game start, after the error line that says what is wrong.
TEST(DetailedLog, SteppedAsideNamesTheKeyThatLetTheGameStart) {
    const Outcome outcome =
        run({shipped_config(), "[MainMenu]\nStopGameIfUnsupported = false\n" + kDetailed,
             with_events({"--no-library"})});
    expect_elements(outcome, kNone);
    const std::vector<std::string> messages = outcome.log_messages();
    ASSERT_GE(messages.size(), 2u);
    // The doubled backslash matches a backslash and an n in the log: the error's line break is
    // written out, which keeps the message on one line.
    EXPECT_TRUE(messages[1].starts_with("E Failed to find address library file: \\n"))
        << messages[1];
    EXPECT_EQ(messages.back(),
              "I the plugin does nothing, whatever the keys above say: the address library cannot "
              "be used (see "
              "the error above), and MainMenu.StopGameIfUnsupported = false in "
              "data/sfse/plugins/sfse-stillfront_custom.toml lets the game start unchanged")
        << *outcome.log;
    // The prefix covers both the line naming the game's version and the one about its settings, so
    // neither may appear.
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.starts_with("I game "); }),
              0);
}

// Off, absent, in other letter case or no boolean: the log of a normal run is
// the start-up line alone, as it always was.
TEST(DetailedLog, OffLeavesTheLogAsItWas) {
    const std::string shipped = shipped_config();
    // Without this table in the shipped file, the first case below would test an absent key
    // instead of one listed there.
    ASSERT_NE(shipped.find("[Log]"), std::string::npos) << "the shipped file lists the key";
    const auto expect_plain = [](std::optional<std::string> custom,
                                 std::source_location where = std::source_location::current()) {
        const Row row(where);
        const Outcome outcome = run({shipped_config(), std::move(custom), kEvents});
        // The elements must still go, so a short log cannot come from a plugin that did nothing.
        expect_elements(outcome, kAll);
        EXPECT_EQ(outcome.log_messages(), std::vector<std::string>{startup_message()})
            << outcome.log.value_or("(no log)");
    };
    expect_plain(std::nullopt);
    expect_plain("[Log]\nDetailed = false\n");
    expect_plain("[Log]\nDetailed = 1\n");
    expect_plain("[Log]\nDetailed = \"true\"\n");
    expect_plain("[log]\ndetailed = true\n");
    // The right key in the wrong table: this is MainMenu.Log.Detailed, not Log.Detailed.
    expect_plain("[MainMenu.Log]\nDetailed = true\n");
}

} // namespace
