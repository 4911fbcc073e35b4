#pragma once

// The plugin's DLL checked: whether it lies where the script extender looks,
// and what the extender makes of it. Platform-free: the caller finds and
// examines the file.

#include "PluginDll.h"
#include "PluginStart.h"
#include "Report.h"

#include <span>
#include <string>
#include <string_view>

namespace check {

/// The DLL's line: the DLL at `expected_utf8`, where the extender looks, or its
/// absence and each place it lies in instead (with the fix to move it); and,
/// when it is absent, that the script extender does not load the plugin.
[[nodiscard]] NotLoaded CheckPluginPlace(std::string_view expected_utf8, bool present,
                                         std::span<const std::string> found_elsewhere,
                                         Report& report);

/// The DLL's line for the file at `path_utf8`, examined as `dll`, when it
/// differs from what the tool expects: a fault (the plugin will not run;
/// download it again), or a version other than `tool.version` (what that
/// means for this report). Nothing for the tool's own version. Of a fault,
/// that the script extender does not load the plugin.
[[nodiscard]] NotLoaded CheckPluginDll(std::string_view path_utf8, const PluginDll& dll,
                                       const SFSE::PluginIdentity& tool, Report& report);

/// The fix for a DLL the script extender cannot load: the plugin's own,
/// from a new download, at `path_utf8`.
[[nodiscard]] Fix DownloadPluginAgain(std::string_view path_utf8);

} // namespace check
