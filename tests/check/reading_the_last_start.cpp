// The script extender's log read by its structure: the plugin's entries in
// the family's shape and its variations, what decides, the lines that belong
// to them, the extender's first line; the versions the logs name, and a log
// that stands until a file it judged changes in content.

#include "LastStart.h"
#include "Row.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace {

using check::Refusal;
using Says = check::PluginEntry::Says;
using Log = std::vector<std::string>;

check::ExtenderLog read(const Log& log) {
    return check::ReadExtenderLog(log, "sfse-stillfront.dll", "stillfront");
}

// What `log` says of the plugin: `says` at line `line` (from 1), or nothing.
void expect_says(const Log& log, std::optional<Says> says, std::size_t line = 0,
                 Refusal refusal = Refusal::unknown,
                 std::source_location where = std::source_location::current()) {
    const Row row(where, log.back());
    const check::ExtenderLog read_log = read(log);
    const check::PluginEntry* entry = check::DecidingEntry(read_log);
    ASSERT_EQ(entry != nullptr, says.has_value());
    if (!says) {
        return;
    }
    EXPECT_EQ(entry->says, *says);
    EXPECT_EQ(entry->line + 1, line);
    EXPECT_EQ(entry->refusal, refusal);
}

constexpr std::string_view kChecking =
    "checking plugin C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll";
constexpr std::string_view kPlugin =
    "plugin C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll (00000001 stillfront "
    "00000001)";

std::string plugin(std::string_view result) {
    return std::string(kPlugin) + " " + std::string(result);
}

TEST(ReadingTheLastStart, WhatTheEntryOfThePluginSays) {
    const std::string checking(kChecking);
    // The family's shape, with a full path or the file alone.
    expect_says({checking, plugin("loaded correctly (handle 3)")}, Says::loaded, 2);
    expect_says(
        {"checking plugin sfse-stillfront.dll",
         "plugin sfse-stillfront.dll (00000001 stillfront 00000001) loaded correctly (handle 1)"},
        Says::loaded, 2);
    expect_says({checking, plugin("loaded correctly (error code 0)")}, Says::loaded, 2);
    expect_says(
        {checking, "PLUGIN SFSE-Stillfront.DLL (00000001 stillfront 00000001) loaded correctly"},
        Says::loaded, 2);
    // The result on the line after.
    expect_says({checking, std::string(kPlugin), "  loaded correctly (handle 2)"}, Says::loaded, 3);
    expect_says({checking, std::string(kPlugin), "won't load on this runtime"}, Says::refused, 3,
                Refusal::game_version);
    // Any other result is a refusal, with its meaning where it is known.
    expect_says({checking, plugin("won't load on this runtime (handle 0)")}, Says::refused, 2,
                Refusal::game_version);
    expect_says({checking, plugin("version mismatch")}, Says::refused, 2, Refusal::game_version);
    expect_says({checking, plugin("reported as incompatible during query")}, Says::refused, 2,
                Refusal::game_version);
    expect_says({checking, plugin("disabled, not loading (handle 0)")}, Says::refused, 2);
    expect_says({checking, plugin("loaded with errors")}, Says::refused, 2);
    expect_says(
        {checking, "plugin sfse-stillfront.dll (00000000  00000000) no version data 0 (handle 0)"},
        Says::refused, 2, Refusal::no_version_data);
    expect_says(
        {checking,
         "plugin sfse-stillfront.dll (00000000  00000000) couldn't load plugin 126 (handle 0)"},
        Says::refused, 2, Refusal::dll_missing);
    expect_says({checking, "couldn't load plugin "
                           "C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll (Last "
                           "Error: 126)"},
                Says::refused, 2, Refusal::dll_missing);
    expect_says({checking, "couldn't load plugin sfse-stillfront.dll (Last Error: 193)"},
                Says::refused, 2, Refusal::damaged_dll);
    // A copy under another file name is the plugin by its record's name.
    expect_says({"checking plugin Data\\SFSE\\Plugins\\sfse-stillfront (1).dll",
                 "plugin Data\\SFSE\\Plugins\\sfse-stillfront (1).dll (00000001 stillfront "
                 "00000001) won't load on "
                 "this runtime"},
                Says::refused, 2, Refusal::game_version);
}

