#pragma once

// The message box that would end the game, as the report's last finding
// says it. Platform-free.

#include "PluginStart.h"
#include "Report.h"

#include <string>
#include <string_view>

namespace check {

/// The line of the stop of `start` at the report's end ("would stop:", "would
/// start without changes:" when the plugin steps aside, "would stop once the
/// plugin loads:" when it is not loaded), with its fix; nothing without one.
void AddStop(const PluginStart& start, Report& report);
/// The message box's text on one line: line breaks as " / " (spaces at the
/// end of a line dropped).
[[nodiscard]] std::string OneLine(std::string_view message);

} // namespace check
