#pragma once

// A host made in the test: a load record whose interfaces (presence, versions,
// a refused listener) a test chooses, and a record of every call the plugin
// makes into it. Also resets the host state between tests and gives the log.

#include "SFSE/API.h"
#include "SFSE/Interfaces.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fake_host {

struct Host {
    SFSE::PluginHandle handle = 42;
    bool offer_messaging = true;
    bool offer_menu = true;
    bool accept_listener = true;
    bool menu_answer = true;

    SFSE::MessagingInterface messaging{};
    SFSE::TrampolineInterface trampoline{};
    SFSE::MenuInterface menu{};
    SFSE::TaskInterface task{};
    SFSE::LoadInterface load{};

    int handle_calls = 0;
    std::vector<std::uint32_t> queried;
    std::vector<SFSE::PluginHandle> listener_handles;
    std::vector<std::string> listener_senders;
    std::vector<SFSE::MessagingInterface::EventCallback> listeners;
    std::vector<SFSE::MenuInterface::MenuCallback> menu_callbacks;
};

/// The one host (its functions are plain pointers), reset to offer all four
/// interfaces at their newest understood versions.
Host& reset();
Host& host();

/// Puts the host state back to its initial values and closes the log file.
void reset_api_state();

/// The test program's log file: "<log directory>\hosttest.log".
std::filesystem::path log_file();
std::string read_log();

} // namespace fake_host
