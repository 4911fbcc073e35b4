// The report's end from its findings: the verdict, the fixes in their order,
// and the exit status; the lines of a run that does not happen left out.

#include "Row.h"
#include "Verdict.h"

#include <gtest/gtest.h>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using check::Effect;
using check::Finding;
using check::Subject;

// Leaves the reason, fix, subject and near-miss flag at Finding's defaults. Such a finding can add
// to the counts of the verdict but never gives it a reason or a fix line.
Finding element(std::string line, Effect effect) {
    return {std::move(line), effect};
}
// The values go in by position, so their order must stay that of Finding's fields. The reason is
// what the verdict quotes after its colon: "no address library" ends up as "the game stops at
// start: no address library". Without a fix, check::Say gets an empty text and no "fix:" line
// appears.
Finding stop(std::string line, std::string why, std::string fix = {},
             Subject subject = Subject::other) {
    return {std::move(line), Effect::stops, std::move(why), check::Say(std::move(fix)), subject};
}
// Takes no subject, unlike stop, so that field keeps Finding's default.
Finding not_run(std::string line, std::string why, std::string fix = {}) {
    return {std::move(line), Effect::not_run, std::move(why), check::Say(std::move(fix))};
}
// Effect::none lets a finding print its line and offer a fix without any say in the verdict. The
// rows about near misses need that: only their fixes may differ, while a stop beside them still
// decides.
Finding with_fix(std::string line, std::string fix, Subject subject = Subject::other,
                 bool near_miss = false) {
    return {std::move(line), Effect::none, {}, check::Say(std::move(fix)), subject, near_miss};
}

// Three elements a run with the plugin active says.
const std::vector<Finding> kActive{element("plugin: active", Effect::plugin_active),
                                   element("intro: removed", Effect::removes),
                                   element("skip delay: kept", Effect::keeps)};

