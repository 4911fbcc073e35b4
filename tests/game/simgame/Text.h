#pragma once

// UTF-8 and UTF-16 text for the simulated game's own use, and its output: one
// line at a time on stdout, flushed at once, so that a line printed just before
// the plugin ends the process is never lost.

#include "WideText.h"

#include <string_view>

namespace simgame {

using test_support::to_utf8;
using test_support::to_wide;

/// Prints `line` and a line break; safe from any thread.
void say(std::string_view line);

} // namespace simgame
