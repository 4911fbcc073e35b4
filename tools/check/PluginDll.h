#pragma once

// The plugin's DLL as the script extender loads it: a DLL for 64-bit Windows
// with the two exports the extender calls, whose version record names this
// plugin; and the record's version beside the tool's own, since the report
// predicts what the tool's own version of the plugin does. The extender's
// own files as Windows loads them. Platform-free: the caller reads the file.

#include "REL/DllFile.h"
#include "REL/Version.h"
#include "SFSE/Interfaces.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace check {

/// What the extender would find in the DLL.
struct PluginDll {
    std::optional<std::string> fault; // why it cannot load it as the plugin, in the report's words
    std::optional<REL::Version> version;       // the record's, when the DLL is the plugin's
    std::optional<std::string> other_plugin{}; // the record's name, when it names another plugin
};

/// `file` examined as the DLL of the plugin `plugin` (its record's name): an
/// image for x64 that is a DLL, its sections all there, both exports, and a
/// whole record that names `plugin`. The first fault found is given.
[[nodiscard]] PluginDll ExaminePluginDll(std::span<const std::byte> file, std::string_view plugin);

/// `file` examined as a file of the script extender that Windows must load
/// before any plugin runs: its loader (a program) or its runtime (a DLL),
/// for x64, its sections all there. Why Windows cannot load it, in the
/// report's words, or none.
[[nodiscard]] std::optional<std::string> ExamineExtenderFile(std::span<const std::byte> file,
                                                             REL::image_kind kind);

} // namespace check
