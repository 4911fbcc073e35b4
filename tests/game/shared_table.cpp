// Two copies of the plugin under different file names in one game: the second
// joins the table that the first decoded into the shared mapping. The library's
// entries are made undecodable between the two loads, so only a join can work.

#include "Scenario.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace scenario;

const std::string kActive = "[MainMenu]\nEnable = true\n";

TEST(SharedTable, SecondCopyJoinsTheFirstCopysTable) {
    const Outcome outcome =
        run({kActive,
             std::nullopt,
             {"--plugin-copy", "sfse-stillfront-second.dll", "--corrupt-entries-after-first-load",
              "--send", "0", "--menu", "MainMenu"}});
    EXPECT_TRUE(outcome.has_line("library entries corrupted")) << outcome.output;
    EXPECT_TRUE(outcome.has_line("plugin 2 load returned 1")) << outcome.output;
    EXPECT_TRUE(outcome.has_line("host listener handle=8 expected=8 sender=SFSE accepted"));
    EXPECT_TRUE(outcome.has_line("host plugin=2 queries=1,2,3,4 handle_calls=1"));
    expect_elements(outcome, kAll);
    // Both copies' menu callbacks ran over the same logos.
    EXPECT_TRUE(outcome.has_line("check ui gets=4 sets=4 releases=4 outstanding=0 bad_calls=0"));
}

TEST(SharedTable, CorruptedEntriesStopACopyThatMustDecode) {
    // The control for the join above: the same corruption before the first load.
    const Outcome outcome = run({kActive, std::nullopt, {"--corrupt-entries"}});
    EXPECT_EQ(outcome.exit_code, 1u);
    EXPECT_NE(outcome.output.find("): unhandled type> caption=<sfse-stillfront.dll>"),
              std::string::npos)
        << outcome.output;
}

} // namespace
