// The game's INI files read for the start-up settings, and which element an
// INI line already removes.

#include "Fix.h"
#include "GameIni.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace {

using check::IniSetting;

// The winning value of [General] `key` in one INI text, or nothing.
std::optional<std::string> general(std::string_view text, std::string_view key) {
    const std::vector<check::IniEntry> entries = check::ParseIni(text);
    const check::IniEntry* entry = check::FindIniEntry(entries, "General", key);
    return entry ? std::optional<std::string>(entry->value) : std::nullopt;
}

void expect_value(std::string_view text, std::string_view key, std::optional<std::string> expected,
                  std::source_location where = std::source_location::current()) {
    const Row row(where, "text ", text);
    EXPECT_EQ(general(text, key), expected);
}

TEST(ReadingGameIni, ReadsLinesAsTheGameDoes) {
    expect_value("[General]\nsIntroSequence=a.bk2\n", "sIntroSequence", "a.bk2");
    expect_value("[General]\r\nsIntroSequence=a.bk2\r\n", "sIntroSequence", "a.bk2");
    expect_value("[General]\nsIntroSequence=a.bk2", "sIntroSequence", "a.bk2");
    expect_value("\xEF\xBB\xBF[General]\nbEnableMessageOfTheDay=0\n", "bEnableMessageOfTheDay",
                 "0");
    expect_value("  [ General ]  \n\t uMainMenuDelayBeforeAllowSkip \t=\t 0 \t\n",
                 "uMainMenuDelayBeforeAllowSkip", "0");
    expect_value("[General]\nsIntroSequence=\n", "sIntroSequence", "");
    expect_value("[General]\nsIntroSequence=   \n", "sIntroSequence", "");
    expect_value("[General]\nsIntroSequence=a=b\n", "sIntroSequence", "a=b");
    expect_value("[General] ; the game's\nsIntroSequence=\n[General2]\nsIntroSequence=x\n",
                 "sIntroSequence", "");
    // A trailing comment and quotes belong to the value.
    expect_value("[General]\nsIntroSequence= ; none\n", "sIntroSequence", "; none");
    expect_value("[General]\nsIntroSequence=\"\"\n", "sIntroSequence", "\"\"");
}

TEST(ReadingGameIni, NamesCompareIgnoringCaseAndTheLastWins) {
    expect_value("[general]\nSINTROSEQUENCE=x\n", "sIntroSequence", "x");
    expect_value("[General]\nsIntroSequence=a\nsintrosequence=b\n", "sIntroSequence", "b");
    expect_value("[General]\nsIntroSequence=a\n[Display]\n[GENERAL]\nsIntroSequence=c\n",
                 "sIntroSequence", "c");
}

TEST(ReadingGameIni, WhatIsNotASettingOfGeneralDoesNotCount) {
    expect_value("sIntroSequence=\n", "sIntroSequence", std::nullopt);
    expect_value("[Display]\nsIntroSequence=\n", "sIntroSequence", std::nullopt);
    expect_value("[General]\n;sIntroSequence=\n#sIntroSequence=\n  ; sIntroSequence=\n",
                 "sIntroSequence", std::nullopt);
    expect_value("[General]\nsIntroSequence\n=x\n", "sIntroSequence", std::nullopt);
    expect_value("[General]\nsIntroSequenceX=\nXsIntroSequence=\n", "sIntroSequence", std::nullopt);
    // UTF-16 reads as no settings at all (the encoding check tells the player).
    expect_value(std::string("\xFF\xFE[\0G\0]\0", 8), "sIntroSequence", std::nullopt);
}

