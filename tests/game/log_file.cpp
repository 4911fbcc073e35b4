// The plugin's log file: its place below the Documents folder, its name, its
// first line and line layout, and a fresh file on every start of the game.

#include "Scenario.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

using namespace scenario;

// Reads back the log that a run of the game leaves behind. One test provokes a line of each of
// three levels and matches the whole file against a single layout; the other runs the game twice
// to show that the second start replaces the first log.
const std::string kActive = "[MainMenu]\nEnable = true\n";

TEST(LogFile, FirstLineAndLayout) {
    EXPECT_TRUE(
        log_path().ends_with("\\Documents\\My Games\\Starfield\\SFSE\\Logs\\stillfront.log"))
        << log_path();
    const Outcome outcome = run({kActive, std::nullopt, {"--messaging", "2", "--refuse-listener"}});
    ASSERT_TRUE(outcome.log.has_value()) << "no log at " << log_path();
    const std::string& log = *outcome.log;

    const std::string line = R"(\[\d{2}:\d{2}:\d{2}\.\d{3}\] \[[ \d]{5,}\] )";
    EXPECT_TRUE(
        std::regex_search(log, std::regex("^" + line + R"(\[I\] stillfront v0\.5\.0\.0\r\n)")))
        << log;
    EXPECT_TRUE(std::regex_search(
        log, std::regex(line + R"(\[W\] interface definition is out of date\r\n)")))
        << log;
    EXPECT_TRUE(std::regex_search(
        log, std::regex(line + R"(\[E\] Failed to register messaging listener for SFSE\r\n)")))
        << log;
    // Every line has the layout and ends in CR LF.
    const std::regex any_line("^" + line + R"(\[[IWEC]\] [^\r\n]*\r\n)");
    std::size_t lines = 0;
    // Each pass consumes one matched line, so `at` lands on the start of the next. A last line
    // without CR LF fails the match and ends the test.
    for (std::size_t at = 0; at < log.size(); ++lines) {
        std::smatch match;
        const std::string rest = log.substr(at);
        ASSERT_TRUE(std::regex_search(rest, match, any_line)) << "bad line at byte " << at << ":\n"
                                                              << rest;
        at += static_cast<std::size_t>(match.length(0));
    }
    // The startup line, one warning for the newer messaging interface and one error for the
    // refused listener.
    EXPECT_EQ(lines, 3u);
}

TEST(LogFile, NextRunStartsAFreshFile) {
    const Outcome first = run({kActive, std::nullopt, {"--refuse-listener"}});
    ASSERT_TRUE(first.log.has_value());
    ASSERT_NE(first.log->find("[E] Failed to register messaging listener"), std::string::npos);

    Scene second{kActive, std::nullopt, {}};
    // Keeps the run from clearing the log beforehand, so that only the plugin itself can replace
    // it.
    second.keep_previous_log = true;
    const Outcome outcome = run(second);
    ASSERT_TRUE(outcome.log.has_value());
    // An appended log would still hold the first run's startup line and error, and fail this exact
    // comparison.
    EXPECT_EQ(outcome.log_messages(), std::vector<std::string>{startup_message()}) << *outcome.log;
}

} // namespace
