// Which address-library IDs a configuration has the plugin resolve, in the
// order it first needs them: the plugin checks them at load when it is to
// step aside rather than stop the game, and the check tool names the first
// one a library lacks.

#include "Elements.h"
#include "IdsUsed.h"
#include "Row.h"

#include <array>
#include <gtest/gtest.h>
#include <source_location>
#include <string_view>
#include <vector>

namespace {

struct IdsCase {
    std::string_view config;
    std::vector<std::uint64_t> ids;
    std::source_location where = std::source_location::current();
};

TEST(IdsAConfigurationUses, SettingsAlwaysAndTheUiFunctionsForAMemberToMove) {
    const IdsCase cases[] = {
        {"", {885862, 57291, 1867815, 57289}},
        {"[MainMenu]\nEnable = false\n", {}},
        // The host's message reads the settings before any key.
        {"[MainMenu.UI]\nDelay = true\nIntro = true\nMotd = true\nBethLogo = true\nGameLogo = "
         "true\n",
         {885862}},
        {"[MainMenu.UI]\nBethLogo = true\n", {885862, 57291, 1867815, 57289}},
        {"[MainMenu.UI]\nGameLogo = true\n", {885862, 57291, 1867815, 57289}},
        {"[MainMenu.UI]\nDelay = false\nBethLogo = true\nGameLogo = true\n", {885862}},
        {"[MainMenu.UI]\nBethLogo = 1\nGameLogo = true\n", {885862, 57291, 1867815, 57289}},
    };
    Config& config = Config::GetSingleton();
    for (const IdsCase& c : cases) {
        const Row row(c.where);
        config.LoadFromText(c.config, "");
        EXPECT_EQ(IdsUsed(config), c.ids);
    }
}

// GameId::All is written out; the order of first use is IdsUsed's rule.
TEST(IdsAConfigurationUses, EveryIdOnceInTheOrderOfFirstUse) {
    Config& config = Config::GetSingleton();
    config.LoadFromText("", "");
    EXPECT_EQ(IdsUsed(config), std::vector<std::uint64_t>(GameId::All.begin(), GameId::All.end()));
}

// A menu member's row before a setting's, and a kind at the host's message
// that shares an ID with a menu member: the moments decide, not the rows.
constexpr std::array kSharedIds{GameId::UiReleaseValue, GameId::SettingCollectionGlobal};
constexpr Kind kEarlyKind{"early", Moment::host_message, kSharedIds, true};
constexpr std::array kRowsOutOfOrder{
    Element{Keys::BethLogo, &Kinds::MenuMember, {}, "BethesdaLogo_mc"},
    Element{Keys::Delay, &kEarlyKind, {}, {}},
    Element{Keys::Motd, &Kinds::Setting, {}, {}},
};

TEST(IdsAConfigurationUses, FirstUseFollowsTheMomentsNotTheRowsOrder) {
    Config& config = Config::GetSingleton();
    config.LoadFromText("", "");
    EXPECT_EQ(IdsUsed(config, kRowsOutOfOrder),
              (std::vector<std::uint64_t>{57289, 885862, 57291, 1867815}));
}

} // namespace
