#pragma once

// The plugin's start as the checks find it, step by step in its order (the
// game's module, the script extender, the plugin's DLL, the address library,
// the configuration): what an earlier check returns that a later one needs,
// passed on by the caller. Platform-free.

#include "Verdict.h"

#include <optional>
#include <string>

namespace check {

/// The message box that would end the game, and what the player does about it.
struct Stop {
    std::string message;
    std::string why; // the verdict's reason
    Fix fix;
    Subject subject{Subject::other};
};

/// Why the script extender would not load the plugin at all ("not loaded
/// (...)", "not installed (...)"), for the plugin's line; nothing when it
/// loads it.
using NotLoaded = std::optional<std::string>;

/// What the start comes to before the configuration's lines and the stop's.
struct PluginStart {
    NotLoaded not_loaded;
    /// The first box that would end the game.
    std::optional<Stop> stop;
    /// Whether `stop` is kept away by "MainMenu.StopGameIfUnsupported" false:
    /// the game would start, with nothing of the plugin's.
    bool steps_aside{false};
};

} // namespace check
