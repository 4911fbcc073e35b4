/*
 * Turns the stop that a plugin's start may carry into one report finding, its message box
 * flattened to a single line first.
 */
#include "StopLine.h"

namespace check {

std::string OneLine(std::string_view message) {
    std::string out;
    for (const char c : message) {
        if (c == '\n') {
            // A line that ends in a space would leave two before the slash.
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
            }
            out += " / ";
        } else if (c != '\r') {
            // A carriage return is dropped, so "A \r\nB" still loses its space and becomes "A /
            // B".
            out += c;
        }
    }
    return out;
}

void AddStop(const PluginStart& start, Report& report) {
    if (!start.stop) {
        return;
    }
    const Stop& stop = *start.stop;
    const std::string box = OneLine(stop.message);
    // Tested first, so a plugin that is not loaded wins over one that steps aside; only the last
    // branch counts as stopping and passes on the reason.
    if (start.not_loaded) {
        report.add(
            {"would stop once the plugin loads: " + box, Effect::none, {}, stop.fix, stop.subject});
    } else if (start.steps_aside) {
        report.add(
            {"would start without changes: " + box, Effect::none, {}, stop.fix, stop.subject});
    } else {
        report.add({"would stop: " + box, Effect::stops, stop.why, stop.fix, stop.subject});
    }
}

} // namespace check
