#include "Row.h"
#include "StartupSettings.h"

#include <gtest/gtest.h>
#include <source_location>

namespace {

void ExpectKind(const char* name, int expected,
                std::source_location where = std::source_location::current()) {
    const Row row(where, "name ", name ? name : "(null)");
    Setting setting{};
    setting.name = name;
    EXPECT_EQ(SettingKind(setting), expected);
}

// Only the kinds the edits store matter: a bool, an unsigned and a string,
// whose stores differ; a name of any other kind must not pass for one of them.
TEST(SettingKinds, ByFirstCharacterCaseSensitively) {
    ExpectKind("bPreloadIntroSequence:General", 1);
    ExpectKind("uMainMenuDelayBeforeAllowSkip:General", 5);
    ExpectKind("sIntroSequence:General", 7);
    ExpectKind("SIntroSequence:General", 7);
    // Only s has an upper-case form.
    ExpectKind("BPreloadIntroSequence:General", 0);
    ExpectKind("UMainMenuDelayBeforeAllowSkip:General", 0);
    ExpectKind("xUnknown:General", 0);
    ExpectKind("", 0);
    ExpectKind(nullptr, 0);
}

} // namespace
