#pragma once

// A small DLL file laid out as a plugin of the script extender is, built by
// name for the tests, the fuzzer's seeds and the native build's stand-in for
// sfse-stillfront.dll: the export directory, its three tables, the exported
// names, the code (a `ret` for the load entry) and the version record, in one
// section or each part in a section of its own (`apart()`), with the faults a
// test asks for. Every size and address the headers give follows from the
// parts built, so a test names what it changes, never a byte offset.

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

inline void put_text(bytes& out, std::string_view text) {
    for (const char c : text) {
        out.push_back(static_cast<std::byte>(c));
    }
    out.push_back(std::byte{0});
}

struct image {
    // The PE32+ optional header's size with its 16 data directories; PE32's is 224.
    static constexpr std::size_t full_optional_header = 240;
    // The smallest optional header that still holds the export directory's entry.
    static constexpr std::size_t smallest_with_exports = 120;
    static constexpr std::size_t export_directory_bytes = 40;

    bool mz{true};
    std::optional<std::int32_t> nt_said; // where the DOS header says the NT headers are
    std::uint16_t machine{0x8664};
    std::uint16_t magic{0x20B}; // PE32+; 0x10B is PE32
    bool dll{true};
    std::size_t optional_size{full_optional_header};
    bool export_directory{true};
    std::vector<std::string> exports{std::string(SFSE::kLoadExport),
                                     std::string(SFSE::kVersionRecordExport)};
    std::string record_name{"stillfront"};
    REL::Version version{};
    std::size_t record_size{sizeof(SFSE::PluginVersionRecord)}; // less cuts the section there
    std::optional<std::size_t> cut;                             // keep only this many bytes
    bool sections_apart{false};
    std::size_t directory_size{export_directory_bytes}; // less: (apart) its section ends there
    std::optional<std::uint32_t> function_count;        // the count the directory declares
    bool last_name_zero{true};                          // false: (apart) its section ends before it
    std::size_t crowd_names{0};                         // more names, all of one text
    std::size_t crowd_length{0};                        // that text's letters
    bool crowd_tails{false};                            // each crowd name a letter further in
    enum listing : std::uint8_t { listed_first, listed_last };
    std::optional<listing> zeros_over; // a section of zeros at the others' addresses

    [[nodiscard]] image& named(std::string name) {
        record_name = std::move(name);
        return *this;
    }
    [[nodiscard]] image& of(REL::Version v) {
        version = v;
        return *this;
    }
    /// The directory with its tables, the names, the code and the record each
    /// in a section of its own, each starting at the address and the file
    /// offset where the one before ends; the directory last in its section,
    /// the names and the record last in theirs.
    [[nodiscard]] image& apart() {
        sections_apart = true;
        return *this;
    }
    /// A 32-bit image as a 32-bit linker writes it: machine i386 and PE32's header.
    [[nodiscard]] image& for_32_bit() {
        machine = 0x014C;
        magic = 0x10B;
        optional_size = 224;
        return *this;
    }
    /// The DOS header's pointer to the NT headers, which stay where they are.
    [[nodiscard]] image& nt_headers_at(std::int32_t offset) {
        nt_said = offset;
        return *this;
    }
    [[nodiscard]] image& optional_header(std::size_t size) {
        optional_size = size;
        return *this;
    }
    [[nodiscard]] image& exporting(std::vector<std::string> names) {
        exports = std::move(names);
        return *this;
    }
    /// The export directory's section ends `size` bytes into it (with `apart()`).
    [[nodiscard]] image& directory_bytes(std::size_t size) {
        directory_size = size;
        return *this;
    }
    [[nodiscard]] image& functions_declared(std::uint32_t count) {
        function_count = count;
        return *this;
    }
    /// The names' section ends just before the last text's zero (with `apart()`).
    [[nodiscard]] image& last_name_cut() {
        last_name_zero = false;
        return *this;
    }
    [[nodiscard]] image& record_bytes(std::size_t size) {
        record_size = size;
        return *this;
    }
    /// `names` more exported names after the others, each the one text of
    /// `length` letters 'a', each for the first function.
    [[nodiscard]] image& crowd(std::size_t names, std::size_t length) {
        crowd_names = names;
        crowd_length = length;
        return *this;
    }
    /// The crowd's names as tails of the one text: the first starts as many
    /// letters into it as there are names after it, the last is all of it.
    [[nodiscard]] image& tails() {
        crowd_tails = true;
        return *this;
    }
    /// One more section, of zeros, at the addresses of all the others: the
    /// loader's reading of an RVA takes the first in the table that holds it.
    [[nodiscard]] image& zeros_over_all(listing where) {
        zeros_over = where;
        return *this;
    }
    [[nodiscard]] image& cut_at(std::size_t size) {
        cut = size;
        return *this;
    }

