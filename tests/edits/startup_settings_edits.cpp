/*
 * Applies the startup edits to lists of settings and checks the stored values and the result
 * reported for each edit. StartupEdits holds three keep flags but there are four results, because
 * the intro flag governs two settings: the preload boolean and the name of the video. Most tests
 * pass a collection in directly; the GameCollection fixture puts one in the tests' game, where the
 * call without arguments looks it up. Removing the intro leaves allocated text in its setting,
 * which the tests free.
 */
#include "GameStandIn.h"
#include "Row.h"
#include "SettingList.h"
#include "StartupSettings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <source_location>

namespace {

constexpr std::uint64_t kDelay = 5000;
constexpr std::uint64_t kTrue = 1;
// Compared by address as well as used as text: a setting that still holds this very pointer was
// not edited.
const char* const kIntroVideo = "BGS_Logo.bk2";

// The four settings with the game's own values, among decoys.
struct GameSettings {
    // The accessors below and ExpectEdits refer to these entries by position, so a new entry
    // belongs at the end.
    SettingList list{{"uMainMenuDelayBeforeAllowSkip:General", kDelay},
                     {"bPreloadIntroSequence:General", kTrue},
                     {"sIntroSequence:General", reinterpret_cast<std::uint64_t>(kIntroVideo)},
                     {"bEnableMessageOfTheDay:General", kTrue},
                     {"bEnableMessageOfTheDay", kTrue},                  // without its section
                     {"uMainMenuDelayBeforeAllowSkip:General", kDelay}}; // later duplicate
    Setting& delay() { return list[0]; }
    Setting& preload() { return list[1]; }
    Setting& intro() { return list[2]; }
    Setting& motd() { return list[3]; }