TEST(ReadingGameIni, EntriesKeepTheirLineNumbers) {
    const std::vector<check::IniEntry> entries =
        check::ParseIni("; top\r\n[General]\r\n\r\nbFoo = 1\r\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].section, "General");
    EXPECT_EQ(entries[0].key, "bFoo");
    EXPECT_EQ(entries[0].value, "1");
    EXPECT_EQ(entries[0].line, 4u);
}

// The three files, in the game's order, as the check tool names them.
std::vector<check::IniFile> files(std::string_view game, std::string_view prefs,
                                  std::string_view custom) {
    return {{"Starfield.ini", std::string(game)},
            {"StarfieldPrefs.ini", std::string(prefs)},
            {"StarfieldCustom.ini", std::string(custom)}};
}

// The winning line as "file:line value".
std::string shown(const std::optional<check::IniLine>& line) {
    return line ? line->file + ":" + std::to_string(line->line) + " " + line->value : "none";
}

TEST(ReadingGameIni, AcrossFilesTheCustomFileWins) {
    const check::GameIniSettings settings = check::ReadGameIni(
        files("[General]\nsIntroSequence=BGS.bk2\nbEnableMessageOfTheDay=1\n",
              "[General]\nbEnableMessageOfTheDay=0\n[Display]\nsIntroSequence=\n",
              "[General]\n\nsIntroSequence=\n"));
    EXPECT_EQ(shown(settings[IniSetting::intro_sequence]), "StarfieldCustom.ini:3 ");
    EXPECT_EQ(shown(settings[IniSetting::message_of_the_day]), "StarfieldPrefs.ini:2 0");
    EXPECT_EQ(shown(settings[IniSetting::main_menu_delay]), "none");
    EXPECT_EQ(shown(settings[IniSetting::preload_intro]), "none");

    // A file that is left out takes no part; so does one that sets nothing.
    const std::vector<check::IniFile> two{
        {"Starfield.ini", "[General]\nbPreloadIntroSequence=1\n"},
        {"StarfieldCustom.ini", "[Display]\nbPreloadIntroSequence=0\n"}};
    EXPECT_EQ(shown(check::ReadGameIni(two)[IniSetting::preload_intro]), "Starfield.ini:2 1");
}

// Which line of the custom file removes `element`, given the custom file's
// [General] lines, or "none".
std::string removal(std::string_view general_lines, const FlagKey& element) {
    const check::GameIniSettings settings = check::ReadGameIni(
        files("[General]\nsIntroSequence=BGS.bk2\nuMainMenuDelayBeforeAllowSkip=5000\n", "",
              "[General]\n" + std::string(general_lines)));
    return shown(check::IniRemoval(settings, element));
}

void expect_removal(std::string_view general_lines, const FlagKey& element,
                    std::string_view expected,
                    std::source_location where = std::source_location::current()) {
    const Row row(where, "lines ", general_lines, " element ", element.path);
    EXPECT_EQ(removal(general_lines, element), expected);
}

TEST(ReadingGameIni, TheLinesThatRemoveAnElement) {
    expect_removal("uMainMenuDelayBeforeAllowSkip=0\n", Keys::Delay, "StarfieldCustom.ini:2 0");
    expect_removal("uMainMenuDelayBeforeAllowSkip=1\n", Keys::Delay, "none");
    expect_removal("", Keys::Delay, "none"); // Starfield.ini's 5000 wins
    expect_removal("sIntroSequence=\n", Keys::Intro, "StarfieldCustom.ini:2 ");
    expect_removal("sIntroSequence=x\nbPreloadIntroSequence=0\n", Keys::Intro, "none");
    expect_removal("bPreloadIntroSequence=0\n", Keys::Intro, "none");
    expect_removal("sIntroSequence= ; off\n", Keys::Intro, "none");
    expect_removal("bEnableMessageOfTheDay=0\n", Keys::Motd, "StarfieldCustom.ini:2 0");
    expect_removal("bEnableMessageOfTheDay=1\n", Keys::Motd, "none");
    // Only "0" is claimed as zero.
    expect_removal("bEnableMessageOfTheDay=false\n", Keys::Motd, "none");
    expect_removal("uMainMenuDelayBeforeAllowSkip=00\n", Keys::Delay, "none");
    // No INI setting governs the logos; a removal is never another element's.
    expect_removal("sIntroSequence=\nbEnableMessageOfTheDay=0\nuMainMenuDelayBeforeAllowSkip=0\n",
                   Keys::BethLogo, "none");
    expect_removal("sIntroSequence=\n", Keys::Motd, "none");
}

// The fixes for each element in `elements`, in that order, over the three files.
std::vector<std::string> fixes(const std::vector<check::IniFile>& ini,
                               std::initializer_list<FlagKey> elements) {
    const check::GameIniSettings settings = check::ReadGameIni(ini);
    check::IniDeletions deletions;
    std::vector<std::string> out;
    for (const FlagKey& element : elements) {
        const std::vector<check::IniLine> lines = check::IniLinesToDelete(settings, element);
        if (!lines.empty()) {
            out.push_back(check::Words({{{.action = check::FixAction::delete_ini_lines,
                                          .name = std::string(element.subject),
                                          .lines = deletions.numbered(lines)}}}));
        }
    }
    return out;
}

TEST(ReadingGameIni, FixesDoneInTheirOrderDeleteOnlyTheLinesTheyName) {
    // Two lines of one file: the second moves up once the first is gone.
    EXPECT_EQ(fixes(files("", "", "[General]\nbEnableMessageOfTheDay=0\n sIntroSequence= \n"),
                    {Keys::Intro, Keys::Motd}),
              (std::vector<std::string>{"to keep the intro, delete the line \"sIntroSequence=\" "
                                        "(line 3) of StarfieldCustom.ini",
                                        "to keep the message of the day, delete the line "
                                        "\"bEnableMessageOfTheDay=0\" (line 2) of "
                                        "StarfieldCustom.ini"}));
    EXPECT_EQ(fixes(files("", "", "[General]\nbEnableMessageOfTheDay=0\nsIntroSequence=\n"),
                    {Keys::Motd, Keys::Intro}),
              (std::vector<std::string>{"to keep the message of the day, delete the line "
                                        "\"bEnableMessageOfTheDay=0\" (line 2) of "
                                        "StarfieldCustom.ini",
                                        "to keep the intro, delete the line \"sIntroSequence=\" "
                                        "(line 2) of StarfieldCustom.ini"}));
    // Every line that would win once the last is gone, in every file; a line
    // that keeps the element stays, and so do the other files' numbers.
    EXPECT_EQ(
        fixes(files("[General]\nsIntroSequence=\n", "[General]\nsIntroSequence=BGS.bk2\n",
                    "[General]\nSINTROSEQUENCE=\nbEnableMessageOfTheDay=0\nsIntroSequence=\n"),
              {Keys::Intro, Keys::Motd}),
        (std::vector<std::string>{"to keep the intro, delete the line \"sIntroSequence=\" (line 2) "
                                  "of Starfield.ini and the line "
                                  "\"SINTROSEQUENCE=\" (line 2) of StarfieldCustom.ini and the "
                                  "line \"sIntroSequence=\" (line 3) of "
                                  "StarfieldCustom.ini",
                                  "to keep the message of the day, delete the line "
                                  "\"bEnableMessageOfTheDay=0\" (line 2) of "
                                  "StarfieldCustom.ini"}));
    // A removal that a later line undoes needs no fix.
    EXPECT_EQ(
        fixes(files("[General]\nsIntroSequence=\n", "", "[General]\nsIntroSequence=BGS.bk2\n"),
              {Keys::Intro}),
        std::vector<std::string>{});
}

} // namespace
