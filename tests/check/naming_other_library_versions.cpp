// Address libraries for another game version beside the plugin: their names
// read back into a version and platform, and what the report says of each.

#include "LibraryVersions.h"
#include "REL/LibraryName.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace {

void expect_parts(std::string_view name, std::optional<std::string> expected,
                  std::source_location where = std::source_location::current()) {
    const Row row(where, name);
    const auto parts = REL::database::parse_library_file_name(name);
    EXPECT_EQ(
        parts ? std::optional(parts->game.to_string(".") + " " + std::to_string(parts->platform))
              : std::nullopt,
        expected);
}

// A name needs four version numbers and may have a fifth for the platform, which is 0 when absent;
// letter case is ignored.
TEST(NamingOtherLibraryVersions, NamesReadBackAsTheyAreMade) {
    expect_parts("versionlib-1-11-36-0.bin", "1.11.36.0 0");
    expect_parts("versionlib-1-7-23-0-1.bin", "1.7.23.0 1");
    expect_parts("VersionLib-1-10-32-0.BIN", "1.10.32.0 0");
    expect_parts("versionlib-1-11-36.bin", std::nullopt);
    expect_parts("versionlib-1-11-36-0-1-2.bin", std::nullopt);
    expect_parts("versionlib-1-11-36-0 (1).bin", std::nullopt);
    expect_parts("versionlib-1-70000-36-0.bin", std::nullopt);
    expect_parts("versionlib-1--36-0.bin", std::nullopt);
    expect_parts("versionlib-.bin", std::nullopt);
    expect_parts("versionlib-1-11-36-0.bin.txt", std::nullopt);
    // Not a name the plugin looks for, though its numbers are a version's.
    expect_parts("versionlib-1-11-36-0-0.bin", std::nullopt);
    // Leading zeros are refused: 01 would read as 1, and the name made from that would differ from
    // this one.
    expect_parts("versionlib-01-11-36-0.bin", std::nullopt);
    expect_parts("versionlib-1-11-36-0-01.bin", std::nullopt);
}

TEST(NamingOtherLibraryVersions, EachSaysWhatItMeansForTheGame) {
    // Four of the seven entries give no line: the plugin, both libraries for the game's own
    // version, whatever their platform, and the folder.
    const std::vector<check::FolderEntry> folder{
        {"sfse-stillfront.dll"},          {"versionlib-1-10-32-0.bin"},
        {"versionlib-1-11-36-0.bin"},     {"versionlib-1-11-36-0-1.bin"},
        {"versionlib-1-12-30-0.bin"},     {"versionlib-1-9-51-0-1.bin"},
        {"versionlib-1-14-0-0.bin", true}};
    check::Report report;
    check::CheckOtherLibraries(folder, {1, 11, 36, 0}, REL::database::steam_platform, report);
    std::string lines;
    for (const check::Finding& finding : report.findings) {
        lines += finding.line + "\n";
        EXPECT_TRUE(finding.fix.empty());
    }
    EXPECT_EQ(lines,
              "library: beside it: versionlib-1-10-32-0.bin: made for game version 1.10.32.0; the "
              "game is 1.11.36.0, and the plugin reads only versionlib-1-11-36-0.bin\n"
              "library: beside it: versionlib-1-12-30-0.bin: made for game version 1.12.30.0, "
              "newer than the game (1.11.36.0): the game itself may need its update, and the "
              "plugin reads only versionlib-1-11-36-0.bin\n"
              "library: beside it: versionlib-1-9-51-0-1.bin: made for game version 1.9.51.0 "
              "(Microsoft Store); the game is 1.11.36.0, and the plugin reads only "
              "versionlib-1-11-36-0.bin\n");
}

} // namespace
