/*
 * Plays the host towards plugin DLLs loaded into this process: it gives them tables of function
 * pointers, calls their load function and prints what they asked for. start_host fills the tables
 * in one static state object, so it must run before load_plugin passes a pointer to them. While a
 * plugin loads, its calls come back into the free functions here, which reach the state through
 * host() because plain function pointers carry no context. The listeners and callbacks gathered
 * that way are kept for send_message and create_menu_movie; no DLL is unloaded here, and those
 * stored pointers depend on that.
 */
#include "Host.h"

#include "ImportPatch.h"
#include "Text.h"

#include <cstddef>
#include <cstring>
#include <fmt/format.h>
#include <mutex>
#include <string_view>
#include <vector>
#include <windows.h>

namespace simgame {
namespace {

// The host's records, laid out by their byte offsets (independent of the
// plugin's declarations).
struct LoadInterface {
    std::uint32_t host_version{0x00000B00};
    std::uint32_t runtime_version{0x01071700};
    std::uint32_t editor_version{0};
    std::uint32_t is_editor{0};
    void* (*query_interface)(std::uint32_t id){nullptr};
    std::uint32_t (*get_plugin_handle)(){nullptr};
};
// Four 32-bit fields fill 16 bytes, so the first pointer lands at 16 and, with 8-byte pointers,
// the second at 24. An added field or a 32-bit build stops the compile here instead of giving
// plugins a shifted table.
static_assert(offsetof(LoadInterface, query_interface) == 16);
static_assert(offsetof(LoadInterface, get_plugin_handle) == 24);

using Listener = void (*)(void* message);
using MenuCallback = void (*)(GameMenu* menu);

struct MessagingInterface {
    std::uint32_t version{1};
    std::uint32_t unused4{0};
    bool (*register_listener)(std::uint32_t handle, const char* sender, Listener listener){nullptr};
    void* unused16{nullptr};
};
static_assert(offsetof(MessagingInterface, register_listener) == 8);

struct MenuInterface {
    std::uint32_t version{2};
    std::uint32_t unused4{0};
    bool (*register_callback)(MenuCallback callback){nullptr};
};
static_assert(offsetof(MenuInterface, register_callback) == 8);

// Serves the interfaces of which only the version gets set, trampoline and task. The four pointer
// slots stay null, so a plugin can fetch the table and read its version but finds no function in
// it.
struct PlainInterface {
    std::uint32_t version{1};
    std::uint32_t unused4{0};
    void* unused8[4]{};
};

struct Message {
    const char* sender{"SFSE"};
    std::uint32_t type{0};
    // The length goes with no data: the pointer below stays null, so a listener must not read data
    // on the strength of this number.
    std::uint32_t data_length{0xDEAD};
    void* data{nullptr};
};
static_assert(offsetof(Message, type) == 8);

struct RegisteredListener {
    std::uint32_t handle;
    // Kept as a copy, so the plugin's own text need not outlive the registration call.
    std::string sender;
    Listener listener;
};

// queries and handle_calls are started afresh for each plugin, while listeners and menu_callbacks
// grow across all of them.
struct HostState {
    Options options;
    LoadInterface load_interface;
    MessagingInterface messaging;
    PlainInterface trampoline;
    MenuInterface menu;
    PlainInterface task;
    std::uint32_t loading_handle{0}; // the plugin inside its load function
    std::vector<std::uint32_t> queries;
    int handle_calls{0};
    std::vector<RegisteredListener> listeners;
    std::vector<MenuCallback> menu_callbacks;
};

HostState& host() {
    // Built on the first call and kept until the process exits, so the table addresses handed to
    // plugins do not move or expire.
    static HostState state;
    return state;
}

// Plugin 1 gets handle 7 and plugin 2 gets 8, which leaves 0 to mean that no plugin is loading.
constexpr std::uint32_t kFirstHandle = 7;

// Notes the id before deciding on it, so unknown ids, withheld interfaces and repeated requests
// also appear in the list load_plugin prints. The pointers returned lead into the host's own
// state, not to copies.
void* query_interface(std::uint32_t id) {
    HostState& state = host();
    state.queries.push_back(id);
    const Options& options = state.options;
    switch (id) {
    case 1:
        return options.messaging.offered ? &state.messaging : nullptr;
    case 2:
        return options.trampoline.offered ? &state.trampoline : nullptr;
    case 3:
        return options.menu.offered ? &state.menu : nullptr;
    case 4:
        return options.task.offered ? &state.task : nullptr;
    default:
        return nullptr;
    }
}

// Gives the handle of the plugin inside its load function; a call made at another time gets 0, but
// is still counted.
std::uint32_t get_plugin_handle() {
    ++host().handle_calls;
    return host().loading_handle;
}

bool register_listener(std::uint32_t handle, const char* sender, Listener listener) {
    HostState& state = host();
    // Only the scenario's refusal option or a null listener leads to a refusal. A handle other
    // than the expected one is printed but does not count against the plugin.
    const bool accepted = !state.options.refuse_listener && listener != nullptr;
    say(fmt::format("host listener handle={} expected={} sender={} {}", handle,
                    state.loading_handle, sender ? sender : "(null)",
                    accepted ? "accepted" : "refused"));
    if (accepted) {
        // A null sender is stored as an empty text, which the comparison with "SFSE" in
        // send_message passes over.
        state.listeners.push_back({handle, sender ? sender : "", listener});
    }
    return accepted;
}

// Answers true for a null callback as well, but leaves it out of the list, so create_menu_movie
// can call each entry without a check.
bool register_menu_callback(MenuCallback callback) {
    say(fmt::format("host menu callback registered by plugin handle={}", host().loading_handle));
    if (callback != nullptr) {
        host().menu_callbacks.push_back(callback);
    }
    return true;
}

bool all_zero(const unsigned char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// Copies the bytes rather than casting the pointer, so the address needs no particular alignment.
std::uint32_t load_u32(const unsigned char* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The 604-byte record, field by field as the host reads it.
void check_version_record(const void* address) {
    const auto* record = static_cast<const unsigned char*>(address);
    // Reads a 256-byte text field without running past it when no terminator is present. The
    // padding counts as good only if a terminator exists and every byte after the text is zero:
    // for "abc", the 253 bytes from the terminator on are checked.
    const auto text_field = [&](std::size_t offset) {
        const auto* field = reinterpret_cast<const char*>(record + offset);
        const std::size_t length = strnlen(field, 256);
        const bool padded = length < 256 && all_zero(record + offset + length, 256 - length);
        return std::pair{std::string(field, length), padded};
    };
    // The two texts lie back to back, at bytes 8 to 263 and 264 to 519. The flags follow at 520
    // and 524, and the tail is the last 76 bytes, 528 to 603.
    const auto [name, name_padded] = text_field(8);
    const auto [author, author_padded] = text_field(264);
    say(fmt::format("record layout={} version=0x{:08X} name={} name_padding={} flags={},{} tail={}",
                    load_u32(record), load_u32(record + 4), name, name_padded ? "zero" : "bad",
                    load_u32(record + 520), load_u32(record + 524),
                    all_zero(record + 528, 604 - 528) ? "zero" : "bad"));
    say(fmt::format("record author=\"{}\" author_terminated={}", author, author_padded ? 1 : 0));

    MEMORY_BASIC_INFORMATION info{};
    // Asks Windows for the protection of the page that holds the record; anything other than
    // PAGE_READONLY is printed as its raw number. If the query fails, no protection line appears.
    if (VirtualQuery(address, &info, sizeof info) != 0) {
        say(fmt::format("record protection={}", info.Protect == PAGE_READONLY
                                                    ? "readonly"
                                                    : fmt::format("0x{:X}", info.Protect)));
    }
}

// Walks the export directory of the mapped image. A module handle is the image's base address, so
// each relative address in the headers becomes a pointer by adding it to base.
void report_exports(HMODULE module) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::string names;
    if (directory.VirtualAddress != 0) {
        const auto* exports =
            reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
        const auto* name_rvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
        for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
            if (i != 0) {
                names += ',';
            }
            names += reinterpret_cast<const char*>(base + name_rvas[i]);
        }
        // The function count can exceed the number of names, since exports may exist by ordinal
        // alone.
        say(fmt::format("exports functions={} names={}", exports->NumberOfFunctions, names));
    } else {
        say("exports none");
    }
}

// Looks a key up in the string table for US English (0409) in Unicode (04B0); a file with its
// strings under another language gives "(none)".
std::string version_string(const std::vector<unsigned char>& block, const wchar_t* key) {
    void* value = nullptr;
    UINT length = 0;
    std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) {
        return "(none)";
    }
    // The length counts characters including the terminator, hence the minus one. The zero test
    // above must come first, because the unsigned subtraction would wrap to a huge length.
    return to_utf8(std::wstring_view(static_cast<const wchar_t*>(value), length - 1));
}

void report_version_resource(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<unsigned char> block(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data())) {
        say("resource none");
        return;
    }
    void* fixed = nullptr;
    UINT fixed_size = 0;
    std::string fixed_text = "(none)";
    if (VerQueryValueW(block.data(), L"\\", &fixed, &fixed_size) &&
        fixed_size >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
        // Each 32-bit half packs two 16-bit numbers, the high word first: 0x00010002 prints as
        // 1.2.
        fixed_text = fmt::format("{}.{}.{}.{}/{}.{}.{}.{}", HIWORD(info->dwFileVersionMS),
                                 LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS),
                                 LOWORD(info->dwFileVersionLS), HIWORD(info->dwProductVersionMS),
                                 LOWORD(info->dwProductVersionMS), HIWORD(info->dwProductVersionLS),
                                 LOWORD(info->dwProductVersionLS));
    }
    say(fmt::format(
        "resource FileVersion={} ProductVersion={} InternalName={} ProductName={} fixed={}",
        version_string(block, L"FileVersion"), version_string(block, L"ProductVersion"),
        version_string(block, L"InternalName"), version_string(block, L"ProductName"), fixed_text));
}

} // namespace

