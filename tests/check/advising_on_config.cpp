// The advice on a player's configuration: keys the plugin does not read and
// the key most likely meant, values that are not booleans, custom values that
// hide the default file's, and parse errors on one line.

#include "ConfigAdvice.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kDefault = "data/sfse/plugins/sfse-stillfront.toml";
constexpr std::string_view kCustom = "data/sfse/plugins/sfse-stillfront_custom.toml";

void expect_advice(std::string_view default_text, std::string_view custom_text,
                   const std::vector<ConfigWarning>& expected,
                   std::source_location where = std::source_location::current()) {
    const Row row(where);
    Config& config = Config::GetSingleton();
    config.LoadFromText(default_text, custom_text);
    EXPECT_EQ(AdviseOnConfig(config), expected);
}

TEST(AdvisingOnConfig, KeysThePluginDoesNotReadNameTheKeyMeant) {
    expect_advice("[mainmenu.ui]\nDelay = true\n", "",
                  {{kDefault, 1,
                    "mainmenu is not read: keys compare letter case too; did you mean MainMenu?"}});
    expect_advice(
        "[MainMenu.UI]\nDealy = true\nIntr = true\ndelay = true\nColour = true\nDelsy = true\n", "",
        {{kDefault, 2, "MainMenu.UI.Dealy is not read: did you mean MainMenu.UI.Delay?"},
         {kDefault, 3, "MainMenu.UI.Intr is not read: did you mean MainMenu.UI.Intro?"},
         {kDefault, 4,
          "MainMenu.UI.delay is not read: keys compare letter case too; did you mean "
          "MainMenu.UI.Delay?"},
         {kDefault, 5, "MainMenu.UI.Colour is not read: the plugin has no such key"},
         {kDefault, 6, "MainMenu.UI.Delsy is not read: did you mean MainMenu.UI.Delay?"}});
    expect_advice("", "[Lg]\nDetailed = true\n[Other]\nKey = 1\n[MainMenu]\nUI = true\n",
                  {{kCustom, 1, "Lg is not read: did you mean Log?"},
                   {kCustom, 4, "Other.Key is not read: the plugin has no such key"},
                   {kCustom, 6, "MainMenu.UI is not a table: no key under it is read"}});
    // Every key outside the known tables is named, with ours where its last name is one of ours.
    expect_advice(
        "Intro = true\n[UI]\nMotd = false\nColour = 1\n[Mods.MainMenu.UI]\nDelay = true\n[Empty]\n",
        "",
        {{kDefault, 1, "Intro is not read: did you mean MainMenu.UI.Intro?"},
         {kDefault, 3, "UI.Motd is not read: did you mean MainMenu.UI.Motd?"},
         {kDefault, 4, "UI.Colour is not read: the plugin has no such key"},
         {kDefault, 6, "Mods.MainMenu.UI.Delay is not read: did you mean MainMenu.UI.Delay?"},
         {kDefault, 7, "Empty is not read: the plugin has no such key"}});
    // Valid configurations give nothing.
    expect_advice(
        "[MainMenu]\nEnable = true\n[MainMenu.UI]\nDelay = false\n[Log]\nDetailed = true\n",
        "[MainMenu.UI]\nMotd = true\n", {});
}

TEST(AdvisingOnConfig, ValuesThatAreNotBooleansSayWhatTheyCountAs) {
    expect_advice(
        "[MainMenu]\nEnable = 0\n[MainMenu.UI]\nMotd = \"true\"\n", "",
        {{kDefault, 2, "MainMenu.Enable = 0 is not a boolean (true or false): it counts as true"},
         {kDefault, 4,
          "MainMenu.UI.Motd = 'true' is not a boolean (true or false): it counts as false"}});
    // A custom value hides the default file's, boolean or not.
    expect_advice(
        "[MainMenu.UI]\nDelay = true\n", "[MainMenu.UI]\nDelay = 1\n",
        {{kCustom, 2, "MainMenu.UI.Delay = 1 is not a boolean (true or false): it counts as false"},
         {kCustom, 2,
          "MainMenu.UI.Delay = 1 hides MainMenu.UI.Delay = true in "
          "data/sfse/plugins/sfse-stillfront.toml"}});
    // A hidden default value does not count, so it is not worth a word.
    expect_advice("[MainMenu.UI]\nDelay = 1\n", "[MainMenu.UI]\nDelay = true\n", {});
    // A default file that does not parse has no value to hide.
    expect_advice("[MainMenu.UI]\nDelay = tru\n", "[MainMenu.UI]\nDelay = 1\n",
                  {{kCustom, 2,
                    "MainMenu.UI.Delay = 1 is not a boolean (true or false): it counts as false"}});
    // A text holding a line break stays on its one line (TOML writes it as a
    // multi-line literal string).
    expect_advice("[MainMenu.UI]\nIntro = \"no\\nway\"\n", "",
                  {{kDefault, 2,
                    "MainMenu.UI.Intro = '''no\\nway''' is not a boolean (true or false): it "
                    "counts as false"}});
    // So do the default file's value that a custom value hides, and a quoted key.
    expect_advice(
        "[MainMenu.UI]\nDelay = \"no\\nway\"\n", "[MainMenu.UI]\nDelay = 1\n\"De\\nlay\" = true\n",
        {{kCustom, 2, "MainMenu.UI.Delay = 1 is not a boolean (true or false): it counts as false"},
         {kCustom, 2,
          "MainMenu.UI.Delay = 1 hides MainMenu.UI.Delay = '''no\\nway''' in "
          "data/sfse/plugins/sfse-stillfront.toml"},
         {kCustom, 3, "MainMenu.UI.De\\nlay is not read: did you mean MainMenu.UI.Delay?"}});
}

TEST(AdvisingOnConfig, FilesThatDoNotParseGiveTheirErrorOnOneLine) {
    Config& config = Config::GetSingleton();
    config.LoadFromText("[MainMenu.UI]\nDealy = true\n", "[MainMenu.UI]\nIntro = tru\n");
    EXPECT_EQ(DescribeParseError(config.CustomResult().error()),
              "error at 2:12: Error while parsing boolean: expected 'true', saw 'tru\\n'");
    EXPECT_EQ(
        AdviseOnConfig(config),
        (std::vector<ConfigWarning>{
            {kDefault, 2, "MainMenu.UI.Dealy is not read: did you mean MainMenu.UI.Delay?"}}));
}

} // namespace
