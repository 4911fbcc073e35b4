// The six keys as the shipped plugin reads them inside the simulated game:
// only a TOML boolean true keeps an element, the custom file wins key by key,
// the master switch, and a game without any configuration file. And the
// intro's empty text, on the heap of each build of the game.

#include "Row.h"
#include "Scenario.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace scenario;

const std::string kAllKept =
    "[MainMenu]\nEnable = true\n[MainMenu.UI]\nDelay = true\nIntro = true\n"
    "Motd = true\nBethLogo = true\nGameLogo = true\n";

std::string ui(const std::string& keys) {
    return "[MainMenu]\nEnable = true\n[MainMenu.UI]\n" + keys + "\n";
}

Outcome expect_config(std::optional<std::string> default_text,
                      std::optional<std::string> custom_text, unsigned removed,
                      std::source_location where = std::source_location::current()) {
    const Row row(where);
    Outcome outcome = run(
        {std::move(default_text), std::move(custom_text), {"--send", "0", "--menu", "MainMenu"}});
    expect_elements(outcome, removed);
    return outcome;
}

// Whether the "[HH:MM:SS.mmm]" times of the log's lines never go back down the
// file; a drop of more than half a day is a run that crossed midnight.
::testing::AssertionResult times_in_order(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    long previous = -1;
    std::string previous_line;
    while (std::getline(lines, line)) {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        int millis = 0;
        if (std::sscanf(line.c_str(), "[%2d:%2d:%2d.%3d]", &hours, &minutes, &seconds, &millis) !=
            4) {
            return ::testing::AssertionFailure() << "a line without its time: " << line;
        }
        const long time = ((hours * 60L + minutes) * 60L + seconds) * 1000L + millis;
        if (previous > time && previous - time < 12L * 60 * 60 * 1000) {
            return ::testing::AssertionFailure() << "the time goes back:\n"
                                                 << previous_line << "\n"
                                                 << line;
        }
        previous = time;
        previous_line = line;
    }
    return ::testing::AssertionSuccess();
}

int count_messages(const Outcome& outcome, std::string_view prefix) {
    const auto messages = outcome.log_messages();
    return static_cast<int>(
        std::count_if(messages.begin(), messages.end(),
                      [&](const std::string& m) { return m.starts_with(prefix); }));
}

TEST(ConfigurationKeys, OnlyABooleanTrueKeepsAnElement) {
    expect_config(ui("Delay = true"), std::nullopt, kAll & ~kDelay);
    expect_config(ui("Delay = false"), std::nullopt, kAll);
    expect_config(ui("Delay = 1"), std::nullopt, kAll);
    expect_config(ui("Delay = \"true\""), std::nullopt, kAll);
    expect_config(ui("Delay = 1.0"), std::nullopt, kAll);
    expect_config(ui("Intro = true"), std::nullopt, kAll & ~kIntro);
    expect_config(ui("Motd = true"), std::nullopt, kAll & ~kMotd);
    expect_config(ui("BethLogo = true"), std::nullopt, kAll & ~kBethLogo);
    expect_config(ui("GameLogo = true"), std::nullopt, kAll & ~kGameLogo);
    expect_config(ui("GameLogo = [true]"), std::nullopt, kAll);
    expect_config(kAllKept, std::nullopt, kNone);
    // Keys are case-sensitive: neither of these is found.
    expect_config("[mainmenu.ui]\nDelay = true\n", std::nullopt, kAll);
    expect_config(ui("delay = true"), std::nullopt, kAll);
}

// The game frees the intro's empty text with its own run time's free, which
// takes a block back only to its own heap: the process heap for a run time
// linked in (the plain build, whose msvcrt.dll is its own and not the
// game's), the universal C run time's heap for one imported (a heap of its
// own under Wine and Proton), also where GetModuleHandle does not answer the
// name of the API set the game imports it by.
void expect_intro_text_freed(const std::string& executable, const std::string& heap,
                             bool api_set_names_known = true,
                             std::source_location where = std::source_location::current()) {
    const Row row(where, "game ", executable, api_set_names_known ? "" : ", API set names unknown");
    Scene scene{ui("Delay = false"), std::nullopt, {"--send", "0", "--menu", "MainMenu"}};
    if (!api_set_names_known) {
        scene.args.push_back("--api-set-names-unknown");
    }
    scene.executable = executable;
    const Outcome outcome = run(scene);
    if (!api_set_names_known) {
        ASSERT_TRUE(outcome.has_line("plugin 1 api-set-names=unknown")) << outcome.output;
    }
    EXPECT_TRUE(outcome.has_line("game text heap " + heap)) << outcome.output;
    expect_elements(outcome, kAll);
}

TEST(ConfigurationKeys, IntroTextComesFromTheHeapTheGameFreesItTo) {
    expect_intro_text_freed(simgame_path(), "process");
    expect_intro_text_freed(simgame_ucrtbase_path(), "c-run-time");
    expect_intro_text_freed(simgame_crt_heap_path(), "c-run-time");
    expect_intro_text_freed(simgame_crt_heap_path(), "c-run-time", false);
}

TEST(ConfigurationKeys, CustomFileWinsKeyByKey) {
    expect_config(kAllKept, ui("Delay = false"), kDelay);
    // A custom value that is no boolean still hides the default file's true.
    expect_config(kAllKept, ui("Motd = 1"), kMotd);
    expect_config(ui("Intro = false"), ui("Intro = true"), kAll & ~kIntro);
    expect_config(kAllKept, "", kNone);
}

