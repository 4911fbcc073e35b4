#pragma once

// The check tool's findings container: each finding one line of the report,
// with what it does to the game's start and the player's one fix
// (Verdict.h), and the first box that would end the game. The checks that
// fill it are units of their own (GameCheck, ExtenderCheck, PluginCheck,
// LibraryCheck, ConfigCheck, StopLine). Platform-free.

#include "Verdict.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace check {

/// The message box that would end the game, and what the player does about it.
struct Stop {
    std::string message;
    std::string why; // the verdict's reason
    Fix fix;
    Subject subject{Subject::other};
};

struct Report {
    std::vector<Finding> findings;
    /// The first box that would end the game.
    std::optional<Stop> stop;
    /// Why the script extender would not load the plugin at all ("not loaded
    /// (...)", "not installed (...)"), for the plugin's line.
    std::optional<std::string> not_loaded;
    /// Whether `stop` is kept away by "MainMenu.StopGameIfUnsupported" false:
    /// the game would start, with nothing of the plugin's.
    bool steps_aside{false};
    /// The fix for a library the plugin cannot use: a new download in its place.
    Fix replace_library;

    void add(std::string line) { findings.push_back({std::move(line)}); }
    void add(Finding finding) { findings.push_back(std::move(finding)); }
    void stop_with(Stop found) {
        if (!stop) {
            stop = std::move(found);
        }
    }
};

} // namespace check
