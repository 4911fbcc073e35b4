#pragma once

// The configuration's check, through the plugin's own reader and flag
// rule: each file's state, the warnings, the plugin's state and the
// elements, with the game's INI lines that remove one too. Platform-free:
// the caller reads the files and names them as they are on disk.

#include "GameIni.h"
#include "PluginStart.h"
#include "Report.h"
#include "TextEncoding.h"
#include "config/Config.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// The plugin's line when it would end the game at start.
inline constexpr std::string_view kPluginEndsTheGame = "plugin: ends the game at start";
/// One configuration file as found: its path on disk (absolute, in its own
/// letter case), what its bytes are, the findings of the names beside it
/// that look meant for it (given after its line when it is not there), and
/// whether this account may read it.
struct ConfigFile {
    std::string shown;
    bool is_folder{false};
    EncodingCheck encoding{};
    /// Why the plugin does not read what is at the path, in the reader's
    /// words ("is a named pipe, not a file", "is larger than 16 MB, which no
    /// such file is"); empty when it reads it, when nothing is there and for
    /// a folder. `not_a_file` for a named pipe, a device or a socket.
    std::string unread{};
    bool not_a_file{false};
    std::vector<Finding> beside{};
    /// For a file this account may not read: its line, in place of the
    /// file's state (what the plugin reads of it is unknown).
    std::optional<Finding> unreadable{};
};

/// The game's INI lines that remove an element, by Keys::Elements' order:
/// IniLinesToDelete's, the winning line last (none where nothing removes it).
using IniRemovals = std::vector<std::vector<IniLine>>;

/// The configuration's lines: each file's state (with its near misses when it
/// is not there), the warnings, the plugin's state as the configuration and
/// the `start` so far decide it, and, when something of the plugin's runs,
/// the five elements (with the game's INI lines that remove one too).
void CheckConfig(const Config& config, const ConfigFile& default_file,
                 const ConfigFile& custom_file, const IniRemovals& ini, const PluginStart& start,
                 Report& report);

} // namespace check
