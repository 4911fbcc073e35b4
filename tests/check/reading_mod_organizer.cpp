// Mod Organizer 2's files read from their text: an instance's
// ModOrganizer.ini, a profile's modlist.txt and settings.ini.

#include "ModOrganizer.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <vector>

namespace {

using check::ModListEntry;
using State = check::ModListEntry::State;

// An instance's file as Mod Organizer 2 writes it.
constexpr std::string_view instance_ini = R"([General]
gameName=Starfield
selected_profile=@ByteArray(Modded)
gamePath=@ByteArray(C:\\Program Files (x86)\\Steam\\steamapps\\common\\Starfield)
version=2.5.2

[Settings]
base_directory=D:/MO2 Starfield
mod_directory=%BASE_DIR%/my mods
)";

TEST(ReadingModOrganizerIni, ReadsTheGameTheProfileAndTheBaseDirectory) {
    const check::ModOrganizerIni ini = check::ParseModOrganizerIni(instance_ini);
    ASSERT_FALSE(ini.error) << *ini.error;
    EXPECT_EQ(ini.game_name, "Starfield");
    EXPECT_EQ(ini.game_path, R"(C:\Program Files (x86)\Steam\steamapps\common\Starfield)");
    EXPECT_EQ(ini.selected_profile, "Modded");
    EXPECT_EQ(ini.base_directory, "D:/MO2 Starfield");
    EXPECT_EQ(ini.mod_directory, "%BASE_DIR%/my mods");
    EXPECT_EQ(ini.profiles_directory, "");
}

struct IniCase {
    std::string_view text;
    std::string_view game_path;
    std::string_view profile;
    std::string_view error; // "" for none
};

void expect_ini(const IniCase& c, std::source_location where = std::source_location::current()) {
    const Row row(where, "text ", c.text);
    const check::ModOrganizerIni ini = check::ParseModOrganizerIni(c.text);
    EXPECT_EQ(ini.error.value_or(""), c.error);
    if (c.error.empty()) {
        EXPECT_EQ(ini.game_path, c.game_path);
        EXPECT_EQ(ini.selected_profile, c.profile);
    }
}

TEST(ReadingModOrganizerIni, UndoesQtsEscapesAndSaysWhatIsWrong) {
    // No profile selected: Mod Organizer 2's own default; a plain value; quotes
    // around a value; CRLF; a byte written as \x (UTF-8 of "é").
    expect_ini({"[General]\ngamePath=D:/Games/Starfield\n", "D:/Games/Starfield", "Default", ""});
    expect_ini({"[General]\r\ngamePath=\"@ByteArray(E:\\\\Starfield)\"\r\nselected_profile=@"
                "ByteArray(My \\\"Best\\\")\r\n",
                "E:\\Starfield", "My \"Best\"", ""});
    expect_ini({"[general]\nGAMEPATH=@ByteArray(C:\\\\Caf\\xc3\\xa9)\n", "C:\\Caf\xc3\xa9",
                "Default", ""});
    // Text (not a byte array) has a UTF-16 unit after \x: "é" and "€".
    expect_ini({"[General]\ngamePath=D:/Caf\\xe9\nselected_profile=\\x20ac\n", "D:/Caf\xc3\xa9",
                "\xe2\x82\xac", ""});
    // A character past the BMP is a surrogate pair, two \x: one character
    // (the rocket U+1F680), however its hex digits are spelt.
    expect_ini({"[General]\ngamePath=C:/Games\nselected_profile=Space \\xd83d\\xde80\n", "C:/Games",
                "Space \xf0\x9f\x9a\x80", ""});
    expect_ini({"[General]\ngamePath=C:/Games\nselected_profile=\\xD83D\\xDE80x\n", "C:/Games",
                "\xf0\x9f\x9a\x80x", ""});
    // Half a pair is no character: an error that says so, never bytes that are not UTF-8.
    expect_ini({"[General]\ngamePath=C:/Games\nselected_profile=a\\xd83d\n", "", "",
                "line 3: selected_profile: \\xd83d: half of a character (a lone UTF-16 surrogate), "
                "no character"});
    expect_ini({"[General]\ngamePath=C:/Games\nselected_profile=\\xd83d\\x41\n", "", "",
                "line 3: selected_profile: \\xd83d: half of a character (a lone UTF-16 surrogate), "
                "no character"});
    expect_ini({"[General]\ngamePath=C:/Games\nselected_profile=\\xd83dx\n", "", "",
                "line 3: selected_profile: \\xd83d: half of a character (a lone UTF-16 surrogate), "
                "no character"});
    expect_ini({"[General]\ngamePath=C:/Games\nselected_profile=\\xde80\\xd83d\n", "", "",
                "line 3: selected_profile: \\xde80: half of a character (a lone UTF-16 surrogate), "
                "no character"});
    // In a byte array \x is a byte, whatever follows.
    expect_ini({"[General]\ngamePath=@ByteArray(C:\\\\\\xf0\\x9f\\x9a\\x80)\n",
                "C:\\\xf0\x9f\x9a\x80", "Default", ""});
    // gamePath outside [General] is not the instance's game.
    expect_ini({"[Settings]\ngamePath=C:\\\\Starfield\n", "", "",
                "no gamePath in [General]: not an instance's ModOrganizer.ini"});
    expect_ini({"", "", "", "no gamePath in [General]: not an instance's ModOrganizer.ini"});
    expect_ini(
        {"\xFF\xFE[\0G\0", "", "", "no gamePath in [General]: not an instance's ModOrganizer.ini"});
    expect_ini({"[General]\ngamePath=@ByteArray(C:\\\\Starfield\n", "", "",
                "line 2: gamePath: a @ByteArray( that does not close"});
    expect_ini({"[General]\ngamePath=C:\\\\Starfield\nselected_profile=@ByteArray(x\\x)\n", "", "",
                "line 3: selected_profile: a \\x without hex digits"});
    // A byte array's bytes that are not UTF-8 (a "é" in Latin-1) name no file on Windows.
    expect_ini({"[General]\ngamePath=@ByteArray(C:\\\\Caf\\xe9)\n", "", "",
                "line 2: gamePath: not UTF-8 text"});
}