    // An edited intro holds heap text that must go to free, while the original is a literal that
    // must not. The address tells which one is there.
    ~GameSettings() {
        if (intro().value.text != kIntroVideo) {
            std::free(const_cast<char*>(intro().value.text));
        }
    }
};

// States the opposite of StartupEdits, whose flags say what to keep: edits {true, false, true} go
// with expected {false, true, false}.
struct Expected {
    bool delay_removed, intro_removed, motd_removed;
};

void ExpectEdits(StartupEdits edits, Expected expected,
                 std::source_location where = std::source_location::current()) {
    const Row row(where);
    GameSettings game;
    ApplyStartupSettings(game.list.collection(), edits);
    EXPECT_EQ(game.delay().value.uint, expected.delay_removed ? 0u : kDelay);
    EXPECT_EQ(game.preload().value.boolean, !expected.intro_removed);
    if (expected.intro_removed) {
        // Compares pointers, not text: the setting must have been given a new string, which the
        // next line shows to be empty.
        ASSERT_NE(game.intro().value.text, kIntroVideo);
        EXPECT_STREQ(game.intro().value.text, "");
    } else {
        EXPECT_EQ(game.intro().value.text, kIntroVideo);
    }
    EXPECT_EQ(game.motd().value.boolean, !expected.motd_removed);
    EXPECT_EQ(game.list[4].value.word, kTrue) << "a name without its section is another setting";
    EXPECT_EQ(game.list[5].value.word, kDelay) << "a later duplicate is never looked at";
}

TEST(StartupSettingsEdits, EachKeyKeepsOrRemovesItsOwnElement) {
    ExpectEdits({false, false, false}, {true, true, true});
    ExpectEdits({true, true, true}, {false, false, false});
    // In the mixed rows the intro flag differs from its two neighbours, so an intro edit that
    // followed either of them would fail.
    ExpectEdits({false, true, false}, {true, false, true});
    ExpectEdits({true, false, true}, {false, true, false});
}

TEST(StartupSettingsEdits, IntroEditsApplyIndependently) {
    // Each list holds just one of the two intro settings, and the missing one must not keep the
    // other from being edited.
    SettingList without_text{{"bPreloadIntroSequence:General", kTrue}};
    ApplyStartupSettings(without_text.collection(), {true, false, true});
    EXPECT_FALSE(without_text[0].value.boolean);

    SettingList without_preload{
        {"sIntroSequence:General", reinterpret_cast<std::uint64_t>(kIntroVideo)}};
    ApplyStartupSettings(without_preload.collection(), {true, false, true});
    EXPECT_STREQ(without_preload[0].value.text, "");
    // No GameSettings owns this list, so the text that the edit allocated is freed by hand.
    std::free(const_cast<char*>(without_preload[0].value.text));
}

TEST(StartupSettingsEdits, ResultSaysWhatEachEditFoundAndDid) {
    using enum SettingEditResult::Outcome;
    GameSettings game;
    const StartupEditsResult removed =
        ApplyStartupSettings(game.list.collection(), {false, false, false});
    EXPECT_EQ(removed[0].setting, "uMainMenuDelayBeforeAllowSkip:General");
    EXPECT_EQ(removed[1].setting, "bPreloadIntroSequence:General");
    EXPECT_EQ(removed[2].setting, "sIntroSequence:General");
    EXPECT_EQ(removed[3].setting, "bEnableMessageOfTheDay:General");
    for (const SettingEditResult& edit : removed) {
        EXPECT_EQ(edit.outcome, changed) << edit.setting;
    }
    EXPECT_EQ(removed[0].kind, 5);
    EXPECT_EQ(removed[0].before.uint, kDelay);
    EXPECT_EQ(removed[0].after.uint, 0u);
    EXPECT_EQ(removed[1].kind, 1);
    EXPECT_TRUE(removed[1].before.boolean);
    EXPECT_FALSE(removed[1].after.boolean);
    EXPECT_EQ(removed[2].kind, 7);
    EXPECT_EQ(removed[2].before.text, kIntroVideo);
    // The result holds the same pointer as the setting, not a text of its own, so it can be read
    // only until the setting's text is freed.
    EXPECT_EQ(removed[2].after.text, game.intro().value.text);
    EXPECT_STREQ(removed[2].after.text, "");
    EXPECT_EQ(removed[3].kind, 1);
    EXPECT_TRUE(removed[3].before.boolean);
    EXPECT_FALSE(removed[3].after.boolean);

    // Runs on the list that was just edited: kept means that the edit was not asked for, whatever
    // value the setting holds by now.
    const StartupEditsResult none =
        ApplyStartupSettings(game.list.collection(), {true, true, true});
    for (const SettingEditResult& edit : none) {
        EXPECT_EQ(edit.outcome, SettingEditResult::Outcome::kept) << edit.setting;
    }
}

TEST(StartupSettingsEdits, ResultSaysWhichSettingsWereNotFound) {
    using enum SettingEditResult::Outcome;
    // The delay under another kind and the message of the day without its
    // section: neither is the setting looked for.
    SettingList partial{{"fMainMenuDelayBeforeAllowSkip:General", kDelay},
                        {"bPreloadIntroSequence:General", kTrue},
                        {"bEnableMessageOfTheDay", kTrue}};
    const StartupEditsResult result =
        ApplyStartupSettings(partial.collection(), {false, false, false});
    EXPECT_EQ(result[0].outcome, not_found);
    EXPECT_EQ(result[1].outcome, changed);
    EXPECT_EQ(result[2].outcome, not_found);
    EXPECT_EQ(result[3].outcome, not_found);
    // A setting passed over under a near name must also keep its value, not just be reported as
    // not found.
    EXPECT_EQ(partial[0].value.word, kDelay);
    EXPECT_EQ(partial[2].value.word, kTrue);

    // Keeping takes precedence over absence: with nothing in the list, the two intro edits report
    // kept, while the delay and the message of the day report not_found.
    SettingList empty{};
    for (const SettingEditResult& edit :
         ApplyStartupSettings(empty.collection(), {false, true, false})) {
        EXPECT_EQ(edit.outcome,
                  edit.setting.find("Intro") != std::string_view::npos ? kept : not_found)
            << edit.setting;
    }
}

class GameCollection : public testing::Test {
protected:
    void SetUp() override { stand_in::game() = {}; }
    // The collection belongs to a list local to the test, which is gone by now, so the pointer is
    // cleared before anything can follow it.
    void TearDown() override { stand_in::game().collection = nullptr; }
};

TEST_F(GameCollection, NotYetCreatedIsSkipped) {
    ApplyStartupSettings(); // a null SettingCollectionGlobal: nothing to edit, no crash
    GameSettings game;
    stand_in::game().collection = &game.list.collection();
    // Read anew at every run; with no configuration loaded every element goes.
    ApplyStartupSettings();
    EXPECT_EQ(game.delay().value.uint, 0u);
    EXPECT_FALSE(game.preload().value.boolean);
    EXPECT_FALSE(game.motd().value.boolean);
    // The address behind the ID is looked up once and reused, while the collection pointer stored
    // there is read at each run; that is how the second run finds a list that the first did not.
    const auto& resolved = stand_in::game().resolved;
    EXPECT_EQ(std::count(resolved.begin(), resolved.end(), GameId::SettingCollectionGlobal), 1)
        << "two runs, one resolution";
}

} // namespace
