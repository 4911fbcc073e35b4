// The plugin's two exports: the version record by which the host identifies
// it, and the entry the host calls once. Nothing of ours runs at attach time.

#include "DetailedLog.h"
#include "IdsUsed.h"
#include "Moments.h"
#include "Plugin/Version.h"
#include "REL/ID.h"
#include "REL/Module.h"
#include "SFSE/API.h"
#include "SFSE/Escape.h"
#include "SFSE/Interfaces.h"
#include "SFSE/Logger.h"
#include "config/Config.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace {

/// The game and library that SFSE::LoadAddressLibrary found; both are loaded by then.
DetailedLog::GameFacts RunningGame() {
    const REL::IDDatabase& database = REL::IDDatabase::get();
    const std::u8string library = std::filesystem::path(database.file_path()).u8string();
    return {.version = REL::Module::get().version.to_string("."),
            .platform = REL::IDDatabase::platform_name(database.platform()),
            .library = std::string(library.begin(), library.end())};
}

/// Reads "Log.Detailed" once; when it is on, says what the load found (of the
/// game only when the plugin runs: off, it looks at none, and stepped aside it
/// has no library). Its own failure leaves the plugin's work alone.
void StartDetailedLog(const Config& config, bool plugin_on, bool stepped_aside) noexcept {
    try {
        if (ReadFlag(config, Keys::LogDetailed)) {
            DetailedLog::TurnOn();
            if (plugin_on && !stepped_aside) {
                const DetailedLog::GameFacts game = RunningGame();
                DetailedLog::Startup(config, &game, false);
            } else {
                DetailedLog::Startup(config, nullptr, stepped_aside);
            }
        }
    } catch (...) {
        // Out of memory, or a library path that is no valid UTF-16: the lines are lost.
    }
}

/// The address library for this game, loaded as the configuration says. By
/// default a library that cannot be used ends the game; with
/// "MainMenu.StopGameIfUnsupported" false its failure comes back instead,
/// after every ID this configuration will use has been checked too, so that
/// nothing can end the game later.
std::optional<REL::database::load_failure> LoadLibraryAsConfigured(const Config& config) {
    if (ReadFlag(config, Keys::StopGameIfUnsupported)) {
        SFSE::LoadAddressLibrary();
        return std::nullopt;
    }
    return SFSE::TryLoadAddressLibrary(IdsUsed(config));
}

/// The host's listener: message type 0 comes once the game has built its
/// settings, so that is when the kinds of that moment edit theirs.
void HandleMessage(SFSE::MessagingInterface::Message* message) noexcept {
    if (message && message->type == 0) {
        RunKinds(Moment::host_message, {});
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
    SFSE::RequireLoadInterface(sfse);
    try {
        // The configuration comes before anything that can end the game, so
        // that a plugin switched off never depends on the game's version. Its
        // error lines wait for the log, which is opened later.
        Config& config = Config::GetSingleton();
        SFSE::log::held_lines config_lines;
        try {
            config.Load();
        } catch (...) {
            // Loading can only run out of memory; the keys then take their fallbacks.
        }
        config_lines.stop();
        const bool plugin_on = ReadFlag(config, Keys::Enable);
        const std::optional<REL::database::load_failure> unusable =
            plugin_on ? LoadLibraryAsConfigured(config) : std::nullopt;
        SFSE::InitHost(sfse, true);
        // The library's line first, so that the detailed log's lines about a
        // configuration file follow that file's error line.
        if (unusable) {
            SFSE::log::error("{}", SFSE::escape_control(unusable->message));
        }
        config_lines.write();
        StartDetailedLog(config, plugin_on, unusable.has_value());
        if (!plugin_on || unusable) {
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
