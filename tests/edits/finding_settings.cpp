/*
 * Checks the search for a game setting by its full name, and the store into a boolean setting, on
 * collections built in memory. A SettingList lends its collection to FindSetting or
 * SetBoolSetting; the search results are compared by address with the list's elements, so which of
 * two equal names was found matters too.
 */
#include "SettingList.h"
#include "StartupSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(FindingSettings, EmptyListFindsNothing) {
    SettingCollection empty{};
    EXPECT_EQ(FindSetting(empty, "bPreloadIntroSequence:General"), nullptr);
    EXPECT_EQ(FindSetting(empty, ""), nullptr);
}

TEST(FindingSettings, WholeNameComparedByteForByte) {
    SettingList list{{"bPreloadIntroSequence"},          // key without its section
                     {"bPreloadIntroSequence:general"},  // section in other case
                     {"bPreloadIntroSequence:General "}, // trailing blank
                     {"bPreloadIntroSequence:General"},  // the one
                     {"bPreloadIntroSequence:General"}}; // later duplicate
    EXPECT_EQ(FindSetting(list.collection(), "bPreloadIntroSequence:General"), &list[3]);
    EXPECT_EQ(FindSetting(list.collection(), "bPreloadIntroSequence:Gen"), nullptr);
    EXPECT_EQ(FindSetting(list.collection(), "BPreloadIntroSequence:General"), nullptr);
}

// An entry with no name behaves as one named "": the search for "" returns it, and it does not
// disturb the search for the named entry before it.
TEST(FindingSettings, NullNameMatchesOnlyTheEmptyName) {
    SettingList list{{"sIntroSequence:General"}, {std::nullopt}};
    EXPECT_EQ(FindSetting(list.collection(), ""), &list[1]);
    EXPECT_EQ(FindSetting(list.collection(), "sIntroSequence:General"), &list[0]);
}

TEST(FindingSettings, EmbeddedEntryWithoutSettingDoesNotStopTheWalk) {
    SettingList list{{"xPlaceholder:General"}, {"bEnableMessageOfTheDay:General"}};
    list.collection().first.setting = nullptr;
    EXPECT_EQ(FindSetting(list.collection(), "bEnableMessageOfTheDay:General"), &list[1]);
}

TEST(SettingBooleans, StoredOnlyIntoABooleanSetting) {
    // All four low bytes start as 1 so that the width of the store shows: a one-byte false gives
    // 0x01010100, where a four-byte one would give 0.
    SettingList list{{"bEnableMessageOfTheDay:General", 0x0101'0101}, {"iFirst:General", 7}};
    EXPECT_TRUE(SetBoolSetting(list.collection(), "bEnableMessageOfTheDay:General", false));
    EXPECT_EQ(list[0].value.word, 0x0101'0100u) << "only the first byte is written";

    // A setting of another kind is refused with its value untouched, and the caller gets the same
    // false as for a name that is not in the list.
    EXPECT_FALSE(SetBoolSetting(list.collection(), "iFirst:General", false));
    EXPECT_EQ(list[1].value.word, 7u);
    EXPECT_FALSE(SetBoolSetting(list.collection(), "bMissing:General", false));
}

} // namespace
