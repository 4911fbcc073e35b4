/*
 * Plays the host that SFSE::Init talks to: plain functions behind the load record note each call
 * in one global object and answer from its fields. reset() rebuilds that object and wires the
 * functions in, so it has to run before the record is handed to Init. reset_api_state() clears the
 * other side, the state that Init fills; a test that wants Init to start afresh needs both.
 */
#include "FakeHost.h"

#include "REL/Pack.h"
#include "SFSE/Logger.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

// The record that Init reads back from this program's own exports.
extern "C" __declspec(dllexport) constinit const SFSE::PluginVersionRecord SFSEPlugin_Version =
    SFSE::MakePluginVersionRecord("hosttest", "tests", {1, 2, 3, 4});

namespace fake_host {

namespace {

Host g_host;

void* query_interface(std::uint32_t id) {
    // Noted before the switch, so an id that is answered with null is on the list too.
    g_host.queried.push_back(id);
    switch (id) {
    case SFSE::MessagingInterface::kId:
        return g_host.offer_messaging ? &g_host.messaging : nullptr;
    case SFSE::TrampolineInterface::kId:
        return &g_host.trampoline;
    case SFSE::MenuInterface::kId:
        return g_host.offer_menu ? &g_host.menu : nullptr;
    case SFSE::TaskInterface::kId:
        return &g_host.task;
    default:
        return nullptr;
    }
}

SFSE::PluginHandle get_plugin_handle() {
    ++g_host.handle_calls;
    return g_host.handle;
}

bool register_listener(SFSE::PluginHandle handle, const char* sender,
                       SFSE::MessagingInterface::EventCallback cb) {
    g_host.listener_handles.push_back(handle);
    // Copied into a std::string, so `sender` must not be null.
    g_host.listener_senders.emplace_back(sender);
    g_host.listeners.push_back(cb);
    return g_host.accept_listener;
}

bool register_callback(SFSE::MenuInterface::MenuCallback cb) {
    g_host.menu_callbacks.push_back(cb);
    return g_host.menu_answer;
}

// The address library for this program's product version (host.rc), in the
// working directory, written once before any test runs.
class AddressLibrary : public testing::Environment {
public:
    void SetUp() override {
        const REL::database::entry_t entries[] = {{1, 0x1000}, {2, 0x2000}};
        const auto bytes = REL::database::pack(
            entries, {.version = {1, 0, 77, 3}, .pointer_size = 8, .name = "hosttest"});
        std::filesystem::create_directories("Data/SFSE/Plugins");
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before a test can open it.
        std::ofstream("Data/SFSE/Plugins/versionlib-1-0-77-3-1.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};
// googletest owns and deletes the environment, so nothing here may delete it.
[[maybe_unused]] testing::Environment* const g_library =
    testing::AddGlobalTestEnvironment(new AddressLibrary);

} // namespace

Host& host() {
    return g_host;
}

Host& reset() {
    // Assigned in place, so references from host() and the addresses of the interfaces stay the
    // same, while the lists and the counter start empty again.
    g_host = Host{};
    g_host.messaging = {SFSE::MessagingInterface::kVersion, &register_listener};
    g_host.trampoline = {SFSE::TrampolineInterface::kVersion};
    g_host.menu = {SFSE::MenuInterface::kVersion, &register_callback};
    g_host.task = {SFSE::TaskInterface::kVersion};
    g_host.load.query_interface = &query_interface;
    g_host.load.get_plugin_handle = &get_plugin_handle;
    return g_host;
}

void reset_api_state() {
    auto& state = SFSE::detail::APIState::get();
    state.plugin_name = {};
    state.plugin_version = {};
    state.plugin_handle = SFSE::kInvalidPluginHandle;
    state.trampoline_interface = nullptr;
    state.messaging_interface = nullptr;
    state.menu_interface = nullptr;
    state.task_interface = nullptr;
    state.initialised = false;
    // A logger without sinks becomes the default; the old one closes its file once its last owner
    // lets go.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("closed"));
}

std::filesystem::path log_file() {
    return SFSE::log::log_directory().value() / L"hosttest.log";
}

std::string read_log() {
    // Binary mode keeps the \r\n that tests look for; a file that cannot be opened reads as an
    // empty string.
    std::ifstream in(log_file(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace fake_host
