#pragma once

// What the plugin's off switch (MainMenu.Enable) does to the game's next
// start: the plugin reads its configuration first, and switched off it looks
// at neither the game nor the library, so nothing of theirs stops the game,
// and it opens its log all the same. With it on, what
// MainMenu.StopGameIfUnsupported does to a stop. Platform-free.

#include "PluginStart.h"

#include <optional>
#include <string>

namespace check {

/// Switched off (`plugin_on` false), the stop that the game or the library
/// would make (`start.stop`) is gone.
void ApplyOffSwitch(bool plugin_on, PluginStart& start);

/// Whether the plugin ends the game at start for the library (a stop in
/// `start` after the library's check), before it reads any key but
/// MainMenu.Enable and MainMenu.StopGameIfUnsupported: when it is on, that
/// key (`stop_if_unsupported`) is true, and the script extender loads it.
[[nodiscard]] bool EndsTheGameForTheLibrary(bool plugin_on, bool stop_if_unsupported,
                                            const PluginStart& start);

/// Whether, with the plugin on, a stop of the library or of an ID it uses
/// (`stops`) is kept away by MainMenu.StopGameIfUnsupported false
/// (`stop_if_unsupported`): the plugin steps aside, and the game starts
/// without changes.
[[nodiscard]] bool StepsAside(bool plugin_on, bool stop_if_unsupported, bool stops);

/// Why the plugin's log of such a start is none, when this start writes
/// none: the plugin does not run, or a stop for the game or the library
/// (`stops_for_game_or_library`) comes before the plugin opens its log,
/// unless the plugin, off or stepping aside, opens it all the same.
[[nodiscard]] std::optional<std::string> NoLogNote(bool plugin_on, bool stops_for_game_or_library,
                                                   const PluginStart& start);

} // namespace check
