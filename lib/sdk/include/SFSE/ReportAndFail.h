#pragma once

// The one way the plugin gives up. Declared platform-free; implemented on the
// Windows side.

#include "SFSE/SourcePosition.h"

#include <source_location>
#include <string_view>

/// Logs `message` (UTF-8) at critical level, shows it with the shortened source
/// position of `location` in a message box captioned with the plugin's file
/// name, and ends the process with exit code 1. Never returns.
[[noreturn]] void ReportAndFail(std::string_view message,
                                std::source_location location = std::source_location::current());

/// The same for a position taken where a failure was made and reported later
/// (REL::database::load_failure), whose function is named without its signature.
[[noreturn]] void ReportAndFail(std::string_view message, const SFSE::source_position& location);
