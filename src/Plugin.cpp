// The plugin's two exports: the version record by which the host identifies
// it, and the entry the host calls once. Nothing of ours runs at attach time.

#include "DetailedLog.h"
#include "MainMenuMovie.h"
#include "Plugin/Version.h"
#include "REL/ID.h"
#include "REL/Module.h"
#include "SFSE/API.h"
#include "SFSE/Interfaces.h"
#include "StartupSettings.h"
#include "config/Config.h"

#include <filesystem>

namespace {

/// The game and library that SFSE::Init found; both are loaded by then.
DetailedLog::GameFacts RunningGame() {
    const REL::IDDatabase& database = REL::IDDatabase::get();
    const std::u8string library = std::filesystem::path(database.file_path()).u8string();
    return {.version = REL::Module::get().version.to_string("."),
            .platform = REL::IDDatabase::platform_name(database.platform()),
            .library = std::string(library.begin(), library.end())};
}

/// Reads "Log.Detailed" once; when it is on, says what the load found. Its own
/// failure leaves the plugin's work alone.
void StartDetailedLog(const Config& config) noexcept {
    try {
        if (ReadFlag(config, Keys::LogDetailed)) {
            DetailedLog::TurnOn();
            DetailedLog::Startup(config, RunningGame());
        }
    } catch (...) {
        // Out of memory, or a library path that is no valid UTF-16: the lines are lost.
    }
}

/// The host's listener: message type 0 comes once the game has built its
/// settings, so that is when they are edited.
void HandleMessage(SFSE::MessagingInterface::Message* message) noexcept {
    try {
        if (message && message->type == 0) {
            ApplyStartupSettings();
        }
    } catch (...) {
        // The host cannot take an exception; the edits are simply not made.
    }
}

} // namespace

extern "C" {

extern __declspec(dllexport) constinit const SFSE::PluginVersionRecord SFSEPlugin_Version =
    SFSE::MakePluginVersionRecord(Plugin::NAME, "stillfront developers",
                                  {static_cast<std::uint16_t>(Plugin::VERSION_MAJOR),
                                   static_cast<std::uint16_t>(Plugin::VERSION_MINOR),
                                   static_cast<std::uint16_t>(Plugin::VERSION_PATCH),
                                   static_cast<std::uint16_t>(Plugin::VERSION_BUILD)});

__declspec(dllexport) bool SFSEPlugin_Load(const SFSE::LoadInterface* sfse) noexcept {
    SFSE::Init(sfse, true);
    try {
        Config& config = Config::GetSingleton();
        try {
            config.Load();
        } catch (...) {
            // Loading can only run out of memory; the keys then take their fallbacks.
        }
        StartDetailedLog(config);
        if (!ReadFlag(config, Keys::Enable)) {
            return true;
        }
        if (const auto* messaging = SFSE::GetMessagingInterface()) {
            (void)messaging->RegisterListener(&HandleMessage, "SFSE");
        }
        if (const auto* menu = SFSE::GetMenuInterface()) {
            (void)menu->RegisterMenuCallback(&HandleMenuMovie);
        }
    } catch (...) {
        // Only allocation can fail here; what was registered stays registered.
    }
    return true;
}

} // extern "C"