TEST(ConfigurationKeys, FilesThatFailAreLoggedAndLeaveTheOtherInCharge) {
    const Outcome broken_custom = expect_config(kAllKept, "[MainMenu.UI\nDelay = ", kNone);
    EXPECT_EQ(count_messages(broken_custom, "E failed to load custom config: "), 1);
    EXPECT_EQ(count_messages(broken_custom, "E failed to load default config"), 0);

    const Outcome broken_default =
        expect_config("Delay = = true", ui("Motd = true"), kAll & ~kMotd);
    EXPECT_EQ(count_messages(broken_default, "E failed to load default config: "), 1);
    EXPECT_EQ(count_messages(broken_default, "E failed to load custom config"), 0);

    const Outcome missing_default = expect_config(std::nullopt, kAllKept, kNone);
    EXPECT_EQ(count_messages(missing_default, "E failed to load default config: "), 1);
}

TEST(ConfigurationKeys, NoConfigurationAtAllRemovesEverything) {
    const Outcome outcome = expect_config(std::nullopt, std::nullopt, kAll);
    EXPECT_EQ(count_messages(
                  outcome, "E failed to load default config: File could not be opened for reading"),
              1);
    EXPECT_EQ(count_messages(outcome, "E failed to load custom config"), 0);
}

TEST(ConfigurationKeys, ShippedDefaultFileRemovesEverything) {
    std::ifstream in(as_path(shipped_config_path()), std::ios::binary);
    ASSERT_TRUE(in) << shipped_config_path();
    std::ostringstream text;
    text << in.rdbuf();
    const Outcome outcome = expect_config(text.str(), std::nullopt, kAll);
    EXPECT_EQ(count_messages(outcome, "E "), 0);
}

void expect_master_switch(std::optional<std::string> default_text,
                          std::optional<std::string> custom_text, bool active,
                          std::source_location where = std::source_location::current()) {
    const Row row(where);
    const Outcome outcome = run(
        {std::move(default_text), std::move(custom_text), {"--send", "0", "--menu", "MainMenu"}});
    expect_elements(outcome, active ? kAll : kNone);
    EXPECT_TRUE(outcome.has_line("plugin 1 load returned 1"));
    EXPECT_EQ(outcome.count("host listener"), active ? 1 : 0);
    EXPECT_EQ(outcome.count("host menu callback registered"), active ? 1 : 0);
    if (!active) {
        EXPECT_TRUE(
            outcome.has_line("check ui gets=0 sets=0 releases=0 outstanding=0 bad_calls=0"));
    }
}

TEST(ConfigurationKeys, MasterSwitchOffRegistersNothing) {
    expect_master_switch("[MainMenu]\nEnable = false\n", std::nullopt, false);
    expect_master_switch("[MainMenu]\nEnable = true\n", "[MainMenu]\nEnable = false\n", false);
    expect_master_switch("[MainMenu]\nEnable = false\n", "[MainMenu]\nEnable = true\n", true);
    expect_master_switch("[MainMenu]\nEnable = 0\n", std::nullopt, true);
    expect_master_switch("[MainMenu]\nEnable = \"false\"\n", std::nullopt, true);
}

// Off, the plugin looks at no library, so that a player can get into the game
// after an update before the library for it is out.
TEST(ConfigurationKeys, MasterSwitchOffStartsTheGameWhateverTheLibrary) {
    const std::vector<std::vector<std::string>> faults{
        {"--no-library"},        {"--library-version", "1.7.23.1"},
        {"--library-cut", "50"}, {"--omit-id", "885862"},
        {"--omit-id", "57291"},
    };
    for (std::vector<std::string> args : faults) {
        SCOPED_TRACE(args.front());
        args.insert(args.end(), {"--send", "0", "--menu", "MainMenu"});
        const Outcome outcome =
            run({"[MainMenu]\nEnable = true\n", "[MainMenu]\nEnable = false\n", args});
        expect_elements(outcome, kNone);
        EXPECT_FALSE(outcome.box()) << outcome.output;
        EXPECT_TRUE(outcome.has_line("plugin 1 load returned 1"));
        EXPECT_EQ(outcome.log_messages(), std::vector<std::string>{startup_message()});
    }
}

// The configuration is read before the log is open; its error lines still
// follow the start-up line in the log, on and off, and the times agree with
// that order.
TEST(ConfigurationKeys, ConfigurationErrorsFollowTheStartUpLine) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off, without a library");
        std::vector<std::string> args{"--send", "0"};
        if (!on) {
            args.insert(args.begin(), "--no-library");
        }
        const Outcome outcome =
            run({"[MainMenu\n", on ? "[MainMenu]\nEnable = true\n" : "[MainMenu]\nEnable = false\n",
                 args});
        EXPECT_EQ(outcome.exit_code, 0u);
        const std::vector<std::string> messages = outcome.log_messages();
        ASSERT_EQ(messages.size(), 2u) << outcome.log.value_or("(no log)");
        EXPECT_EQ(messages[0], startup_message());
        EXPECT_TRUE(messages[1].starts_with("E failed to load default config: ")) << messages[1];
        EXPECT_TRUE(times_in_order(*outcome.log));
        EXPECT_EQ(outcome.count("failed to load default config"), 0) << "not on the console";
    }
}

} // namespace
