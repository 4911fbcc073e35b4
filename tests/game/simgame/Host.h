#pragma once

// The SFSE host's side: loads a plugin DLL, checks its version record, calls
// its load function with a load record whose interfaces the scenario chooses,
// keeps what the plugin registers, and later delivers messages and menu movies
// to it. Every call the plugin makes into the host is recorded and printed.

#include "GameRecords.h"
#include "Options.h"

#include <cstdint>
#include <string>

namespace simgame {

/// Sets up the interface tables; call once before loading plugins.
void start_host(const Options& options);

/// Loads the script extender's runtime at `path` as Windows loads a DLL
/// (mapped, its imports and entry point left alone: the host is simulated
/// here). False when Windows cannot load it (printed): then no plugin runs.
bool load_runtime(const std::wstring& path);

/// Loads the DLL at `path` as plugin number `index` (1, 2, ...) and calls its
/// load function. False when the DLL or its exports cannot be found (printed).
bool load_plugin(const std::wstring& path, int index, bool timing);

/// The host's message of `type`, to every listener registered for "SFSE".
void send_message(std::uint32_t type);

/// A menu's movie was created: every menu callback gets `menu`.
void create_menu_movie(GameMenu* menu);

} // namespace simgame
