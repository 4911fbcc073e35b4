// ReportAndFail in a child process: the box it shows (seen through the patched
// MessageBoxW import), its critical log line and the exit code.

#include "ImportPatch.h"
#include "SFSE/ReportAndFail.h"

#include <cctype>
#include <gtest/gtest.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <string>
#include <windows.h>

namespace {

// The literal text as a pattern for the death test's regular expression.
std::string literally(std::string_view text) {
    std::string pattern;
    for (const char c : text) {
        if (std::ispunct(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

// Every report of these tests comes from this one call site.
[[noreturn]] void report(std::string_view message) {
    ReportAndFail(message);
}
constexpr int report_line = __LINE__ - 2;

// The box that `report` shows.
std::string box(std::string_view message, std::string_view caption = "report_tests.exe") {
    const std::string body =
        std::string(__FILE__) + "(" + std::to_string(report_line) + "): " + std::string(message);
    return literally("MessageBoxW body=<" + body + "> caption=<" + std::string(caption) + ">");
}

void capture_boxes() {
    ASSERT_TRUE(test_support::capture_message_boxes(GetModuleHandleW(nullptr)));
}

// Lines as "<level> <file>:<line> <function> | <message>" on stderr.
void log_to_stderr() {
    auto logger = spdlog::stderr_logger_mt("report-test");
    logger->set_pattern("%l %s:%# %! | %v");
    spdlog::set_default_logger(logger);
}

TEST(ReportingAndFailingDeathTest, ShowsPositionAndMessageCaptionedWithTheModuleName) {
    // With the library's initial logger, as before the log file is opened.
    EXPECT_EXIT(
        {
            capture_boxes();
            report("interface is null");
        },
        testing::ExitedWithCode(1), box("interface is null"));
}

TEST(ReportingAndFailingDeathTest, LogsTheMessageAtCriticalLevelWithTheCallSite) {
    EXPECT_EXIT(
        {
            capture_boxes();
            log_to_stderr();
            // Braces in the message are text, not placeholders.
            report("the address library {} is missing");
        },
        testing::ExitedWithCode(1),
        "critical reporting_and_failing\\.cpp:" + std::to_string(report_line) +
            " .*report\\(.* \\| the address library \\{\\} is missing\n");
}

TEST(ReportingAndFailingDeathTest, KeepsUtf8TextAndShowsTheBoxWithoutAnyLogger) {
    const std::string message = "Stra\xC3\x9F"
                                "e \xE2\x9C\x93 {}";
    EXPECT_EXIT(
        {
            capture_boxes();
            spdlog::set_default_logger(nullptr);
            report(message);
        },
        testing::ExitedWithCode(1), box(message));
}

TEST(ReportingAndFailingDeathTest, UnconvertibleBodyIsReplaced) {
    EXPECT_EXIT(
        {
            capture_boxes();
            ASSERT_TRUE(test_support::fail_multi_byte_to_wide_char(GetModuleHandleW(nullptr)));
            report("fails to convert");
        },
        testing::ExitedWithCode(1),
        literally("MessageBoxW body=<<character encoding error>> caption=<report_tests.exe>"));
}

} // namespace
