#pragma once

// The script extender's check: its loader and its runtime for the game in
// the game's folder, and whether Windows can load them. Platform-free: the
// caller lists the folder and examines the files.

#include "PluginStart.h"
#include "REL/Version.h"
#include "Report.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace check {

/// The script extender's runtime for `game`: "sfse_1_11_36.dll" for 1.11.36.x.
[[nodiscard]] std::string ExtenderRuntimeName(const REL::Version& game);

/// Whether `name` is a runtime of the script extender (for some game version).
[[nodiscard]] bool IsExtenderRuntime(std::string_view name);

/// A file of the script extender in the game's folder (its loader, its
/// runtime for the game) as examined.
struct ExtenderFile {
    std::string name;                   // "sfse_loader.exe", or the runtime's
    std::string shown;                  // its path as the report names it
    std::optional<std::string> fault{}; // why Windows cannot load it (ExamineExtenderFile)
};

/// The extender's lines: whether its loader and its runtime for `game` are in
/// the game's folder, which holds the files `runtimes` (IsExtenderRuntime),
/// and, of those there (`examined`), each that Windows cannot load; and why
/// the extender then loads no plugin at all (it is missing, or does not
/// start), or nothing when it starts.
[[nodiscard]] NotLoaded CheckExtender(const REL::Version& game, bool loader_present,
                                      std::span<const std::string> runtimes,
                                      std::span<const ExtenderFile> examined, Report& report);

} // namespace check
