#pragma once

// The check's findings as values, and the one place that derives from them
// what the report ends with: a single "verdict:" line, the "fix:" lines in the
// order to do them, and the exit status. Nothing of the verdict is kept
// beside the findings. Platform-free.

#include "Fix.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// The tool's exit statuses.
namespace exit_status {
inline constexpr int starts = 0;        // the game starts with the plugin running (or off)
inline constexpr int stops = 1;         // the game would stop at start
inline constexpr int bad_arguments = 2; // the command line was not understood
inline constexpr int does_not_run = 3;  // the plugin would not run at all
inline constexpr int tool_failed = 4;   // the check itself failed: no prediction
inline constexpr int cannot_tell = 5;   // a fact the next start depends on is unknown
} // namespace exit_status

/// What a finding does to the game's next start.
enum class Effect : std::uint8_t {
    none,          // a fact, or a near miss with its fix
    plugin_active, // the plugin runs and changes the game
    plugin_off,    // the plugin runs and changes nothing ("MainMenu.Enable" false)
    removes,       // an element the plugin removes
    keeps,         // an element the plugin keeps
    ini_removes,   // an element the plugin keeps and a line of the game's INI removes
    stops,         // the game stops at start; `why` says why
    not_run,       // the plugin does not run at all; `why` says why
    not_checked,   // no game to check here; `why` says why
    unknown,       // a fact the next start depends on is not known; `why` names it
};

/// What a finding is about. A near miss's fix (rename the second download)
/// stands in for every other fix of its subject (download it again).
enum class Subject : std::uint8_t {
    other,
    game,
    extender,
    dll,
    library,
    default_config,
    custom_config,
    ini,
    log
};

struct Finding {
    std::string line{}; // the report's line, "key: fact"
    Effect effect{Effect::none};
    std::string why{}; // for `stops`, `not_run` and `unknown`: the verdict's reason
    Fix fix{};         // what the player does about it, or none
    Subject subject{Subject::other};
    bool near_miss{false};
};

/// The report's text and the exit status.
struct Rendered {
    std::string text;
    std::vector<Fix> fixes{}; // the "fix:" lines' values, in their order
    int exit_status{exit_status::starts};
};

/// The report: each finding's line, but for the plugin's activity and the
/// elements when the plugin does not run or the game stops; then
///   "verdict: nothing checked: WHY" (the first `not_checked`), else
///   "verdict: the plugin will not run: WHY" (the first `not_run`), else
///   "verdict: cannot tell: WHY" (the first `unknown`: whether the game
///   stops or the plugin runs hangs on it), else
///   "verdict: the game stops at start: WHY" (the first `stops`), else
///   "verdict: the game starts and the plugin removes N of M elements" (N of
///   the elements, M all of them; with the ones a line of the game's INI
///   removes, or the plugin off, said after),
///   which only a report with every fact known gets;
/// then "fix: ..." for each distinct fix in the findings' order, none from a
/// subject that has a near miss with a fix but the near misses' own. The exit
/// status tells the verdicts apart: does_not_run for the first two,
/// cannot_tell, stops, starts.
[[nodiscard]] Rendered Render(std::span<const Finding> findings);

/// Runs the check; an exception from it is a fault of the tool itself, not a
/// prediction: `write` gets the line that says so and what to send, and the
/// status is exit_status::tool_failed.
int RunGuarded(const std::function<int()>& check,
               const std::function<void(std::string_view)>& write, std::string_view version);

} // namespace check
