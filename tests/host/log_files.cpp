/*
 * Writes one line through the log file sink at a path with non-Latin folder names, then reads the
 * file back in binary so the line ending is compared byte for byte.
 */
#include "SFSE/LogFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A Documents folder whose name the ANSI code page cannot spell must still get
// its log file.
TEST(LogFiles, OpenedByAWidePathOutsideTheAnsiCodePage) {
    const fs::path root =
        fs::temp_directory_path() /
        L"stillfront-\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b-\u6587\u66f8";
    fs::remove_all(root);
    const fs::path file = root / L"My Games" / L"\u2713" / L"stillfront.log";
    {
        SFSE::log::detail::file_sink sink(file);
        // The sink lives on the stack, so the shared pointer gets a deleter that does nothing.
        spdlog::logger logger("wide", std::shared_ptr<spdlog::sinks::sink>(&sink, [](auto*) {}));
        logger.info("written");
        logger.flush();
    }
    ASSERT_TRUE(fs::exists(file));
    std::ostringstream read;
    read << std::ifstream(file, std::ios::binary).rdbuf();
    const std::string text = read.str();
    EXPECT_TRUE(text.ends_with("written\r\n")) << text;
    fs::remove_all(root);
}

} // namespace