TEST(ReadingTheLastStart, FolderNamesAreNeverReadAsWords) {
    expect_says({"checking plugin D:\\My Failed Mods\\Error 126\\sfse-stillfront.dll",
                 "plugin D:\\My Failed Mods\\Error 126\\sfse-stillfront.dll (00000001 stillfront "
                 "00000001) loaded "
                 "correctly (handle 4)"},
                Says::loaded, 2);
    expect_says({"plugin D:\\version mismatch\\not loading\\sfse-stillfront.dll (00000001 "
                 "stillfront 00000001) "
                 "loaded correctly"},
                Says::loaded, 1);
    expect_says({"couldn't load plugin D:\\Mods 193\\sfse-stillfront.dll (Last Error: 126)"},
                Says::refused, 1, Refusal::dll_missing);
    // Nor is a folder named like the plugin's record another plugin's.
    expect_says({"plugin directory = C:\\My stillfront copy\\Data\\SFSE\\Plugins\\",
                 "checking plugin C:\\My stillfront copy\\Data\\SFSE\\Plugins\\other.dll",
                 "plugin C:\\My stillfront copy\\Data\\SFSE\\Plugins\\other.dll (00000001 other "
                 "00000001) couldn't "
                 "load"},
                std::nullopt);
    expect_says({"dispatch message to C:\\My stillfront copy\\other.dll from D:\\x"}, std::nullopt);
}

TEST(ReadingTheLastStart, ALineAboutThePluginInAShapeNotKnownDecidesNothingForSure) {
    const std::string checking(kChecking);
    expect_says({checking, "sfse-stillfront.dll: skipped, it needs a newer runtime"},
                Says::unknown_shape, 2);
    expect_says({checking, "init complete"}, Says::unknown_shape, 2);
    expect_says({"Failed to load C:\\Games\\My Mods\\sfse-stillfront.dll"}, Says::unknown_shape, 1);
    expect_says({"stillfront: won't load"}, Says::unknown_shape, 1);
    // A "checking plugin" line with no result line after it says nothing.
    expect_says({checking}, std::nullopt);
    expect_says({checking, "", "checking plugin other.dll",
                 "plugin other.dll (00000001 other 00000001) loaded correctly"},
                std::nullopt);
    expect_says({checking, "plugin other.dll (00000001 other 00000001) loaded correctly"},
                std::nullopt);
}

TEST(ReadingTheLastStart, TheEntryThatDecides) {
    const std::string checking(kChecking);
    const std::string copy = "plugin sfse-stillfront (1).dll (00000001 stillfront 00000001) ";
    // A copy that loaded runs the plugin, whatever the other says; a refusal
    // decides over a line not understood, which decides over a load.
    expect_says({checking, plugin("loaded correctly"), copy + "version mismatch"}, Says::loaded, 2);
    expect_says({"stillfront: odd", checking, plugin("won't load on this runtime")}, Says::refused,
                3, Refusal::game_version);
    expect_says({checking, plugin("loaded correctly"), "stillfront: odd"}, Says::unknown_shape, 3);
}