    [[nodiscard]] bytes build() const {
        constexpr std::size_t nt = 0x40;
        constexpr std::size_t optional_header = nt + 24;
        constexpr std::uint32_t first_rva = 0x1000;
        const std::size_t count = exports.size();
        const std::size_t named = count + crowd_names;

        // The parts, each at its offset in its own bytes.
        bytes tables(4 * count + 4 * named + 2 * named);
        const std::size_t functions = 0;
        const std::size_t names = functions + 4 * count;
        const std::size_t ordinals = names + 4 * named;
        bytes texts;
        std::vector<std::size_t> name_at;
        for (const std::string& name : exports) {
            name_at.push_back(texts.size());
            put_text(texts, name);
        }
        const std::size_t crowd_at = texts.size();
        if (crowd_names != 0) {
            put_text(texts, std::string(crowd_length, 'a'));
        }
        bytes code{std::byte{0xC3}};
        bytes record(sizeof(SFSE::PluginVersionRecord));
        put(record, 0, SFSE::PluginVersionRecord::kRecordVersion, 4);
        put(record, 4, SFSE::PackPluginVersion(version), 4);
        for (std::size_t i = 0; i < std::min<std::size_t>(record_name.size(), 255); ++i) {
            record[8 + i] = static_cast<std::byte>(record_name[i]);
        }
        put(record, 520, 2, 4);
        put(record, 524, 8, 4);

        // Where each part lies: apart, each a section; together, one section of
        // the directory, the tables, the names, the code and the record (aligned).
        struct placed {
            std::size_t section;
            std::size_t offset;
        };
        std::vector<bytes> sections;
        placed directory_place{}, tables_place{}, texts_place{}, code_place{}, record_place{};
        if (sections_apart) {
            tables.resize(tables.size() + export_directory_bytes);
            tables_place = {0, 0};
            directory_place = {0, tables.size() - export_directory_bytes};
            sections = {tables, texts, code, record};
            texts_place = {1, 0};
            code_place = {2, 0};
            record_place = {3, 0};
        } else {
            bytes one(export_directory_bytes);
            tables_place = {0, one.size()};
            one.insert(one.end(), tables.begin(), tables.end());
            texts_place = {0, one.size()};
            one.insert(one.end(), texts.begin(), texts.end());
            code_place = {0, one.size()};
            one.insert(one.end(), code.begin(), code.end());
            one.resize((one.size() + 7) & ~std::size_t{7});
            record_place = {0, one.size()};
            one.insert(one.end(), record.begin(), record.end());
            sections = {one};
        }
        std::vector<std::uint32_t> section_rva;
        for (std::size_t i = 0, rva = first_rva; i < sections.size(); ++i) {
            section_rva.push_back(static_cast<std::uint32_t>(rva));
            rva += sections[i].size();
        }
        const auto rva_of = [&](placed p, std::size_t at = 0) {
            return section_rva[p.section] + p.offset + at;
        };

        bytes& dir = sections[directory_place.section];
        const std::size_t d = directory_place.offset;
        put(dir, d + 20, function_count.value_or(static_cast<std::uint32_t>(count)), 4);
        put(dir, d + 24, named, 4);
        put(dir, d + 28, rva_of(tables_place, functions), 4);
        put(dir, d + 32, rva_of(tables_place, names), 4);
        put(dir, d + 36, rva_of(tables_place, ordinals), 4);
        bytes& table = sections[tables_place.section];
        const std::size_t t = tables_place.offset;
        for (std::size_t i = 0; i < named; ++i) {
            const bool crowd_name = i >= count;
            const bool is_record = !crowd_name && exports[i] == SFSE::kVersionRecordExport;
            if (!crowd_name) {
                put(table, t + functions + 4 * i,
                    is_record ? rva_of(record_place) : rva_of(code_place), 4);
            }
            const std::size_t tail = crowd_tails && crowd_name ? named - 1 - i : 0;
            put(table, t + names + 4 * i,
                rva_of(texts_place, crowd_name ? crowd_at + tail : name_at[i]), 4);
            put(table, t + ordinals + 2 * i, crowd_name ? 0 : i, 2);
        }

        // The cuts a test asks for: each part's section ends early.
        sections[record_place.section].resize(
            record_place.offset + std::min(record_size, sizeof(SFSE::PluginVersionRecord)));
        if (sections_apart) {
            sections[directory_place.section].resize(
                directory_place.offset + std::min(directory_size, export_directory_bytes));
            if (!last_name_zero && !texts.empty()) {
                sections[texts_place.section].pop_back();
            }
        }

        // The section table in its order: the parts, and the zeros over all of them.
        struct listed {
            std::string_view name;
            std::uint32_t rva;
            const bytes* raw;
        };
        static constexpr std::string_view section_names[] = {".edata", ".names", ".text", ".data"};
        std::vector<listed> listing_order;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            listing_order.push_back(
                {sections_apart ? section_names[i] : ".rdata", section_rva[i], &sections[i]});
        }
        const bytes zeros(section_rva.back() + sections.back().size() - first_rva);
        if (zeros_over) {
            const listed over{".zeros", first_rva, &zeros};
            listing_order.insert(
                *zeros_over == listed_first ? listing_order.begin() : listing_order.end(), over);
        }

