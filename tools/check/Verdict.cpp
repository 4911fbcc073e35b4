/*
 * Turns a list of findings into the report's text, its fixes and an exit status. Render prints the
 * findings' lines, then the one verdict that VerdictLine picks, then the distinct fixes, and
 * chooses the status with a chain of its own. Both chains rank the effects in the same order, so a
 * change to one needs the same change in the other, or the text and the status disagree.
 * RunGuarded stands around the whole check and gives a std::exception a status of its own.
 */
#include "Verdict.h"

#include "SFSE/Escape.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>

namespace check {
namespace {

bool Has(std::span<const Finding> findings, Effect effect) {
    return std::any_of(findings.begin(), findings.end(),
                       [effect](const Finding& f) { return f.effect == effect; });
}

std::size_t Count(std::span<const Finding> findings, Effect effect) {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [effect](const Finding& f) { return f.effect == effect; }));
}

// The pointer leads into the caller's findings and is good only while they live; null means that
// no finding has the effect.
const Finding* First(std::span<const Finding> findings, Effect effect) {
    const auto found = std::find_if(findings.begin(), findings.end(),
                                    [effect](const Finding& f) { return f.effect == effect; });
    return found == findings.end() ? nullptr : &*found;
}

// Lines that say what the plugin does in a game that runs it.
bool SaysWhatTheRunDoes(Effect effect) {
    return effect == Effect::plugin_active || effect == Effect::removes ||
           effect == Effect::keeps || effect == Effect::ini_removes;
}

std::string VerdictLine(std::span<const Finding> findings) {
    // Rank decides here, not the place in the list: a `stops` finding that comes before an
    // `unknown` one still ends in "cannot tell".
    if (const Finding* why = First(findings, Effect::not_checked)) {
        return "verdict: nothing checked: " + why->why;
    }
    if (const Finding* why = First(findings, Effect::not_run)) {
        return "verdict: the plugin will not run: " + why->why;
    }
    if (const Finding* why = First(findings, Effect::unknown)) {
        return "verdict: cannot tell: " + why->why;
    }
    if (const Finding* why = First(findings, Effect::stops)) {
        return "verdict: the game stops at start: " + why->why;
    }
    // Each element counts once, under one of three effects: 5 `removes`, 2 `keeps` and 1
    // `ini_removes` make 8 elements, and the line reads "removes 5 of 8 elements; the game's INI
    // removes 1 more".
    const std::size_t elements = Count(findings, Effect::removes) + Count(findings, Effect::keeps) +
                                 Count(findings, Effect::ini_removes);
    const std::size_t by_ini = Count(findings, Effect::ini_removes);
    if (Has(findings, Effect::plugin_off)) {
        // Off, the plugin removes none, so the INI's are all there are: none "more".
        std::string line = fmt::format(
            "verdict: the game starts and the plugin removes none of the {} elements: it is off",
            elements);
        if (by_ini != 0) {
            line += fmt::format("; the game's INI removes {}", by_ini);
        }
        return line;
    }
    std::string line =
        fmt::format("verdict: the game starts and the plugin removes {} of {} elements",
                    Count(findings, Effect::removes), elements);
    if (by_ini != 0) {
        line += fmt::format("; the game's INI removes {} more", by_ini);
    }
    return line;
}

} // namespace

Rendered Render(std::span<const Finding> findings) {
    // Each finding is one line of the report, whatever the paths and the
    // quoted text in it hold: a folder's name with a line break in it must
    // not start a line of its own ("verdict: ..."), so it is escaped here,
    // where every line is made.
    const auto one_line = [](std::string_view text) { return SFSE::escape_control(text); };
    Rendered rendered;
    // `unknown` is left out on purpose of this test: under a "cannot tell" verdict the lines on
    // the plugin's activity and the elements are still printed.
    const bool runs = !Has(findings, Effect::not_checked) && !Has(findings, Effect::not_run) &&
                      !Has(findings, Effect::stops);
    for (const Finding& finding : findings) {
        if (runs || !SaysWhatTheRunDoes(finding.effect)) {
            rendered.text += one_line(finding.line) + "\n";
        }
    }
    rendered.text += one_line(VerdictLine(findings)) + "\n";
    std::vector<std::string> fixes;
    for (const Finding& finding : findings) {
        // A near miss silences only the ordinary fixes of its own subject, and only when it has a
        // fix to offer instead. With a `dll` finding that says to download again and a `dll` near
        // miss that says to rename, only the renaming is printed. Findings under `other` need not
        // be about the same thing, so they never replace one another.
        const bool replaced = !finding.near_miss &&
                              std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
                                  return f.near_miss && !f.fix.empty() &&
                                         f.subject == finding.subject &&
                                         f.subject != Subject::other;
                              });
        // Duplicates are told by their words, not by the Fix values: two fixes that read alike
        // give one line, and rendered.fixes keeps the first one's value. The words are moved into
        // `fixes` only after they are printed.
        std::string words = Words(finding.fix);
        if (!finding.fix.empty() && !replaced &&
            std::find(fixes.begin(), fixes.end(), words) == fixes.end()) {
            rendered.text += "fix: " + one_line(words) + "\n";
            fixes.push_back(std::move(words));
            rendered.fixes.push_back(finding.fix);
        }
    }
    rendered.exit_status = Has(findings, Effect::not_checked) || Has(findings, Effect::not_run)
                               ? exit_status::does_not_run
                           : Has(findings, Effect::unknown) ? exit_status::cannot_tell
                           : Has(findings, Effect::stops)   ? exit_status::stops
                                                            : exit_status::starts;
    return rendered;
}

int RunGuarded(const std::function<int()>& check,
               const std::function<void(std::string_view)>& write, std::string_view version) {
    try {
        return check();
    } catch (const std::exception& e) {
        // Says nothing of the game: the status must not read as a prediction.
        write(fmt::format("stillfront-check {}: the check itself failed ({}); this is a fault of "
                          "the tool, not of "
                          "your game: please send this whole output to the plugin's page\n",
                          version, e.what()));
        return exit_status::tool_failed;
    }
}

} // namespace check
