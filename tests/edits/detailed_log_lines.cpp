// The detailed log's lines, word for word, and that nothing is written while
// the detailed log is off.

#include "CapturedLog.h"
#include "DetailedLog.h"
#include "GameStandIn.h"
#include "MainMenuMovie.h"
#include "Row.h"
#include "SettingList.h"
#include "StartupSettings.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <vector>

namespace {

// One row: a key, the text it is looked up in, and the line expected for it. The source is stated
// by the row, not found by loading files, so any key can be paired with either file. `where`
// defaults to the place where the row is written, which lets a failure point at the row and not at
// the loop.
struct KeyCase {
    FlagKey key;
    std::string_view document; // the file the key is looked up in
    ConfigSource source;
    std::string_view line;
    std::source_location where = std::source_location::current();
};

TEST(DetailedLogLines, KeySaysItsValueFileAndEffect) {
    // The rows cover a boolean, a value of another kind and a key that is not set. The last two
    // fall back to the key's own default, which differs: Enable = 0 counts as true and leaves the
    // plugin on, while Motd = "true", a string, counts as false.
    const KeyCase cases[] = {
        {Keys::Delay, "[MainMenu.UI]\nDelay = false", ConfigSource::default_file,
         "MainMenu.UI.Delay = false (from data/sfse/plugins/sfse-stillfront.toml): the skip delay "
         "is removed"},
        {Keys::Intro, "[MainMenu.UI]\nIntro = true", ConfigSource::custom_file,
         "MainMenu.UI.Intro = true (from data/sfse/plugins/sfse-stillfront_custom.toml): the intro "
         "is kept"},
        {Keys::Motd, "[MainMenu.UI]\nMotd = \"true\"", ConfigSource::custom_file,
         "MainMenu.UI.Motd = 'true' (from data/sfse/plugins/sfse-stillfront_custom.toml) is not "
         "true "
         "or false, so it counts as false: the message of the day is removed"},
        {Keys::Enable, "[MainMenu]\nEnable = 0", ConfigSource::default_file,
         "MainMenu.Enable = 0 (from data/sfse/plugins/sfse-stillfront.toml) is not true or false, "
         "so it "
         "counts as true: the plugin is on"},
        {Keys::Enable, "[MainMenu]\nEnable = false", ConfigSource::default_file,
         "MainMenu.Enable = false (from data/sfse/plugins/sfse-stillfront.toml): the plugin is "
         "off"},
        {Keys::BethLogo, "", ConfigSource::none,
         "MainMenu.UI.BethLogo is not set, so it counts as false: the Bethesda logo is removed"},
        {Keys::GameLogo, "[MainMenu.UI]\nGameLogo = [true]", ConfigSource::default_file,
         "MainMenu.UI.GameLogo = [ true ] (from data/sfse/plugins/sfse-stillfront.toml) is not "
         "true or "
         "false, so it counts as false: the game logo is removed"},
        {Keys::LogDetailed, "[Log]\nDetailed = true", ConfigSource::custom_file,
         "Log.Detailed = true (from data/sfse/plugins/sfse-stillfront_custom.toml): the detailed "
         "log is on"},
    };
    for (const KeyCase& c : cases) {
        const Row row(c.where);
        // The node passed to KeyLine is a view into this document, so the document has to live
        // until the line is built.
        const toml::parse_result document = toml::parse(c.document);
        // Taking the table of a failed parse is not allowed, so a bad row must stop here.
        ASSERT_TRUE(document);
        const toml::table& table = document.table();
        EXPECT_EQ(DetailedLog::KeyLine(c.key, {table.at_path(c.key.path), c.source}), c.line);
    }
}

TEST(DetailedLogLines, GameFilesAndMasterSwitch) {
    EXPECT_EQ(
        DetailedLog::GameLine(
            {"1.7.23.0", "Steam", R"(Z:\game\Data\SFSE\Plugins\versionlib-1-7-23-0.bin)"}),
        R"(game 1.7.23.0 on Steam, address library Z:\game\Data\SFSE\Plugins\versionlib-1-7-23-0.bin)");
    EXPECT_EQ(DetailedLog::ConfigFileLine("default", Config::default_path, ConfigFileState::read),
              "default config data/sfse/plugins/sfse-stillfront.toml: read");
    EXPECT_EQ(
        DetailedLog::ConfigFileLine("custom", Config::custom_path, ConfigFileState::not_present),
        "custom config data/sfse/plugins/sfse-stillfront_custom.toml: not present");
    // A failed file gets a longer line than an absent one, because keys written in it are ignored
    // and the reason stands in an earlier error line.
    EXPECT_EQ(DetailedLog::ConfigFileLine("custom", Config::custom_path, ConfigFileState::failed),
              "custom config data/sfse/plugins/sfse-stillfront_custom.toml: not read (see the "
              "error above): "
              "none of its keys count");

    const toml::parse_result document = toml::parse("[MainMenu]\nEnable = false");
    const toml::table& table = document.table();
    EXPECT_EQ(
        DetailedLog::PluginOffLine({table.at_path("MainMenu.Enable"), ConfigSource::custom_file}),
        "the plugin is off (MainMenu.Enable = false in "
        "data/sfse/plugins/sfse-stillfront_custom.toml): "
        "it changes nothing in the game, whatever the keys above say");
}

TEST(DetailedLogLines, EditsSayBeforeAndAfterOrWhatWasMissing) {
    using enum SettingEditResult::Outcome;
    // Builds a result from raw 64-bit words, as a setting stores them. `kind` decides how
    // SettingEditLine reads them: in the cases below 5 prints as a number, 1 as true or false and
    // 7 as quoted text.
    const auto edit = [](std::string_view name, SettingEditResult::Outcome outcome, int kind,
                         std::uint64_t before, std::uint64_t after) {
        SettingEditResult result{.setting = name, .outcome = outcome, .kind = kind};
        result.before.word = before;
        result.after.word = after;
        return SettingEditLine(result);
    };
    static const char intro[] = "BGS_Logo.bk2";
    static const char empty[] = "";
    // For a text setting the word is the address of the characters, so the arrays above must still
    // exist when the line is formatted.
    const auto text = [](const char* t) { return reinterpret_cast<std::uintptr_t>(t); };
    // The upper half of the word is filled with ones to show that it is ignored: the low 32 bits,
    // 0x07D0, are 2000.
    EXPECT_EQ(edit("uMainMenuDelayBeforeAllowSkip:General", changed, 5, 0xFFFF'FFFF'0000'07D0, 0),
              "uMainMenuDelayBeforeAllowSkip:General: 2000 -> 0");
    // Only a boolean's first byte counts.
    EXPECT_EQ(edit("bPreloadIntroSequence:General", changed, 1, 0x5E00'0001, 0x5E00'0000),
              "bPreloadIntroSequence:General: true -> false");
    EXPECT_EQ(edit("sIntroSequence:General", changed, 7, text(intro), text(empty)),
              R"(sIntroSequence:General: "BGS_Logo.bk2" -> "")");
    // A null text pointer reads "no text", which keeps it apart from an empty string, shown as a
    // pair of quotes.
    EXPECT_EQ(edit("sIntroSequence:General", changed, 7, 0, text(empty)),
              R"(sIntroSequence:General: no text -> "")");
    // With these outcomes no edit took place, so the line leaves out the before and after values,
    // even though the result carries zeros for both.
    EXPECT_EQ(edit("bEnableMessageOfTheDay:General", not_found, 1, 0, 0),
              "bEnableMessageOfTheDay:General: not found");
    EXPECT_EQ(edit("bEnableMessageOfTheDay:General", kept, 1, 0, 0),
              "bEnableMessageOfTheDay:General: left alone");

    EXPECT_EQ(LogoEditLine({"BethesdaLogo_mc", LogoEditResult::Outcome::moved}),
              "main menu: BethesdaLogo_mc moved out of view");
    EXPECT_EQ(LogoEditLine({"GameLogo_mc", LogoEditResult::Outcome::absent}),
              "main menu: GameLogo_mc absent");
    EXPECT_EQ(LogoEditLine({"GameLogo_mc", LogoEditResult::Outcome::kept}),
              "main menu: GameLogo_mc left alone");
}

// The callbacks over the stand-ins, with a capturing default logger.
class DetailedLogCallbacks : public testing::Test {
protected:
    // Assigning a fresh Game drops recorded calls, members and the collection pointer that an
    // earlier test may have left. The object itself stays in place, so addresses already resolved
    // to its fields remain valid.
    void SetUp() override { stand_in::game() = {}; }
    void TearDown() override {
        DetailedLog::TurnOn(false);
        stand_in::game().collection = nullptr;
    }
    std::vector<std::string> lines() { return log_.lines(); }

private:
    // As a member it is constructed before SetUp and destroyed after TearDown, so it captures
    // throughout the test.
    CapturedLog log_;
};

TEST_F(DetailedLogCallbacks, WriteOnlyWhileOn) {
    // Checks the starting state first: had the log been left on, the silence expected below would
    // prove nothing.
    EXPECT_FALSE(DetailedLog::On());
    // Holds one of the four settings that the edits look for, so a single run shows both a changed
    // setting and missing ones.
    SettingList settings{{"bEnableMessageOfTheDay:General", 1}};
    stand_in::game().collection = &settings.collection();
    // This run makes its edit without logging it: the setting goes from 1 to 0 here.
    ApplyStartupSettings();
    EXPECT_TRUE(lines().empty());

    DetailedLog::TurnOn();
    ApplyStartupSettings();
    // The last line says false -> false because the silent run had already cleared the setting; an
    // edit is reported as changed even when the value stays the same. The whole list is compared,
    // so an extra line, a missing one or another order fails.
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"info|uMainMenuDelayBeforeAllowSkip:General: not found",
                                        "info|bPreloadIntroSequence:General: not found",
                                        "info|sIntroSequence:General: not found",
                                        "info|bEnableMessageOfTheDay:General: false -> false"}));
}

} // namespace
