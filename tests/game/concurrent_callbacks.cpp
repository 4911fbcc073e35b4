// The host's callbacks from many threads at once: message 0 and main-menu
// creations race each other, repeatedly, from the first use of the game's
// addresses on. The settings and logos end edited, every UI value made is
// released, and nothing else in the game is touched.

#include "Row.h"
#include "Scenario.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <vector>

namespace {

using namespace scenario;

const std::string kActive = "[MainMenu]\nEnable = true\n";

void expect_storm(std::vector<std::string> args, unsigned threads, unsigned rounds,
                  std::source_location where = std::source_location::current()) {
    const Row row(where);
    args.push_back("--storm");
    args.push_back(std::to_string(threads) + ":" + std::to_string(rounds));
    const Outcome outcome = run({kActive, std::nullopt, args});
    expect_elements(outcome, kAll);
    // Each main-menu creation, in the race or before it, reads, moves and
    // releases both logos once.
    const auto menus_before = static_cast<unsigned>(std::count(args.begin(), args.end(), "--menu"));
    const std::string calls = std::to_string(2 * (threads * rounds + menus_before));
    EXPECT_TRUE(outcome.has_line("check ui gets=" + calls + " sets=" + calls +
                                 " releases=" + calls + " outstanding=0 bad_calls=0"))
        << outcome.output;
    EXPECT_EQ(outcome.log_messages(), std::vector<std::string>{startup_message()});
}

TEST(ConcurrentCallbacks, MessagesAndMainMenusFromManyThreads) {
    expect_storm({}, 2, 500); // first use of every address inside the race
    expect_storm({}, 8, 200);
    expect_storm({}, 32, 20);
    // Every address already kept before the race.
    expect_storm({"--send", "0", "--menu", "MainMenu"}, 8, 100);
}

TEST(ConcurrentCallbacks, TwoCopiesOfThePluginInTheSameRace) {
    const Outcome outcome =
        run({kActive,
             std::nullopt,
             {"--plugin-copy", "sfse-stillfront-second.dll", "--storm", "8:100"}});
    expect_elements(outcome, kAll);
    EXPECT_TRUE(
        outcome.has_line("check ui gets=3200 sets=3200 releases=3200 outstanding=0 bad_calls=0"))
        << outcome.output;
}

} // namespace
