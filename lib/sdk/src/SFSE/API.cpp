#include "SFSE/API.h"

#include "REL/ID.h"
#include "REL/Module.h"
#include "SFSE/Logger.h"
#include "SFSE/ReportAndFail.h"
#include "win/ModulePath.h"
#include "win/Text.h"

#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <windows.h>

namespace SFSE {

namespace detail {

namespace {
constinit APIState state{};
} // namespace

APIState& APIState::get() noexcept {
    return state;
}

namespace {

/// Name and version from this module's own export, as the host sees them.
/// Leaves both alone when the export is missing.
void read_own_record(APIState& into) {
    void* const symbol = reinterpret_cast<void*>(
        ::GetProcAddress(win::current_module(), std::string(kVersionRecordExport).c_str()));
    if (!symbol) {
        return;
    }
    // Bounded by the field, so a record without its NUL cannot run past it.
    const auto identity = ReadPluginVersionRecord(
        std::span(static_cast<const std::byte*>(symbol), sizeof(PluginVersionRecord)));
    into.plugin_name = identity->name;
    into.plugin_version = identity->version;
}

} // namespace

} // namespace detail

void RequireLoadInterface(const LoadInterface* load) noexcept {
    if (!load) {
        ReportAndFail("interface is null");
    }
}

namespace {

// What the exception being handled says, as its report words it.
std::string HandledExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return win::utf8_what(e);
    } catch (...) {
        return "unknown exception while loading the address library";
    }
}

// Without the executable's description the plugin cannot even tell which
// library to look for: an executable that cannot be described ends the game,
// whatever the configuration says.
void DescribeGame() noexcept {
    try {
        (void)REL::Module::get();
    } catch (...) {
        ReportAndFail(HandledExceptionText());
    }
}

} // namespace

void LoadAddressLibrary() noexcept {
    DescribeGame();
    // Without the address library the plugin cannot reach anything of the
    // game: an error there ends the game.
    try {
        (void)REL::IDDatabase::get();
    } catch (...) {
        ReportAndFail(HandledExceptionText());
    }
}

std::optional<REL::database::load_failure>
TryLoadAddressLibrary(std::span<const std::uint64_t> ids) noexcept {
    DescribeGame();
    try {
        if (auto failure = REL::IDDatabase::try_get()) {
            return failure;
        }
        for (const std::uint64_t id : ids) {
            if (REL::database::resolution found = REL::ID(id).try_offset(); !found) {
                return std::move(found.failure);
            }
        }
        return std::nullopt;
    } catch (...) {
        // The library's path that cannot be examined, or no memory: the same
        // text as LoadAddressLibrary's report.
        return REL::database::load_failure{REL::database::load_check::file_present,
                                           HandledExceptionText(), std::nullopt, 0};
    }
}

void InitHost(const LoadInterface* load, bool open_log) noexcept {
    RequireLoadInterface(load);
    auto& state = detail::APIState::get();
    const std::lock_guard guard(state.lock);
    try {
        detail::read_own_record(state);
        if (open_log) {
            log::init();
            log::info("{} v{}", state.plugin_name, state.plugin_version.to_string("."));
        }
        if (!state.initialised) {
            state.plugin_handle = load->get_plugin_handle();
            state.messaging_interface =
                detail::QueryInterface<MessagingInterface>(load, MessagingInterface::kId);
            state.trampoline_interface =
                detail::QueryInterface<TrampolineInterface>(load, TrampolineInterface::kId);
            state.menu_interface = detail::QueryInterface<MenuInterface>(load, MenuInterface::kId);
            state.task_interface = detail::QueryInterface<TaskInterface>(load, TaskInterface::kId);
            state.initialised = true;
        }
    } catch (const std::exception& e) {
        // Only allocation can throw here; the host must never see it.
        log::error("host initialisation failed: {}", e.what());
    } catch (...) {
        log::error("host initialisation failed");
    }
}

void Init(const LoadInterface* load, bool open_log) noexcept {
    RequireLoadInterface(load);
    LoadAddressLibrary();
    InitHost(load, open_log);
}

std::string_view GetPluginName() noexcept {
    return detail::APIState::get().plugin_name;
}
REL::Version GetPluginVersion() noexcept {
    return detail::APIState::get().plugin_version;
}
PluginHandle GetPluginHandle() noexcept {
    return detail::APIState::get().plugin_handle;
}
const MessagingInterface* GetMessagingInterface() noexcept {
    return detail::APIState::get().messaging_interface;
}
const MenuInterface* GetMenuInterface() noexcept {
    return detail::APIState::get().menu_interface;
}

} // namespace SFSE
