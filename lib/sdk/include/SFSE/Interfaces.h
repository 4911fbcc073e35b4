#pragma once

// The records that the SFSE host and the plugin exchange: the load record, the
// interface tables, the message record and the plugin's own version record.
// They are binary formats fixed by the host (little-endian, 8-byte pointers,
// the x64 calling convention), so every offset is checked at compile time.
// Platform-free.

#include "REL/Version.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

// The game's record handed to menu callbacks; the plugin defines it (GameTypes.h).
struct GameMenu;

namespace SFSE {

using PluginHandle = std::uint32_t;
inline constexpr PluginHandle kInvalidPluginHandle = 0xFFFF'FFFF;

/// The host's load record, passed to SFSEPlugin_Load. Valid until that returns.
struct LoadInterface {
    using QueryInterfaceFn = void* (*)(std::uint32_t id);
    using GetPluginHandleFn = PluginHandle (*)();

    std::byte unused[16];
    QueryInterfaceFn query_interface; // null result: interface not offered
    GetPluginHandleFn get_plugin_handle;
};
static_assert(offsetof(LoadInterface, query_interface) == 16);
static_assert(offsetof(LoadInterface, get_plugin_handle) == 24);

/// Query id 1.
struct MessagingInterface {
    static constexpr std::uint32_t kId = 1;
    static constexpr std::uint32_t kVersion = 1; // newest layout understood

    struct Message {
        std::byte unused[8];
        std::uint32_t type;
    };

    using EventCallback = void (*)(Message*);
    using RegisterListenerFn = bool (*)(PluginHandle, const char* sender, EventCallback);

    /// Registers `callback` for the messages of `sender` with this plugin's
    /// handle. Gives the host's answer; a refusal is also logged at error level.
    bool RegisterListener(EventCallback callback, const char* sender = "SFSE") const;

    std::uint32_t version;
    RegisterListenerFn register_listener;
};
static_assert(offsetof(MessagingInterface, version) == 0);
static_assert(offsetof(MessagingInterface, register_listener) == 8);
static_assert(offsetof(MessagingInterface::Message, type) == 8);

/// Query id 2; held, never used.
struct TrampolineInterface {
    static constexpr std::uint32_t kId = 2;
    static constexpr std::uint32_t kVersion = 1;

    std::uint32_t version;
};

/// Query id 3.
struct MenuInterface {
    static constexpr std::uint32_t kId = 3;
    static constexpr std::uint32_t kVersion = 2;

    using MenuCallback = void (*)(GameMenu*);
    using RegisterMenuCallbackFn = bool (*)(MenuCallback);

    /// Hands `callback` to the host (no plugin handle) and gives its answer
    /// unexamined. Logs nothing.
    bool RegisterMenuCallback(MenuCallback callback) const;

    std::uint32_t version;
    RegisterMenuCallbackFn register_callback;
};
static_assert(offsetof(MenuInterface, version) == 0);
static_assert(offsetof(MenuInterface, register_callback) == 8);

/// Query id 4; held, never used.
struct TaskInterface {
    static constexpr std::uint32_t kId = 4;
    static constexpr std::uint32_t kVersion = 1;

    std::uint32_t version;
};

/// major 8 bits, minor 8 bits, patch 12 bits, build 4 bits, high to low. Parts
/// wider than their field are cut to it.
[[nodiscard]] constexpr std::uint32_t PackPluginVersion(REL::Version v) noexcept {
    return (std::uint32_t{v.major} & 0xFFu) << 24 | (std::uint32_t{v.minor} & 0xFFu) << 16 |
           (std::uint32_t{v.patch} & 0xFFFu) << 4 | (std::uint32_t{v.build} & 0xFu);
}

[[nodiscard]] constexpr REL::Version UnpackPluginVersion(std::uint32_t packed) noexcept {
    return {static_cast<std::uint16_t>(packed >> 24),
            static_cast<std::uint16_t>((packed >> 16) & 0xFFu),
            static_cast<std::uint16_t>((packed >> 4) & 0xFFFu),
            static_cast<std::uint16_t>(packed & 0xFu)};
}

/// The record the host reads from the export SFSEPlugin_Version (604 bytes).
struct PluginVersionRecord {
    static constexpr std::uint32_t kRecordVersion = 1;
    static constexpr std::size_t kTextSize = 256;

    std::uint32_t record_version;
    std::uint32_t plugin_version; // PackPluginVersion
    char name[kTextSize];         // NUL-terminated, zero-padded
    char author[kTextSize];
    std::uint32_t first_flags;
    std::uint32_t second_flags;
    std::uint32_t words[16];
    std::uint32_t tail_words[3];
};
static_assert(sizeof(PluginVersionRecord) == 604);
static_assert(offsetof(PluginVersionRecord, plugin_version) == 4);
static_assert(offsetof(PluginVersionRecord, name) == 8);
static_assert(offsetof(PluginVersionRecord, author) == 264);
static_assert(offsetof(PluginVersionRecord, first_flags) == 520);
static_assert(offsetof(PluginVersionRecord, second_flags) == 524);
static_assert(offsetof(PluginVersionRecord, words) == 528);
static_assert(offsetof(PluginVersionRecord, tail_words) == 592);

/// The names the host looks the plugin's two exports up by.
inline constexpr std::string_view kVersionRecordExport = "SFSEPlugin_Version";
inline constexpr std::string_view kLoadExport = "SFSEPlugin_Load";

/// What the host takes from a version record: the name up to its NUL (at
/// most the field) and the unpacked version.
struct PluginIdentity {
    std::string_view name; // points into the record's bytes
    REL::Version version;
};

/// The identity in `bytes` laid out as a PluginVersionRecord, or none when
/// they are fewer than a record's.
[[nodiscard]] inline std::optional<PluginIdentity>
ReadPluginVersionRecord(std::span<const std::byte> bytes) noexcept {
    if (bytes.size() < sizeof(PluginVersionRecord)) {
        return std::nullopt;
    }
    const auto* name =
        reinterpret_cast<const char*>(bytes.data() + offsetof(PluginVersionRecord, name));
    std::uint32_t packed = 0;
    for (std::size_t i = sizeof packed; i-- > 0;) {
        packed = packed << 8 | std::to_integer<std::uint32_t>(
                                   bytes[offsetof(PluginVersionRecord, plugin_version) + i]);
    }
    const void* end = std::memchr(name, 0, PluginVersionRecord::kTextSize);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - name)
                                   : PluginVersionRecord::kTextSize;
    return PluginIdentity{std::string_view(name, length), UnpackPluginVersion(packed)};
}

/// The record for a plugin, built at compile time: flag words 2 and 8, every
/// other word zero. A name or author that does not fit with its NUL is a
/// compile error.
[[nodiscard]] consteval PluginVersionRecord
MakePluginVersionRecord(std::string_view name, std::string_view author, REL::Version version) {
    PluginVersionRecord record{};
    record.record_version = PluginVersionRecord::kRecordVersion;
    record.plugin_version = PackPluginVersion(version);
    if (name.size() >= PluginVersionRecord::kTextSize ||
        author.size() >= PluginVersionRecord::kTextSize) {
        throw "plugin name or author too long for the version record";
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        record.name[i] = name[i];
    }
    for (std::size_t i = 0; i < author.size(); ++i) {
        record.author[i] = author[i];
    }
    record.first_flags = 2;
    record.second_flags = 8;
    return record;
}

} // namespace SFSE