void start_host(const Options& options) {
    HostState& state = host();
    state.options = options;
    state.load_interface.query_interface = &query_interface;
    state.load_interface.get_plugin_handle = &get_plugin_handle;
    state.messaging.version = options.messaging.version;
    state.messaging.register_listener = &register_listener;
    state.trampoline.version = options.trampoline.version;
    state.menu.version = options.menu.version;
    state.menu.register_callback = &register_menu_callback;
    state.task.version = options.task.version;
}

bool load_runtime(const std::wstring& path) {
    if (LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES) == nullptr) {
        say(fmt::format("runtime load failed: error {}", GetLastError()));
        return false;
    }
    say("runtime loaded");
    return true;
}

// The return value tells whether the plugin could be called, not whether it was content: a false
// from its load function is printed, and true still goes back so that the caller continues with
// the next plugin.
bool load_plugin(const std::wstring& path, int index, bool timing) {
    HostState& state = host();
    HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr) {
        say(fmt::format("plugin {} load failed: error {}", index, GetLastError()));
        return false;
    }
    say(fmt::format("plugin {} box-capture={}", index,
                    test_support::capture_message_boxes(module) ? "on" : "off"));
    if (state.options.api_set_names_unknown) {
        say(fmt::format("plugin {} api-set-names={}", index,
                        test_support::hide_api_set_names(module) ? "unknown" : "not-imported"));
    }
    void* record = reinterpret_cast<void*>(GetProcAddress(module, "SFSEPlugin_Version"));
    void* load = reinterpret_cast<void*>(GetProcAddress(module, "SFSEPlugin_Load"));
    if (record == nullptr || load == nullptr) {
        say(fmt::format("plugin {} exports missing: record={} load={}", index, record ? 1 : 0,
                        load ? 1 : 0));
        return false;
    }
    // The detailed reports are made for the first plugin only, before its load function has run.
    if (index == 1) {
        check_version_record(record);
        report_exports(module);
        report_version_resource(path);
    }

    // Must be set before the call below, since the plugin's calls back into the host read it.
    // Index 3 gives 7 + 3 - 1 = 9.
    state.loading_handle = kFirstHandle + static_cast<std::uint32_t>(index) - 1;
    state.queries.clear();
    state.handle_calls = 0;
    using LoadFunction = bool (*)(const LoadInterface*);
    const auto load_function = reinterpret_cast<LoadFunction>(load);
    const LoadInterface* load_record =
        state.options.null_load_record ? nullptr : &state.load_interface;

    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};
    LARGE_INTEGER end{};
    QueryPerformanceFrequency(&frequency);
    // The two counter readings enclose nothing but the load call, so formatting and printing of
    // the results stay out of the measured time.
    QueryPerformanceCounter(&start);
    const bool result = load_function(load_record);
    QueryPerformanceCounter(&end);

    std::string queries;
    for (std::uint32_t id : state.queries) {
        if (!queries.empty()) {
            queries += ',';
        }
        queries += std::to_string(id);
    }
    say(fmt::format("plugin {} load returned {}", index, result ? 1 : 0));
    say(fmt::format("host plugin={} queries={} handle_calls={}", index,
                    queries.empty() ? "none" : queries, state.handle_calls));
    if (timing) {
        // Turns counter ticks into microseconds: 25000 ticks at 10000000 per second give 2500.0.
        const double micros = static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                              static_cast<double>(frequency.QuadPart);
        say(fmt::format("timing load {} {:.1f}", index, micros));
    }
    state.loading_handle = 0;
    return true;
}

// Hands one message object on this stack to the listeners in turn, so it is valid only during the
// call, and a change made by one is seen by the next. A listener must not register another
// meanwhile, because the loop walks the live vector.
void send_message(std::uint32_t type) {
    Message message;
    message.type = type;
    for (const RegisteredListener& listener : host().listeners) {
        if (listener.sender == "SFSE") {
            listener.listener(&message);
        }
    }
}

// Calls back in order of registration, across all plugins. As with messages, the list must not
// grow during the loop; storm runs both functions from several threads at once.
void create_menu_movie(GameMenu* menu) {
    for (MenuCallback callback : host().menu_callbacks) {
        callback(menu);
    }
}

} // namespace simgame