// The left list is taken by value, so kActive, which several tests share, is copied and stays as
// it is. The right list goes behind it, and that order counts, since lines and fixes come out in
// the order of the findings.
std::vector<Finding> operator+(std::vector<Finding> a, const std::vector<Finding>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Compares the whole text, so a line too many, a line in another place or a lost final newline
// fails the row. The statuses in these tests: 0 the game starts, 1 it stops, 3 the plugin will not
// run or nothing was checked, 4 the tool itself failed, 5 cannot tell. The default argument is
// evaluated at the call, so it holds the calling row's line, not one in here.
void expect_rendered(const std::vector<Finding>& findings, const std::string& text, int status,
                     std::source_location where = std::source_location::current()) {
    // Needs its name: an unnamed temporary would be gone at its semicolon, before the two checks
    // run.
    const Row row(where);
    const check::Rendered rendered = check::Render(findings);
    EXPECT_EQ(rendered.text, text);
    EXPECT_EQ(rendered.exit_status, status);
}

TEST(DecidingTheVerdict, OneVerdictFromTheFindings) {
    // The line about the plugin itself is no element. One removed and one kept make "1 of 2".
    expect_rendered(kActive,
                    "plugin: active\nintro: removed\nskip delay: kept\n"
                    "verdict: the game starts and the plugin removes 1 of 2 elements\n",
                    0);
    expect_rendered(
        {element("plugin: off", Effect::plugin_off), element("intro: kept", Effect::keeps)},
        "plugin: off\nintro: kept\nverdict: the game starts and the plugin removes none of the 1 "
        "elements: it is off\n",
        0);
    // Off, the game's INI lines still remove what they remove.
    expect_rendered(
        {element("plugin: off", Effect::plugin_off), element("intro: kept", Effect::keeps),
         element("message of the day: kept, but the game removes it: X.ini:2", Effect::ini_removes),
         element("skip delay: kept, but the game removes it: X.ini:3", Effect::ini_removes)},
        "plugin: off\nintro: kept\nmessage of the day: kept, but the game removes it: X.ini:2\n"
        "skip delay: kept, but the game removes it: X.ini:3\n"
        "verdict: the game starts and the plugin removes none of the 3 elements: it is off; the "
        "game's INI removes 2\n",
        0);
    // An element that the INI removes counts in the total but not for the plugin: one removed, one
    // kept and one removed by the INI give "1 of 3", and the INI's own count follows as "1 more".
    expect_rendered(kActive + std::vector{element("message of the day: kept; removed by X.ini:2",
                                                  Effect::ini_removes)},
                    "plugin: active\nintro: removed\nskip delay: kept\nmessage of the day: kept; "
                    "removed by X.ini:2\n"
                    "verdict: the game starts and the plugin removes 1 of 3 elements; the game's "
                    "INI removes 1 more\n",
                    0);
    // A stop hides what the run would do; not running comes before a stop.
    expect_rendered(kActive + std::vector{stop("would stop: BOX", "no address library")},
                    "would stop: BOX\nverdict: the game stops at start: no address library\n", 1);
    // The INI's removal is hidden by a stop as well, although the game does it without the plugin.
    expect_rendered(std::vector{element("intro: kept; removed by X.ini:2", Effect::ini_removes),
                                stop("would stop: BOX", "no address library")},
                    "would stop: BOX\nverdict: the game stops at start: no address library\n", 1);
    // The three lines of kActive go, but the stop's line stays: it is still a fault to mend. Only
    // the verdict and the status, 3 and not 1, come from the finding that keeps the plugin from
    // running.
    expect_rendered(std::vector{not_run("extender: missing", "no script extender")} + kActive +
                        std::vector{stop("would stop: BOX", "no address library")},
                    "extender: missing\nwould stop: BOX\nverdict: the plugin will not run: no "
                    "script extender\n",
                    3);
    // Of two findings of the same weight the first gives the reason; both keep their lines.
    expect_rendered(
        {not_run("dll: missing", "no DLL"), not_run("extender: missing", "no extender")},
        "dll: missing\nextender: missing\nverdict: the plugin will not run: no DLL\n", 3);
    // Here weight beats order: not_checked stands second and still gives the verdict. The status
    // is 3 for both kinds, so only the text tells them apart.
    expect_rendered({not_run("dll: missing", "no DLL"),
                     {"game: not found", Effect::not_checked, "no game here"}},
                    "dll: missing\ngame: not found\nverdict: nothing checked: no game here\n", 3);
}

TEST(DecidingTheVerdict, AnUnknownFactIsNeverAnAllClear) {
    // Has a reason and a fix, so each row below can show where both end up.
    const Finding unknown{"extender log: x:2: odd", Effect::unknown, "whether it loads is unknown",
                          check::Say("start the game once")};
    // What the run would do is still said; whether the game stops hangs on
    // the fact too.
    expect_rendered(kActive + std::vector{unknown},
                    "plugin: active\nintro: removed\nskip delay: kept\nextender log: x:2: odd\n"
                    "verdict: cannot tell: whether it loads is unknown\nfix: start the game once\n",
                    5);
    // The stop stands first and alone would give status 1, yet the unknown fact decides and the
    // status is 5. The stop's fix is still given, ahead of the other, in the order of the
    // findings.
    expect_rendered(
        std::vector{stop("would stop: BOX", "no address library", "download it"), unknown},
        "would stop: BOX\nextender log: x:2: odd\nverdict: cannot tell: whether it loads is "
        "unknown\n"
        "fix: download it\nfix: start the game once\n",
        5);
    // A fact that decides does, whatever else is unknown.
    expect_rendered(
        std::vector{unknown, not_run("dll: missing", "no DLL")},
        "extender log: x:2: odd\ndll: missing\nverdict: the plugin will not run: no DLL\n"
        "fix: start the game once\n",
        3);
}

// A line break inside a finding (a folder named with one, quoted text) stays
// inside its line: no finding can forge a verdict or a fix of its own.
TEST(DecidingTheVerdict, EveryFindingIsOneLine) {
    // Both the line and the fix carry breaks. The newline in each and the carriage return at the
    // fix's end must come out as a backslash and a letter, which leaves three real line ends:
    // finding, verdict, fix.
    const check::Rendered rendered = check::Render(std::vector<Finding>{not_run(
        "dll: missing: /games/a\nverdict: the game starts and the plugin removes 5 of 5 elements",
        "its DLL is not where the script extender looks",
        "put the DLL into /games/a\nfix: nothing\r")});
    EXPECT_EQ(
        rendered.text,
        "dll: missing: /games/a\\nverdict: the game starts and the plugin removes 5 of 5 elements\n"
        "verdict: the plugin will not run: its DLL is not where the script extender looks\n"
        "fix: put the DLL into /games/a\\nfix: nothing\\r\n");
}

// The second row turns five findings into two fixes. The near miss on the library supplants
// "download the library", which has the same subject, though the verdict still quotes that stop's
// reason; "remove a", given by two findings, is printed once. In the first row the near miss has
// another subject than the stop, so both fixes stay.
TEST(DecidingTheVerdict, FixesInTheOrderOfTheFindings) {
    expect_rendered(
        {not_run("extender: missing", "no script extender", "install the script extender"),
         with_fix("config: beside it: a.txt", "rename a.txt", Subject::custom_config, true),
         stop("would stop: BOX", "no library", "download the library", Subject::library)},
        "extender: missing\nconfig: beside it: a.txt\nwould stop: BOX\n"
        "verdict: the plugin will not run: no script extender\n"
        "fix: install the script extender\nfix: rename a.txt\nfix: download the library\n",
        3);
    // A near miss's fix stands for its subject's own; the same fix is given once.
    expect_rendered(
        {with_fix("library: missing", "", Subject::library),
         with_fix("library: beside it: lib (1).bin", "rename lib (1).bin to lib.bin",
                  Subject::library, true),
         stop("would stop: BOX", "no library", "download the library", Subject::library),
         with_fix("dll: a", "remove a", Subject::dll),
         with_fix("dll: b", "remove a", Subject::dll)},
        "library: missing\nlibrary: beside it: lib (1).bin\nwould stop: BOX\ndll: a\ndll: b\n"
        "verdict: the game stops at start: no library\n"
        "fix: rename lib (1).bin to lib.bin\nfix: remove a\n",
        1);
    // A near miss without a fix leaves the subject's own fix.
    expect_rendered(
        {with_fix("library: beside it: x", "", Subject::library, true),
         stop("would stop: BOX", "no library", "download the library", Subject::library)},
        "library: beside it: x\nwould stop: BOX\nverdict: the game stops at start: no library\n"
        "fix: download the library\n",
        1);
}

// RunGuarded hands through the status of a run that returns and writes nothing of its own. An
// exception becomes status 4 and a message that quotes its text.
TEST(DecidingTheVerdict, AFaultOfTheToolHasAStatusOfItsOwn) {
    std::string written;
    // Appends, so the check for an empty text between the two calls matters: the last comparison
    // then sees the second call's output alone.
    const auto write = [&](std::string_view text) { written += text; };
    EXPECT_EQ(check::RunGuarded([] { return 1; }, write, "0.3.2"), 1);
    EXPECT_EQ(written, "");
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void, not a status.
    EXPECT_EQ(check::RunGuarded([]() -> int { throw std::runtime_error("boom"); }, write, "0.3.2"),
              4);
    EXPECT_EQ(written, "stillfront-check 0.3.2: the check itself failed (boom); this is a fault of "
                       "the tool, not of "
                       "your game: please send this whole output to the plugin's page\n");
}

} // namespace
