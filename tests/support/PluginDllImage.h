#pragma once

// A small DLL file laid out as a plugin of the script extender is, built by
// name for the tests, the fuzzer's seeds and the native build's stand-in for
// sfse-stillfront.dll: one section holding the export directory, the two
// exports (a `ret` for the load entry, the version record) and their names,
// with the faults a test asks for.

#include "REL/Version.h"
#include "SFSE/Interfaces.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plugin_dll {

using bytes = std::vector<std::byte>;

inline void put(bytes& out, std::size_t at, std::uint64_t value, std::size_t width) {
    if (out.size() < at + width) {
        out.resize(at + width);
    }
    for (std::size_t i = 0; i < width; ++i) {
        out[at + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
    }
}

struct image {
    bool mz{true};
    std::uint16_t machine{0x8664};
    std::uint16_t magic{0x20B}; // PE32+; 0x10B is PE32
    bool dll{true};
    bool export_directory{true};
    std::vector<std::string> exports{std::string(SFSE::kLoadExport),
                                     std::string(SFSE::kVersionRecordExport)};
    std::string record_name{"stillfront"};
    REL::Version version{};
    std::size_t record_size{sizeof(SFSE::PluginVersionRecord)}; // less cuts the section there
    std::optional<std::size_t> cut;                             // keep only this many bytes

    [[nodiscard]] image& named(std::string name) {
        record_name = std::move(name);
        return *this;
    }
    [[nodiscard]] image& of(REL::Version v) {
        version = v;
        return *this;
    }

    [[nodiscard]] bytes build() const {
        constexpr std::size_t nt = 0x40;
        constexpr std::size_t optional_header = nt + 24;
        constexpr std::size_t optional_size = 240;
        constexpr std::size_t sections = optional_header + optional_size;
        constexpr std::size_t raw = 0x200;
        constexpr std::uint32_t rva = 0x1000;
        bytes out(raw);
        put(out, 0, mz ? 0x5A4D : 0, 2);
        put(out, 0x3C, nt, 4);
        put(out, nt, 0x00004550, 4);
        put(out, nt + 4, machine, 2);
        put(out, nt + 6, 1, 2);
        put(out, nt + 20, optional_size, 2);
        put(out, nt + 22, 0x0022 | (dll ? 0x2000 : 0), 2); // executable, large addresses
        put(out, optional_header, magic, 2);
        put(out, optional_header + 108, 16, 4);
        for (std::size_t i = 0; i < 6; ++i) {
            out[sections + i] = static_cast<std::byte>(".rdata"[i]);
        }

        // The section: the directory, its three tables, the names, the code, the record.
        bytes section(40);
        const std::size_t count = exports.size();
        const std::size_t functions = section.size();
        const std::size_t names = functions + 4 * count;
        const std::size_t ordinals = names + 4 * count;
        section.resize(ordinals + 2 * count);
        std::vector<std::uint32_t> name_at;
        for (const std::string& name : exports) {
            name_at.push_back(static_cast<std::uint32_t>(section.size()));
            for (const char c : name) {
                section.push_back(static_cast<std::byte>(c));
            }
            section.push_back(std::byte{0});
        }
        const std::size_t code = section.size();
        section.push_back(std::byte{0xC3});
        section.resize((section.size() + 7) & ~std::size_t{7});
        const std::size_t record = section.size();
        section.resize(record + sizeof(SFSE::PluginVersionRecord));
        put(section, record, SFSE::PluginVersionRecord::kRecordVersion, 4);
        put(section, record + 4, SFSE::PackPluginVersion(version), 4);
        for (std::size_t i = 0; i < std::min<std::size_t>(record_name.size(), 255); ++i) {
            section[record + 8 + i] = static_cast<std::byte>(record_name[i]);
        }
        put(section, record + 520, 2, 4);
        put(section, record + 524, 8, 4);
        put(section, 20, count, 4);
        put(section, 24, count, 4);
        put(section, 28, rva + functions, 4);
        put(section, 32, rva + names, 4);
        put(section, 36, rva + ordinals, 4);
        for (std::size_t i = 0; i < count; ++i) {
            const bool is_record = exports[i] == SFSE::kVersionRecordExport;
            put(section, functions + 4 * i, rva + (is_record ? record : code), 4);
            put(section, names + 4 * i, rva + name_at[i], 4);
            put(section, ordinals + 2 * i, i, 2);
        }
        section.resize(record + std::min(record_size, sizeof(SFSE::PluginVersionRecord)));

        if (export_directory) {
            put(out, optional_header + 112, rva, 4);
            put(out, optional_header + 116, 40, 4);
        }
        put(out, sections + 8, section.size(), 4);
        put(out, sections + 12, rva, 4);
        put(out, sections + 16, section.size(), 4);
        put(out, sections + 20, raw, 4);
        put(out, sections + 36, 0x40000040, 4); // initialised data, readable
        out.insert(out.end(), section.begin(), section.end());
        if (cut) {
            out.resize(std::min(out.size(), *cut));
        }
        return out;
    }
};

} // namespace plugin_dll
