#include "SFSE/LogFile.h"
#include "SFSE/Logger.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sstream>
#include <string>
#include <utility>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogLines : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("stillfront-log-" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        path_ = root_ / "My Games" / "Starfield" / "SFSE" / "Logs" / "stillfront.log";
    }
    void TearDown() override {
        // Closes the file before it is removed.
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("closed"));
        fs::remove_all(root_);
    }
    void Open() {
        SFSE::log::detail::install({std::make_shared<SFSE::log::detail::file_sink>(path_)});
    }

    fs::path root_;
    fs::path path_;
};

TEST_F(LogLines, LayoutLevelLettersAndWindowsLineEnds) {
    Open(); // the whole chain of folders is missing
    SFSE::log::info("{} v{}", "stillfront", "0.3.2.0");
    SFSE::log::warn("interface definition is out of date");
    SFSE::log::error("Failed to register messaging listener for {}", "SFSE");
    spdlog::debug("below info: dropped");

    EXPECT_EQ(spdlog::default_logger()->name(), "global");
    const std::regex layout(
        R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[[ \d]{5,}\] \[I\] stillfront v0\.3\.2\.0\r\n)"
        R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[[ \d]{5,}\] \[W\] interface definition is out of date\r\n)"
        R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[[ \d]{5,}\] \[E\] Failed to register messaging listener for SFSE\r\n)");
    const std::string text = ReadAll(path_);
    EXPECT_TRUE(std::regex_match(text, layout)) << text;
}

TEST_F(LogLines, NextRunStartsAFreshFile) {
    Open();
    SFSE::log::info("first run");
    Open();
    SFSE::log::info("second run");
    const std::string text = ReadAll(path_);
    EXPECT_EQ(text.find("first run"), std::string::npos) << text;
    EXPECT_NE(text.find("second run"), std::string::npos) << text;
}

TEST_F(LogLines, UnopenableFileThrows) {
    fs::create_directories(path_); // a folder where the file should be
    EXPECT_ANY_THROW(SFSE::log::detail::file_sink sink(path_));
}

#ifndef _WIN32
// Opened as a file, a named pipe at the log's name would wait for a reader,
// and /dev/zero would take every line: neither is opened, and both are left
// as they are. (Under Wine the simulated game has a pipe there: tests/game.)
TEST_F(LogLines, APipeOrADeviceAtTheLogsNameIsNotOpened) {
    fs::create_directories(path_.parent_path());
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root_ / "device.log");
    for (const auto& [at, what] : {std::pair{path_, "it is a named pipe, not a file"},
                                   std::pair{root_ / "device.log", "it is a device, not a file"}}) {
        SCOPED_TRACE(at.string());
        try {
            SFSE::log::detail::file_sink sink(at);
            ADD_FAILURE() << "opened";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("cannot open the log file: ") + what);
        }
    }
    EXPECT_TRUE(fs::is_fifo(path_));
}
#endif

// Lines logged before the log is open wait for it: none reaches the logger
// there was, and once written they follow what the log got first, in their
// order and at their levels, once.
TEST_F(LogLines, HeldLinesFollowTheLogOnceItIsOpen) {
    std::ostringstream console;
    const auto before = std::make_shared<spdlog::logger>(
        "before", std::make_shared<spdlog::sinks::ostream_sink_mt>(console));
    spdlog::set_default_logger(before);
    {
        SFSE::log::held_lines held;
        SFSE::log::error("failed to load default config: {}", "early");
        SFSE::log::warn("second");
        held.stop();
        EXPECT_EQ(spdlog::default_logger(), before);
        EXPECT_EQ(console.str(), "");
        Open();
        SFSE::log::info("stillfront v0.3.2.0");
        held.write();
        held.write();
    }
    SFSE::log::info("after");
    const std::regex layout(
        R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[[ \d]{5,}\] \[I\] stillfront v0\.3\.2\.0\r\n)"
        R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[[ \d]{5,}\] \[E\] failed to load default config: early\r\n)"
        R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[[ \d]{5,}\] \[W\] second\r\n)"
        R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[[ \d]{5,}\] \[I\] after\r\n)");
    const std::string text = ReadAll(path_);
    EXPECT_TRUE(std::regex_match(text, layout)) << text;
    EXPECT_EQ(console.str(), "");
}

// Without a log to open, the lines go to the logger there was.
TEST_F(LogLines, HeldLinesGoToTheLoggerThereWasWhenNoLogOpens) {
    std::ostringstream console;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(console);
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>(
        "%l %v", spdlog::pattern_time_type::local, "\n"));
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("before", sink));
    SFSE::log::held_lines held;
    SFSE::log::error("held");
    held.write();
    SFSE::log::info("not held");
    EXPECT_EQ(console.str(), "error held\ninfo not held\n");
}

} // namespace
