#pragma once

// The opt-in detailed log ("Log.Detailed"): info lines, worded for a player,
// that say which game and library the plugin found, what it made of each
// configuration file and key, and what each edit found and did (each kind of
// element words its own line, in its unit). The switch is set once at load,
// before any callback exists; the lines are formed only while it is on.
// Platform-free.

#include "config/Config.h"

#include <string>
#include <string_view>

namespace DetailedLog {

/// Whether the detailed lines are written. Off until TurnOn.
[[nodiscard]] bool On() noexcept;
/// For the load, which reads the key once; tests turn it off again.
void TurnOn(bool on = true) noexcept;

/// What the plugin found of the game at start-up.
struct GameFacts {
    std::string version;       // "1.7.23.0"
    std::string_view platform; // "Steam"
    std::string library;       // the address library's path, UTF-8
};

// The lines, one fact each.

/// "game 1.7.23.0 on Steam, address library PATH"
[[nodiscard]] std::string GameLine(const GameFacts& game);
/// "default config PATH: read" (or "not present", or that it did not parse);
/// `which` is "default" or "custom".
[[nodiscard]] std::string ConfigFileLine(std::string_view which, std::string_view path,
                                         ConfigFileState state);
/// Where a configuration file that did not load stopped: "custom config error
/// in FULL_PATH at line 2, column 9", without the position when the parser
/// gave none (the file could not be opened).
[[nodiscard]] std::string ConfigErrorLine(std::string_view which, std::string_view full_path_utf8,
                                          const toml::source_position& at);
/// "MainMenu.UI.Delay = false (from PATH): the skip delay is removed", with
/// what a value that is no boolean, or no value, counts as.
[[nodiscard]] std::string KeyLine(const FlagKey& key, const ConfigLookup& found);
/// Why the plugin does nothing: the master key's value and its file.
[[nodiscard]] std::string PluginOffLine(const ConfigLookup& master);
/// Why the plugin does nothing although it is on: the address library cannot
/// be used, and "MainMenu.StopGameIfUnsupported" (its value and file) let the
/// game start unchanged.
[[nodiscard]] std::string SteppedAsideLine(const ConfigLookup& stop_key);

// Writing them at info level.

/// After the load: where each file that did not load stopped (so that the
/// load's error lines are followed by it), the game (none when the plugin,
/// off, looked at none, or when it stepped aside), both files, every key, and
/// when the master key switches the plugin off, or it `stepped_aside` for an
/// address library it cannot use, that it does nothing.
void Startup(const Config& config, const GameFacts* game, bool stepped_aside);
/// One line, as the edits word theirs; formed by the caller only while On().
void Write(const std::string& line);

} // namespace DetailedLog
