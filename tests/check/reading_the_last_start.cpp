// The script extender's lines about the plugin's DLL in several wordings,
// read as a player reads them, and a log that is older than a file that
// decides the next start.

#include "LastStart.h"
#include "Row.h"

#include <chrono>
#include <gtest/gtest.h>
#include <source_location>
#include <string_view>
#include <vector>

namespace {

using Says = check::ExtenderLine::Says;

void expect_line(std::string_view line, Says says, bool blames_a_version = false,
                 std::source_location where = std::source_location::current()) {
    const Row row(where, line);
    const check::ExtenderLine read = check::ReadExtenderLine(line, "sfse-stillfront.dll");
    EXPECT_EQ(read.says, says);
    EXPECT_EQ(read.blames_a_version, blames_a_version);
}

TEST(ReadingTheLastStart, TheExtendersLineAboutTheDll) {
    expect_line("plugin Data\\SFSE\\Plugins\\sfse-stillfront.dll (00000001 stillfront 00000001) "
                "loaded correctly",
                Says::loaded);
    expect_line("Loaded sfse-stillfront.dll, no errors", Says::loaded);
    expect_line("sfse-stillfront.dll loaded with 0 errors", Says::loaded);
    expect_line("sfse-stillfront.dll loaded with 10 errors", Says::not_loaded);
    expect_line("checking plugin Data\\SFSE\\Plugins\\sfse-stillfront.dll", Says::nothing);
    // A folder's name is no wording of the extender's.
    expect_line("plugin D:\\Failed Mods\\Error Copy\\sfse-stillfront.dll loaded correctly",
                Says::loaded);
    expect_line("couldn't load plugin Data\\SFSE\\Plugins\\sfse-stillfront.dll (Last Error: 193)",
                Says::not_loaded);
    expect_line("SFSE-Stillfront.DLL: Failed to load (error 126)", Says::not_loaded);
    expect_line("plugin sfse-stillfront.dll disabled, address library needs to be updated",
                Says::not_loaded);
    expect_line("plugin Data/SFSE/Plugins/sfse-stillfront.dll loaded with errors",
                Says::not_loaded);
    expect_line("plugin sfse-stillfront.dll not loaded", Says::not_loaded);
    expect_line("plugin Data\\SFSE\\Plugins\\sfse-stillfront.dll (00000001 stillfront 00000001) "
                "reported as incompatible during query",
                Says::not_loaded, true);
    expect_line("plugin sfse-stillfront.dll refused: built for runtime 1.10.32", Says::not_loaded,
                true);
    expect_line("sfse-stillfront.dll: unsupported game version 1.11.36.0", Says::not_loaded, true);
    expect_line("plugin sfse-stillfront.dll was skipped: requires SFSE 0.2.17 or newer",
                Says::not_loaded, true);
}

TEST(ReadingTheLastStart, ALogOlderThanAFileThatDecides) {
    using namespace std::chrono_literals;
    const auto log = std::filesystem::file_time_type::clock::now();
    const std::vector<check::DecidingFile> files{
        {"dll", log - 1h}, {"library", log}, {"custom", log + 1s}, {"exe", log + 2h}};
    const check::DecidingFile* changed = check::ChangedSince(log, files);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->shown, "custom");
    // Written in the same instant as the log: the log is of that start.
    EXPECT_EQ(check::ChangedSince(log, std::span(files).first(2)), nullptr);
}

} // namespace
