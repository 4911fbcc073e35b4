// A configuration file saved as "UTF-8 with BOM" (Notepad's choice on older
// Windows): TOML allows the mark, and the plugin reads the file as if it were
// not there. A mark in the wrong encoding does not read.

#include "Row.h"
#include "config/Config.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string>

namespace {

void expect_read(std::string_view custom_text, ConfigFileState state, bool intro,
                 std::source_location where = std::source_location::current()) {
    const Row row(where);
    Config& config = Config::GetSingleton();
    config.LoadFromText("\xEF\xBB\xBF[MainMenu.UI]\nDelay = true\n", custom_text);
    EXPECT_EQ(config.DefaultState(), ConfigFileState::read);
    EXPECT_TRUE(ReadFlag(config, Keys::Delay));
    EXPECT_EQ(config.CustomState(), state);
    EXPECT_EQ(ReadFlag(config, Keys::Intro), intro);
}

TEST(ReadingUtf8WithAMark, TheMarkIsSkipped) {
    expect_read("\xEF\xBB\xBF[MainMenu.UI]\r\nIntro = true\r\n", ConfigFileState::read, true);
    expect_read("\xEF\xBB\xBFMainMenu.UI.Intro = true", ConfigFileState::read, true);
    expect_read("\xEF\xBB\xBF", ConfigFileState::read, false);
}

TEST(ReadingUtf8WithAMark, OtherMarksAndASecondMarkDoNotRead) {
    expect_read(std::string("\xFF\xFEM\0", 4), ConfigFileState::failed, false);
    expect_read("\xEF\xBB\xBF\xEF\xBB\xBF[MainMenu.UI]\nIntro = true\n", ConfigFileState::failed,
                false);
}

} // namespace
