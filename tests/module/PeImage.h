#pragma once

// Small PE images with a version resource, built by name for the tests and
// the fuzzer's seeds: a version block of nodes, and the image around it with
// the faults a test asks for.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pe {

using bytes = std::vector<std::byte>;

/// One node of a version block (VS_VERSIONINFO, StringFileInfo, a string table, a string).
struct version_node {
    std::u16string key;
    bytes value;
    bool text{false};
    std::uint16_t value_length{0}; // characters for text, bytes otherwise
    std::vector<version_node> children;
};

inline void put16(bytes& out, std::size_t at, std::uint32_t value) {
    if (out.size() < at + 2) {
        out.resize(at + 2);
    }
    out[at] = std::byte(value & 0xFF);
    out[at + 1] = std::byte((value >> 8) & 0xFF);
}
inline void put32(bytes& out, std::size_t at, std::uint32_t value) {
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}
inline void pad4(bytes& out) {
    out.resize((out.size() + 3) & ~std::size_t{3});
}

/// A string value: the characters and a terminating zero.
inline version_node string(std::u16string key, std::u16string_view text) {
    version_node node{std::move(key), {}, true, static_cast<std::uint16_t>(text.size() + 1), {}};
    for (const char16_t c : text) {
        put16(node.value, node.value.size(), c);
    }
    put16(node.value, node.value.size(), 0);
    return node;
}

inline version_node table(std::u16string key, std::vector<version_node> children) {
    return {std::move(key), {}, true, 0, std::move(children)};
}

inline bytes encode(const version_node& node) {
    bytes out(6);
    for (const char16_t c : node.key) {
        put16(out, out.size(), c);
    }
    put16(out, out.size(), 0);
    pad4(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const version_node& child : node.children) {
        pad4(out);
        const bytes encoded = encode(child);
        out.insert(out.end(), encoded.begin(), encoded.end());
    }
    put16(out, 0, static_cast<std::uint32_t>(out.size()));
    put16(out, 2, node.value_length);
    put16(out, 4, node.text ? 1 : 0);
    return out;
}

/// VS_VERSIONINFO with a fixed record and the string table `table_key` holding
/// `key` = `text`, after a VarFileInfo block.
inline version_node version_info(std::u16string_view text, std::u16string table_key = u"040904B0",
                                 std::u16string key = u"ProductVersion") {
    version_node root{u"VS_VERSION_INFO", bytes(52), false, 52, {}};
    put32(root.value, 0, 0xFEEF04BD);
    root.children.push_back(table(u"VarFileInfo", {}));
    root.children.push_back(
        table(u"StringFileInfo", {table(std::move(table_key), {string(u"FileVersion", u"9.9.9.9"),
                                                               string(std::move(key), text)})}));
    return root;
}

/// A PE32+ image of one section ".rsrc" holding the resource directory
/// type -> name -> language -> the version block.
struct image {
    bytes version_block;
    bool mz{true};
    bool resource_directory{true};
    std::uint32_t type_id{16};
    std::uint32_t name_id{1};
    std::optional<std::size_t> cut; // keep only this many bytes

    [[nodiscard]] bytes build() const {
        constexpr std::size_t nt = 0x40;
        constexpr std::size_t optional_header = nt + 24;
        constexpr std::size_t optional_size = 240;
        constexpr std::size_t sections = optional_header + optional_size;
        constexpr std::size_t raw = 0x200;
        constexpr std::uint32_t rva = 0x1000;
        constexpr std::size_t block_at = 0x58;
        bytes out(raw);
        put16(out, 0, mz ? 0x5A4D : 0x0000);
        put32(out, 0x3C, nt);
        put32(out, nt, 0x00004550);
        put16(out, nt + 4, 0x8664);
        put16(out, nt + 6, 1);
        put16(out, nt + 20, optional_size);
        put16(out, optional_header, 0x20B);
        put32(out, optional_header + 108, 16);
        const std::size_t size = block_at + version_block.size();
        if (resource_directory) {
            put32(out, optional_header + 112 + 8 * 2, rva);
            put32(out, optional_header + 112 + 8 * 2 + 4, static_cast<std::uint32_t>(size));
        }
        for (std::size_t i = 0; i < 5; ++i) {
            out[sections + i] = std::byte(".rsrc"[i]);
        }
        put32(out, sections + 8, static_cast<std::uint32_t>(size));
        put32(out, sections + 12, rva);
        put32(out, sections + 16, static_cast<std::uint32_t>(size));
        put32(out, sections + 20, raw);
        // Three directories of one numbered entry each, then the data entry.
        const auto directory = [&](std::size_t at, std::uint32_t id, std::uint32_t target) {
            put16(out, raw + at + 14, 1);
            put32(out, raw + at + 16, id);
            put32(out, raw + at + 20, target);
        };
        directory(0x00, type_id, 0x80000000 | 0x18);
        directory(0x18, name_id, 0x80000000 | 0x30);
        directory(0x30, 0x409, 0x48);
        put32(out, raw + 0x48, rva + block_at);
        put32(out, raw + 0x4C, static_cast<std::uint32_t>(version_block.size()));
        out.resize(raw + block_at);
        out.insert(out.end(), version_block.begin(), version_block.end());
        if (cut) {
            out.resize(std::min(out.size(), *cut));
        }
        return out;
    }
};

} // namespace pe
