#include "OffSwitch.h"

namespace check {

void ApplyOffSwitch(bool plugin_on, Report& report) {
    if (!plugin_on) {
        report.stop.reset(); // off: nothing of the game's or the library's stops it
    }
}

bool EndsTheGameForTheLibrary(bool plugin_on, bool stop_if_unsupported, const Report& report) {
    const bool stops_for_library = report.stop.has_value();
    return stops_for_library && plugin_on && stop_if_unsupported && !report.not_loaded;
}

std::optional<std::string> NoLogNote(bool plugin_on, bool stops_for_game_or_library,
                                     const Report& report) {
    std::optional<std::string> note;
    if (report.not_loaded) {
        note = "the plugin does not run at such a start and writes no log";
    } else if (stops_for_game_or_library && plugin_on && !report.steps_aside) {
        note = "such a start stops before the plugin opens its log and writes none";
    }
    return note;
}

} // namespace check