TEST(ReadingTheLastStart, TheLinesThatBelongToThePlugin) {
    const check::ExtenderLog log = read(
        {"sfse runtime: initialize (version = 0.2.17 01070170 01DA3B6C9A0E2F10, os = 6.2 (9200))",
         "plugin directory = C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\",
         "checking plugin other.dll",
         "plugin other.dll (00000001 other 00000001) loaded correctly (handle 0)",
         "checking plugin sfse-stillfront (1).dll",
         "plugin sfse-stillfront (1).dll (00000001 stillfront 00000001)",
         "won't load on this runtime", std::string(kChecking),
         plugin("loaded correctly (handle 2)"), "init complete"});
    EXPECT_EQ(log.plugin_lines, (std::vector<std::size_t>{4, 5, 6, 7, 8}));
    ASSERT_EQ(log.entries.size(), 2U);
    EXPECT_EQ(log.entries[0].result, "won't load on this runtime");
    EXPECT_EQ(log.entries[1].says, Says::loaded);
    // Another plugin's "checking plugin" line is not the plugin's.
    EXPECT_EQ(read({"checking plugin other.dll", plugin("loaded correctly")}).plugin_lines,
              (std::vector<std::size_t>{1}));
}

TEST(ReadingTheLastStart, TheExtendersFirstLine) {
    const auto start = [](std::string line) { return read({std::move(line)}).start; };
    const auto first = start(
        "sfse runtime: initialize (version = 0.2.17 01070170 01DA3B6C9A0E2F10, os = 6.2 (9200))");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->extender, "0.2.17");
    EXPECT_EQ(first->game, (REL::Version{1, 7, 23, 0}));
    const auto update = start("SFSE runtime: initialize (version = 0.3.1 010B0241)");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->extender, "0.3.1");
    EXPECT_EQ(update->game, (REL::Version{1, 11, 36, 1}));
    EXPECT_FALSE(start("sfse runtime: initialize (version = 0.2.17 0107017)"));
    EXPECT_FALSE(start("sfse runtime: initialize (version = 0.2.17 0107017G ...)"));
    EXPECT_FALSE(start("sfse runtime: initialize (version = beta 01070170 ...)"));
    EXPECT_FALSE(start("runtime initialize version = 0.2.17 01070170"));
}

TEST(ReadingTheLastStart, TheVersionsTheLogsName) {
    using V = REL::Version;
    // The extender's: the deciding entry's record, on its line or with the
    // result after it, and the game's of its first line.
    const check::NamedVersions named = check::NamedIn(
        read({"sfse runtime: initialize (version = 0.2.17 01070170 01DA3B6C9A0E2F10)",
              std::string(kChecking),
              "plugin sfse-stillfront.dll (00000001 stillfront 00040010) won't load on this "
              "runtime"}));
    EXPECT_EQ(named.plugin, (V{0, 4, 1, 0}));
    EXPECT_EQ(named.game, (V{1, 7, 23, 0}));
    EXPECT_EQ(check::NamedIn(read({std::string(kChecking),
                                   "plugin sfse-stillfront.dll (00000001 stillfront 00030020)",
                                   "version mismatch"}))
                  .plugin,
              (V{0, 3, 2, 0}));
    // No record read, or a line that names none: no version, nor a game's.
    const check::NamedVersions none = check::NamedIn(
        read({"plugin sfse-stillfront.dll (00000000  00000000) no version data 0 (handle 0)"}));
    EXPECT_FALSE(none.plugin);
    EXPECT_FALSE(none.game);
    EXPECT_FALSE(
        check::NamedIn(read({"couldn't load plugin sfse-stillfront.dll (Last Error: 193)"}))
            .plugin);

    // The plugin's own: its start-up line and the detailed log's game line.
    const auto plugin_log = [](const Log& lines) {
        return check::ReadPluginLog(lines, "stillfront");
    };
    const check::NamedVersions detailed =
        plugin_log({"[21:04:11.262] [ 1 ] [I] stillfront v0.3.2.0\r",
                    "[21:04:11.263] [ 1 ] [I] game 1.11.36.0 on Steam, address library "
                    "C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\versionlib-1-11-36-0.bin"});
    EXPECT_EQ(detailed.plugin, (V{0, 3, 2, 0}));
    EXPECT_EQ(detailed.game, (V{1, 11, 36, 0}));
    // Lines of another shape name nothing.
    for (const std::string line :
         {"[12:00:00.000] [ 1 ] [I] stillfront v0.3.2.0 under Proton",
          "[12:00:00.000] [ 1 ] [I] stillfront v0.3.2",
          "[12:00:00.000] [ 1 ] [I] stillfront v0.03.2.0",
          "[12:00:00.000] [ 1 ] [I] lightfront v0.3.2.0",
          "[12:00:00.000] [ 1 ] [E] stillfront v0.3.2.0", "stillfront v0.3.2.0",
          "[12:00:00.000] [ 1 ] [I] stillfront v0.3.2.99999",
          "[12:00:00.000] [ 1 ] [I] game settings: not created yet, nothing changed"}) {
        const Row row(std::source_location::current(), line);
        const check::NamedVersions read_line = plugin_log({line});
        EXPECT_FALSE(read_line.plugin);
        EXPECT_FALSE(read_line.game);
    }
}