// A profile's list as Mod Organizer 2 writes it: the first line the highest
// priority, a separator, a disabled mod, the game's own DLC unmanaged.
constexpr std::string_view modlist = "# This file was automatically generated by Mod Organizer.\r\n"
                                     "+stillfront 0.3.2\r\n"
                                     "-Address Library (old)\r\n"
                                     "+UI_separator\r\n"
                                     "+Address Library\r\n"
                                     "*DLC: ShatteredSpace\r\n";

TEST(ReadingModList, ListsTheModsHighestFirstWithTheirState) {
    const check::ModList list = check::ParseModList(modlist);
    ASSERT_FALSE(list.error) << *list.error;
    EXPECT_EQ(list.entries,
              (std::vector<ModListEntry>{{"stillfront 0.3.2", State::enabled, false},
                                         {"Address Library (old)", State::disabled, false},
                                         {"UI_separator", State::enabled, true},
                                         {"Address Library", State::enabled, false},
                                         {"DLC: ShatteredSpace", State::unmanaged, false}}));
}

void expect_list_error(std::string_view text, std::string_view error,
                       std::source_location where = std::source_location::current()) {
    const Row row(where, "text ", text);
    const check::ModList list = check::ParseModList(text);
    EXPECT_EQ(list.error.value_or(""), error);
    EXPECT_TRUE(list.entries.empty());
}

TEST(ReadingModList, ALineThatIsNoModsIsAnError) {
    expect_list_error("# comment\nstillfront\n",
                      "line 2: starts with neither +, - nor *: not a mod's line");
    expect_list_error("+a\n+\n", "line 2: a mod's line without a name");
    expect_list_error("+a\n-Caf\xe9\n", "line 2: the mod's name is not UTF-8 text");
    expect_list_error("\xFF\xFE#\0 \0", "line 1: starts with neither +, - nor *: not a mod's line");
    // Blank lines, a byte order mark and no line end at the last line are no errors.
    EXPECT_EQ(
        check::ParseModList("\xEF\xBB\xBF+a\n\n-b").entries,
        (std::vector<ModListEntry>{{"a", State::enabled, false}, {"b", State::disabled, false}}));
    EXPECT_TRUE(check::ParseModList("").entries.empty());
}

TEST(ReadingProfileSettings, LocalSettingsOnlyWhenTrue) {
    EXPECT_TRUE(check::HasLocalSettings("[General]\r\nLocalSaves=false\r\nLocalSettings=true\r\n"));
    EXPECT_FALSE(check::HasLocalSettings("[General]\nLocalSettings=false\n"));
    EXPECT_FALSE(check::HasLocalSettings("[Other]\nLocalSettings=true\n"));
    EXPECT_FALSE(check::HasLocalSettings(""));
}

} // namespace
