// Which address-library IDs a configuration has the plugin resolve, in the
// order it first needs them: the plugin checks them at load when it is to
// step aside rather than stop the game, and the check tool names the first
// one a library lacks.

#include "Elements.h"
#include "GameElements.h"
#include "IdsUsed.h"
#include "Row.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct IdsCase {
    std::string config;
    std::vector<std::uint64_t> ids;
    std::source_location where = std::source_location::current();
};

// Every element's key set to true (kept), but `removed`'s to false.
std::string keeping_all_but(std::string_view removed = {}) {
    std::string text;
    for (const FlagKey& key : Keys::Elements) {
        text += std::string(key.path) + (key.path == removed ? " = false\n" : " = true\n");
    }
    return text;
}

// Each ID by its name: the lists below say what a configuration uses, not
// what the numbers are (GameId::All is checked against the game's library).
const std::vector<std::uint64_t> kEveryId(GameId::All.begin(), GameId::All.end());
const std::vector<std::uint64_t> kSettingsOnly{GameId::SettingCollectionGlobal};

TEST(IdsAConfigurationUses, SettingsAlwaysAndTheUiFunctionsForAMemberToMove) {
    const IdsCase cases[] = {
        {"", kEveryId},
        {"[MainMenu]\nEnable = false\n", {}},
        // The host's message reads the settings before any key.
        {keeping_all_but(), kSettingsOnly},
        {"[MainMenu.UI]\nBethLogo = true\n", kEveryId},
        {"[MainMenu.UI]\nGameLogo = true\n", kEveryId},
        {keeping_all_but(Keys::Delay.path), kSettingsOnly},
        {"[MainMenu.UI]\nBethLogo = 1\nGameLogo = true\n", kEveryId},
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

// The tests' game, written apart from the plugin's table, holds exactly the
// IDs that the plugin resolves: a wrong ID on either side fails here.
TEST(IdsAConfigurationUses, TheGameHoldsEveryIdThePluginResolves) {
    EXPECT_TRUE(std::ranges::is_permutation(game_elements::kIds, GameId::All));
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
