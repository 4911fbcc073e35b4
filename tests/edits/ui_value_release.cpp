/*
 * Checks when a UI value is handed back to the game and what is left of it, both through
 * ReleaseUiValue and through a ScopedUiValue that goes out of scope. The 0x40 bit of the type tag
 * decides: with it the tests' game records a release, without it none.
 */
#include "GameStandIn.h"
#include "UiValue.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

int g_interface; // an address to stand for an object interface

class UiValueRelease : public testing::Test {
protected:
    void SetUp() override { stand_in::game() = {}; }
    const std::vector<stand_in::UiCall>& calls() { return stand_in::game().calls; }
};

TEST_F(UiValueRelease, ManagedValueGoesBackToTheGameThenIsCleared) {
    UiValue value = stand_in::make_value(&g_interface, 0x4A, 0x1234);
    ReleaseUiValue(value);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].function, "release");
    EXPECT_EQ(calls()[0].object_interface, &g_interface);
    EXPECT_EQ(calls()[0].word, 0x1234u);
    EXPECT_EQ(calls()[0].value.type, 0x4Au) << "released before it is cleared";
    EXPECT_EQ(value.object_interface, nullptr);
    EXPECT_EQ(value.type, 0u);
    // The word is left as it was; a zero tag and a null interface are what mark the value as
    // released.
    EXPECT_EQ(value.word, 0x1234u);
}

TEST_F(UiValueRelease, UnmanagedValueLosesItsTagAlone) {
    // The integer's tag lacks the managed bit, so no call is made and the interface pointer stays.
    UiValue value = stand_in::make_value(&g_interface, UiValue::kInt, 0xFFFF'FE0C);
    ReleaseUiValue(value);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(value.object_interface, &g_interface);
    EXPECT_EQ(value.type, 0u);
}

TEST_F(UiValueRelease, OwnerReleasesOnUnwinding) {
    // The owner is destroyed while the exception leaves the block, so the release is already
    // recorded when the checks run; the word 7 identifies the value.
    EXPECT_THROW(
        {
            ScopedUiValue owned(stand_in::make_value(&g_interface, 0x40, 7));
            throw std::runtime_error("edit failed");
        },
        std::runtime_error);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].function, "release");
    EXPECT_EQ(calls()[0].word, 7u);
}

} // namespace