// Whether a log written at `log` that names `named` stands once a file it
// judged is `now` and was written `written` after it.
void expect_changed(std::string_view name, const check::NamedVersions& named, check::Judged judged,
                    std::optional<REL::Version> now, std::chrono::seconds written, bool changed,
                    std::source_location where = std::source_location::current()) {
    const Row row(where, name);
    const auto log = std::filesystem::file_time_type::clock::now();
    const std::vector<check::DecidingFile> files{{"file", log + written, judged, now}};
    EXPECT_EQ(check::ChangedSince(log, named, files) != nullptr, changed);
}

TEST(ReadingTheLastStart, ALogStandsUntilWhatItJudgedChangesInContent) {
    using namespace std::chrono_literals;
    using check::Judged;
    constexpr REL::Version v040{0, 4, 0, 0};
    constexpr REL::Version v041{0, 4, 1, 0};
    constexpr REL::Version game{1, 7, 23, 0};
    // A version the log names against the file's now, whatever its times.
    expect_changed("the same DLL copied again", {v040, {}}, Judged::plugin_dll, v040, 1h, false);
    expect_changed("an update with an old write time", {v040, {}}, Judged::plugin_dll, v041, -1h,
                   true);
    expect_changed("the same game", {{}, game}, Judged::game, game, 1h, false);
    expect_changed("an updated game", {{}, game}, Judged::game, REL::Version{1, 11, 36, 0}, -1h,
                   true);
    expect_changed("a build past the extender's 4 bits", {{}, game}, Judged::game,
                   REL::Version{1, 7, 23, 16}, 1h, false);
    expect_changed("the plugin's version is not the game's", {v040, {}}, Judged::game, game, -1s,
                   false);
    // Else the write time: a DLL with no version now, no version named, a
    // file whose version no log names.
    expect_changed("a DLL that names no version now", {v040, {}}, Judged::plugin_dll, {}, 1s, true);
    expect_changed("a DLL not written since", {v040, {}}, Judged::plugin_dll, {}, -1s, false);
    expect_changed("no version named, written later", {}, Judged::plugin_dll, v040, 1s, true);
    expect_changed("no version named, written before", {}, Judged::plugin_dll, v040, -1s, false);
    expect_changed("no version named, written in the same instant", {}, Judged::plugin_dll, v040,
                   0s, false);
    expect_changed("a configuration file written later", {v040, game}, Judged::other, {}, 1s, true);
    expect_changed("a configuration file written before", {v040, game}, Judged::other, {}, -1s,
                   false);

    const auto log = std::filesystem::file_time_type::clock::now();
    // The first of the files that changed is the one named.
    const std::vector<check::DecidingFile> files{{"dll", log + 1h, Judged::plugin_dll, v040},
                                                 {"library", log - 1h},
                                                 {"custom", log + 1s},
                                                 {"exe", log + 2h, Judged::game, game}};
    const check::DecidingFile* changed = check::ChangedSince(log, {v040, game}, files);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->shown, "custom");
}

} // namespace
