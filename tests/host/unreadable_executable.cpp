// This program has no version resource, so the game's executable (this
// program) cannot be described: host initialisation must end the process with
// the error's own text instead of letting the exception reach the host, and so
// must the loading that would rather step aside for an unusable library.

#include "FakeHost.h"
#include "ImportPatch.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(UnreadableExecutableDeathTest, EndsTheProcessWithTheErrorsText) {
    auto& host = fake_host::reset();
    EXPECT_EXIT(
        {
            test_support::capture_message_boxes(GetModuleHandleW(nullptr));
            SFSE::Init(&host.load, true);
        },
        testing::ExitedWithCode(1),
        R"(MessageBoxW body=<SFSE/API\.cpp\(\d+\): .+> caption=<host_unreadable_executable_tests\.exe>)");
    EXPECT_EQ(host.handle_calls, 0);
}

TEST(UnreadableExecutableDeathTest, StaysFatalWhenAnUnusableLibraryWouldNotBe) {
    EXPECT_EXIT(
        {
            test_support::capture_message_boxes(GetModuleHandleW(nullptr));
            (void)SFSE::TryLoadAddressLibrary({});
        },
        testing::ExitedWithCode(1),
        R"(MessageBoxW body=<SFSE/API\.cpp\(\d+\): .+> caption=<host_unreadable_executable_tests\.exe>)");
}

} // namespace
