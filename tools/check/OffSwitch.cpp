#include "OffSwitch.h"

namespace check {

void ApplyOffSwitch(bool plugin_on, PluginStart& start) {
    if (!plugin_on) {
        start.stop.reset(); // off: nothing of the game's or the library's stops it
    }
}

bool EndsTheGameForTheLibrary(bool plugin_on, bool stop_if_unsupported, const PluginStart& start) {
    const bool stops_for_library = start.stop.has_value();
    return stops_for_library && plugin_on && stop_if_unsupported && !start.not_loaded;
}

bool StepsAside(bool plugin_on, bool stop_if_unsupported, bool stops) {
    // A library it cannot use, with the key false: the plugin changes nothing.
    return plugin_on && stops && !stop_if_unsupported;
}

std::optional<std::string> NoLogNote(bool plugin_on, bool stops_for_game_or_library,
                                     const PluginStart& start) {
    std::optional<std::string> note;
    if (start.not_loaded) {
        note = "the plugin does not run at such a start and writes no log";
    } else if (stops_for_game_or_library && plugin_on && !start.steps_aside) {
        note = "such a start stops before the plugin opens its log and writes none";
    }
    return note;
}

} // namespace check
