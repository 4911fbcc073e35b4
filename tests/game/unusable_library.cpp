// "MainMenu.StopGameIfUnsupported": with it false, an address library that the
// plugin cannot use for this game leaves the game to start unchanged, with one
// error line in the log that holds the box's text; with it true every such
// case ends the game with that box, as without the key.

#include "GameElements.h"
#include "Row.h"
#include "Scenario.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <source_location>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace scenario;

const std::string kActive = "[MainMenu]\nEnable = true\n";
const std::string kKeyFalse = "[MainMenu]\nStopGameIfUnsupported = false\n";
const std::string kKeyTrue = "[MainMenu]\nStopGameIfUnsupported = true\n";
const std::vector<std::string> kEvents{"--send", "0", "--menu", "MainMenu"};
const std::vector<std::string> kNoEntries = game_elements::omit_every_id();
constexpr const char* kFarOffset = "0x7ffffffff0";

std::vector<std::string> with_events(std::vector<std::string> args) {
    args.insert(args.end(), kEvents.begin(), kEvents.end());
    return args;
}

// SizeOfImage from the game's own PE headers, as "0x..." in lower case.
std::string game_image_size() {
    std::ifstream in(as_path(simgame_path()), std::ios::binary);
    const auto read_u32 = [&in](std::streamoff at) {
        unsigned char bytes[4]{};
        in.seekg(at);
        in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
        return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
               std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    };
    const std::uint32_t pe = read_u32(0x3C);
    // The signature (4 bytes) and the file header (20) come before the
    // optional header, which holds SizeOfImage at 56.
    const std::uint32_t size = read_u32(static_cast<std::streamoff>(pe) + 4 + 20 + 56);
    EXPECT_TRUE(in) << simgame_path();
    std::ostringstream hex;
    hex << "0x" << std::hex << size;
    return hex.str();
}

struct Case {
    std::string check;             // the check that fails
    std::vector<std::string> args; // for the game, before its events
    std::string message;           // the box's text after its source position
};

// Every condition of this game's library that ends the game at start-up by
// default, in the order the plugin checks them.
std::vector<Case> unusable_libraries() {
    const std::string store = library_path("versionlib-1-7-23-0-1.bin");
    return {
        {"file_present", {"--no-library"}, "Failed to find address library file: \n" + store},
        {"file_present",
         {"--no-library", "--steam", steam_dll_path()},
         "Failed to find address library file: \n" + library_path("versionlib-1-7-23-0.bin")},
        {"file_opens", {"--library-folder"}, "failed to open address library file"},
        {"header",
         {"--library-format", "3"},
         "Unsupported address library format: 3\nCompiled IDDatabase version: 2\nThis means this "
         "script extender "
         "plugin is incompatible with the address library available for this version of the game, "
         "and thus does "
         "not support it."},
        {"version",
         {"--library-version", "1.7.23.1"},
         "Address library version mismatch.\nRead-in: 1.7.23.1"},
        {"entries", {"--library-cut", "50"}, library_unusable(store, "Microsoft Store")},
        {"mapping", kNoEntries, "failed to create shared mapping"},
        {"entries", {"--corrupt-entries"}, "unhandled type"},
        {"id_present", {"--omit-id", "885862"}, id_not_found("885862")},
        {"id_present", {"--omit-id", "57289"}, id_not_found("57289")},
        {"offset_in_image",
         {"--id-offset", std::string("1867815:") + kFarOffset},
         "address library ID 1867815 has offset " + std::string(kFarOffset) +
             " outside the game's image of " + game_image_size() + " bytes"},
    };
}

void expect_started_unchanged(const Outcome& outcome, const std::string& message,
                              std::source_location where = std::source_location::current()) {
    const Row row(where);
    expect_elements(outcome, kNone);
    EXPECT_FALSE(outcome.box()) << outcome.output;
    EXPECT_TRUE(outcome.has_line("plugin 1 load returned 1"));
    EXPECT_EQ(outcome.count("host listener"), 0);
    EXPECT_EQ(outcome.count("host menu callback registered"), 0);
    EXPECT_EQ(outcome.log_messages(),
              (std::vector<std::string>{startup_message(), "E " + as_log_line(message)}))
        << outcome.log.value_or("(no log)");
}

TEST(UnusableLibrary, KeyFalseStartsTheGameUnchangedWithOneErrorLine) {
    for (const Case& c : unusable_libraries()) {
        SCOPED_TRACE(c.args.front());
        expect_started_unchanged(run({kActive, kKeyFalse, with_events(c.args)}), c.message);
    }
}

// Each box names the check that failed: the rows of one check show one
// position, and no two checks show the same.
TEST(UnusableLibrary, KeyTrueEndsTheGameWithTheBoxOfTheCheckThatFailed) {
    std::map<std::string, std::string> position_of_check;
    std::set<std::string> positions;
    for (const Case& c : unusable_libraries()) {
        SCOPED_TRACE(c.args.front());
        const Outcome outcome = run({kActive, kKeyTrue, with_events(c.args)});
        expect_fatal_box(outcome, c.message);
        const std::optional<Box> box = outcome.box();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->position.starts_with("REL/")) << box->position;
        const auto [known, first] = position_of_check.emplace(c.check, box->position);
        if (first) {
            EXPECT_TRUE(positions.insert(box->position).second)
                << box->position << " names another check too";
        } else {
            EXPECT_EQ(box->position, known->second);
        }
    }
}

// A value that is not a boolean counts as the fallback, true.
TEST(UnusableLibrary, KeyThatIsNoBooleanEndsTheGame) {
    for (const char* value : {"0", "\"false\""}) {
        SCOPED_TRACE(value);
        const std::string custom =
            std::string("[MainMenu]\nStopGameIfUnsupported = ") + value + "\n";
        expect_fatal_box(run({kActive, custom, with_events({"--no-library"})}),
                         "Failed to find address library file: \n" +
                             library_path("versionlib-1-7-23-0-1.bin"));
    }
}

// The IDs checked at load are the ones this configuration will use: with both
// logos kept the UI functions are never called, so a library that lacks one
// serves all the same.
TEST(UnusableLibrary, OnlyTheIdsThisConfigurationUsesAreChecked) {
    const std::string custom = kKeyFalse + "[MainMenu.UI]\nBethLogo = true\nGameLogo = true\n";
    const Outcome outcome = run({kActive, custom, with_events({"--omit-id", "57291"})});
    expect_elements(outcome, kDelay | kIntro | kMotd);
    EXPECT_EQ(outcome.log_messages(), std::vector<std::string>{startup_message()});
}

// What has nothing to do with the game's version stays fatal.
TEST(UnusableLibrary, NullLoadRecordStillEndsTheGame) {
    expect_fatal_box(run({kActive, kKeyFalse, with_events({"--null-load-record", "--no-library"})}),
                     "interface is null");
}

// Off, the plugin looks at no library whatever the key says.
TEST(UnusableLibrary, MasterSwitchOffWritesNoErrorLine) {
    const Outcome outcome =
        run({kActive, "[MainMenu]\nEnable = false\nStopGameIfUnsupported = false\n",
             with_events({"--no-library"})});
    expect_elements(outcome, kNone);
    EXPECT_EQ(outcome.log_messages(), std::vector<std::string>{startup_message()});
}

} // namespace
