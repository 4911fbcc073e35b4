// The ends of the game that the plugin causes: no address library, a library
// of another version, one that cannot be decoded or is cut short, and IDs the
// library lacks, each with its message box and exit code 1.

#include "Row.h"
#include "Scenario.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <vector>

namespace {

using namespace scenario;

const std::string kActive = "[MainMenu]\nEnable = true\n";

// A game folder with characters outside ASCII, some outside every ANSI code
// page that has the others: its path must reach the box as it is.
const std::string kAccentedFolder = "jeu \xC3\xA9t\xC3\xA9 \xD0\xB6";

// `message` is the text after the box's "FILE(LINE): " source position.
Outcome expect_fatal(std::vector<std::string> args, const std::string& message,
                     const std::string& game_folder = {},
                     std::source_location where = std::source_location::current()) {
    const Row row(where);
    Outcome outcome = run({kActive, std::nullopt, std::move(args), false, game_folder});
    expect_fatal_box(outcome, message);
    return outcome;
}

TEST(FatalReports, MissingLibraryNamesThePathLookedFor) {
    expect_fatal({"--no-library"}, "Failed to find address library file: \n" +
                                       library_path("versionlib-1-7-23-0-1.bin"));
    expect_fatal({"--no-library", "--steam", steam_dll_path()},
                 "Failed to find address library file: \n" +
                     library_path("versionlib-1-7-23-0.bin"));
    expect_fatal({"--no-library"},
                 "Failed to find address library file: \n" +
                     library_path("versionlib-1-7-23-0-1.bin", kAccentedFolder),
                 kAccentedFolder);
}

TEST(FatalReports, LibraryOfAnotherVersionIsAMismatch) {
    expect_fatal({"--library-version", "1.7.23.1"},
                 "Address library version mismatch.\nRead-in: 1.7.23.1");
    expect_fatal({"--library-version", "1.7.22.0", "--steam", steam_dll_path()},
                 "Address library version mismatch.\nRead-in: 1.7.22.0");
}

TEST(FatalReports, LibraryThatCannotBeDecoded) {
    expect_fatal({"--library-cut", "50"},
                 library_unusable(library_path("versionlib-1-7-23-0-1.bin"), "Microsoft Store"));
    expect_fatal({"--library-cut", "50"},
                 library_unusable(library_path("versionlib-1-7-23-0-1.bin", kAccentedFolder),
                                  "Microsoft Store"),
                 kAccentedFolder);
}

TEST(FatalReports, IdMissingFromTheLibraryEndsTheGameWhereItIsFirstNeeded) {
    {
        const Outcome outcome =
            expect_fatal({"--omit-id", "885862", "--send", "0"}, id_not_found("885862"));
        EXPECT_TRUE(outcome.has_line("plugin 1 load returned 1"));
        EXPECT_TRUE(outcome.has_line("event message 0"));
        ASSERT_TRUE(outcome.log.has_value());
        EXPECT_NE(outcome.log->find("[C] Failed to find the id within the address library: "
                                    "885862\nCompiled IDDatabase version: 2\n"),
                  std::string::npos)
            << *outcome.log;
    }
    for (const char* id : {"57291", "1867815", "57289"}) {
        const Outcome outcome =
            expect_fatal({"--omit-id", id, "--send", "0", "--menu", "MainMenu"}, id_not_found(id));
        EXPECT_TRUE(outcome.has_line("event menu MainMenu"));
    }
}

} // namespace
