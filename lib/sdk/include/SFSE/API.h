#pragma once

// What host initialisation learns about the plugin and the host, and the
// initialisation itself. The state and its accessors are platform-free; Init
// and QueryInterface's users are the Windows side.

#include "REL/LibraryChecks.h"
#include "REL/Version.h"
#include "SFSE/ConstantMutex.h"
#include "SFSE/Interfaces.h"
#include "SFSE/Logger.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace SFSE {

namespace detail {

/// Written by Init only (under `lock`), read by the accessors after it.
struct APIState {
    std::string_view plugin_name{};
    REL::Version plugin_version{};
    PluginHandle plugin_handle{kInvalidPluginHandle};
    TrampolineInterface* trampoline_interface{nullptr};
    MessagingInterface* messaging_interface{nullptr};
    MenuInterface* menu_interface{nullptr};
    TaskInterface* task_interface{nullptr};
    constant_mutex lock;
    bool initialised{false};

    /// The one state, constant-initialised: valid before anything runs.
    [[nodiscard]] static APIState& get() noexcept;
};

/// The host's table for `id`, null included, unchanged. A table whose version
/// is newer than T::kVersion is logged as a warning and given all the same.
template <class T> [[nodiscard]] T* QueryInterface(const LoadInterface* load, std::uint32_t id) {
    auto* table = static_cast<T*>(load->query_interface(id));
    if (table && table->version > T::kVersion) {
        log::warn("interface definition is out of date");
    }
    return table;
}

} // namespace detail

/// Ends the process through ReportAndFail ("interface is null") when `load`
/// is null; returns otherwise.
void RequireLoadInterface(const LoadInterface* load) noexcept;

/// Describes the game's executable and loads the address library for its
/// version: the one step of initialisation that depends on the game's version.
/// An executable or address library that cannot be used ends the process
/// through ReportAndFail. Lets no exception out.
void LoadAddressLibrary() noexcept;

/// LoadAddressLibrary for a plugin that would rather step aside than end the
/// game: an executable that cannot be described still ends the process, but
/// an address library that cannot be used for this game (missing, for another
/// version, of another format, damaged, the shared table that cannot be made,
/// a path that cannot be examined) and any of `ids` that it lacks or places
/// outside the game's image give the first failure, with the text of the
/// report LoadAddressLibrary or the ID's first use would have made. None: the
/// library is loaded and every one of `ids` resolves. Lets no exception out.
[[nodiscard]] std::optional<REL::database::load_failure>
TryLoadAddressLibrary(std::span<const std::uint64_t> ids) noexcept;

/// Reads the plugin's name and version back from its SFSEPlugin_Version
/// export, opens the log when `open_log` (writing "<name> v<version>"), and on
/// the first call fetches the plugin handle and the four interfaces. Touches
/// nothing of the game. A null `load` ends the process as in
/// RequireLoadInterface. Lets no exception out.
void InitHost(const LoadInterface* load, bool open_log = true) noexcept;

/// RequireLoadInterface, LoadAddressLibrary and InitHost, in this order.
void Init(const LoadInterface* load, bool open_log = true) noexcept;

[[nodiscard]] std::string_view GetPluginName() noexcept;
[[nodiscard]] REL::Version GetPluginVersion() noexcept;
[[nodiscard]] PluginHandle GetPluginHandle() noexcept;
[[nodiscard]] const MessagingInterface* GetMessagingInterface() noexcept;
[[nodiscard]] const MenuInterface* GetMenuInterface() noexcept;

} // namespace SFSE