        const std::size_t table_at = optional_header + optional_size;
        const std::size_t headers =
            (table_at + 40 * listing_order.size() + 0x1FF) & ~std::size_t{0x1FF};
        bytes out(headers);
        put(out, 0, mz ? 0x5A4D : 0, 2);
        put(out, 0x3C, static_cast<std::uint32_t>(nt_said.value_or(nt)), 4);
        put(out, nt, 0x00004550, 4);
        put(out, nt + 4, machine, 2);
        put(out, nt + 6, listing_order.size(), 2);
        put(out, nt + 20, optional_size, 2);
        put(out, nt + 22, 0x0022 | (dll ? 0x2000 : 0), 2); // executable, large addresses
        put(out, optional_header, magic, 2);
        // PE32+'s data directories: those the optional header holds, a last one
        // it holds in part counted too, as a careless writer counts it.
        if (optional_size >= 112) {
            put(out, optional_header + 108,
                std::min<std::size_t>((optional_size - 112 + 7) / 8, 16), 4);
        }
        // The export directory's entry, as far as its address fits: the section
        // table written next takes the bytes past the header's end.
        if (export_directory && optional_size >= 116) {
            put(out, optional_header + 112, rva_of(directory_place), 4);
            put(out, optional_header + 116, export_directory_bytes, 4);
        }
        for (std::size_t i = 0; i < listing_order.size(); ++i) {
            const std::size_t header = table_at + 40 * i;
            const listed& section = listing_order[i];
            for (std::size_t c = 0; c < 8; ++c) {
                out[header + c] =
                    static_cast<std::byte>(c < section.name.size() ? section.name[c] : '\0');
            }
            put(out, header + 8, section.raw->size(), 4);
            put(out, header + 12, section.rva, 4);
            put(out, header + 16, section.raw->size(), 4);
            put(out, header + 20, out.size(), 4);
            put(out, header + 36, section.name == ".text" ? 0x60000020 : 0x40000040, 4);
            out.insert(out.end(), section.raw->begin(), section.raw->end());
        }
        if (cut) {
            out.resize(std::min(out.size(), *cut));
        }
        return out;
    }
};

} // namespace plugin_dll
