#include "StartupSettings.h"

#include <gtest/gtest.h>
#include <source_location>

namespace {

void ExpectKind(const char* name, int expected,
                std::source_location where = std::source_location::current()) {
    SCOPED_TRACE(testing::Message() << where.file_name() << ':' << where.line() << " name "
                                    << (name ? name : "(null)"));
    Setting setting{};
    setting.name = name;
    EXPECT_EQ(SettingKind(setting), expected);
}

TEST(SettingKinds, ByFirstCharacterCaseSensitively) {
    ExpectKind("bPreloadIntroSequence:General", 1);
    ExpectKind("cColour:Display", 2);
    ExpectKind("hHandle:General", 3);
    ExpectKind("iSize:Display", 4);
    ExpectKind("uMainMenuDelayBeforeAllowSkip:General", 5);
    ExpectKind("fScale:Display", 6);
    ExpectKind("sIntroSequence:General", 7);
    ExpectKind("SIntroSequence:General", 7);
    ExpectKind("rColour:Display", 8);
    ExpectKind("aArray:General", 9);
    // Only s has an upper-case form.
    ExpectKind("BPreloadIntroSequence:General", 0);
    ExpectKind("UMainMenuDelayBeforeAllowSkip:General", 0);
    ExpectKind("xUnknown:General", 0);
    ExpectKind("", 0);
    ExpectKind(nullptr, 0);
}

} // namespace
