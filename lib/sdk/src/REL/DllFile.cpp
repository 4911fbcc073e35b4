#include "REL/DllFile.h"

#include "REL/LittleEndian.h"
#include "REL/PeLayout.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace REL {
namespace {

// What a DLL's reader needs beyond the headers' layout (REL/PeLayout.h).
constexpr std::size_t export_directory_field =
    pe::directories_field + pe::export_directory * pe::directory_size;
constexpr std::uint16_t amd64 = 0x8664;
constexpr std::uint16_t i386 = 0x014C;
constexpr std::uint16_t file_dll = 0x2000;
constexpr std::size_t function_count_field = 20; // in the export directory
constexpr std::size_t name_count_field = 24;
constexpr std::size_t functions_field = 28;
constexpr std::size_t names_field = 32;
constexpr std::size_t ordinals_field = 36; // its last field, to the directory's 40th byte

struct section {
    std::uint32_t address;
    std::uint32_t raw_size;
    std::uint32_t raw_offset;
};

// Which section holds each RVA in the file's bytes: the first in the table
// where several do. The address space is cut once into pieces, each held by
// one section or none, so that each lookup is a binary search: a file of
// thousands of sections and millions of names costs their sum, not their
// product.
class section_map {
public:
    section_map(std::span<const std::byte> file, std::vector<section> sections)
        : file_(file), sections_(std::move(sections)) {
        struct edge {
            std::uint64_t at;
            std::size_t index;
            bool starts;
        };
        std::vector<edge> edges;
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            const section& s = sections_[i];
            if (s.raw_size != 0) {
                edges.push_back({s.address, i, true});
                edges.push_back({std::uint64_t{s.address} + s.raw_size, i, false});
            }
        }
        std::sort(edges.begin(), edges.end(),
                  [](const edge& a, const edge& b) { return a.at < b.at; });
        std::set<std::size_t> open; // the sections holding the addresses from this edge on
        for (std::size_t e = 0; e < edges.size();) {
            const std::uint64_t at = edges[e].at;
            for (; e < edges.size() && edges[e].at == at; ++e) {
                if (edges[e].starts) {
                    open.insert(edges[e].index);
                } else {
                    open.erase(edges[e].index);
                }
            }
            const std::size_t holder = open.empty() ? none : *open.begin();
            if (pieces_.empty() || pieces_.back().holder != holder) {
                pieces_.push_back({at, holder});
            }
        }
    }

    // The file's bytes at `rva` to the end of its section's bytes in the
    // file; empty when no section holds it in the file.
    [[nodiscard]] std::span<const std::byte> at(std::uint32_t rva) const {
        const auto after =
            std::upper_bound(pieces_.begin(), pieces_.end(), rva,
                             [](std::uint32_t value, const piece& p) { return value < p.start; });
        if (after == pieces_.begin() || std::prev(after)->holder == none) {
            return {};
        }
        const section& s = sections_[std::prev(after)->holder];
        const std::size_t into = rva - s.address;
        return file_.subspan(std::size_t{s.raw_offset} + into, s.raw_size - into);
    }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    struct piece {
        std::uint64_t start; // to the next piece's start
        std::size_t holder;  // the section's index, or none
    };

    std::span<const std::byte> file_;
    std::vector<section> sections_;
    std::vector<piece> pieces_;
};

// The exported names' texts, each up to its zero and at most max_export_name
// bytes long. A long text once searched is remembered by the zero that ends
// it, so that a name starting inside it is answered at once and a search
// stops where it begins: a file of millions of names pointing into one long
// text costs its size, not its size for each name.
class name_reader {
public:
    explicit name_reader(std::span<const std::byte> file) : file_(file) {}

    struct read {
        std::string_view text;
        std::optional<dll_fault> fault;
    };

    // The text that starts `bytes` (a name's bytes to its section's end in
    // the file): damaged when the section ends first, too long past the limit.
    read text(std::span<const std::byte> bytes) {
        if (bytes.empty()) {
            return {{}, dll_fault::damaged};
        }
        const auto start = static_cast<std::size_t>(bytes.data() - file_.data());
        // The first remembered text that ends at or after the start.
        const auto next = texts_.lower_bound(start);
        std::size_t zero = 0;
        if (next != texts_.end() && next->second <= start) {
            zero = next->first;
        } else {
            const bool before_next =
                next != texts_.end() &&
                next->second - start <= std::min(bytes.size(), max_export_name);
            const std::size_t searched =
                before_next ? next->second - start : std::min(bytes.size(), max_export_name + 1);
            const void* found = std::memchr(bytes.data(), 0, searched);
            if (found) {
                zero = start + static_cast<std::size_t>(static_cast<const std::byte*>(found) -
                                                        bytes.data());
            } else if (before_next) {
                zero = next->first; // its bytes up to that text's have no zero
            } else {
                return {{},
                        searched > max_export_name ? dll_fault::name_too_long : dll_fault::damaged};
            }
        }
        const std::size_t length = zero - start;
        // A remembered text may belong to another section that runs on further.
        if (length >= bytes.size()) {
            return {{}, dll_fault::damaged};
        }
        if (length > max_export_name) {
            return {{}, dll_fault::name_too_long};
        }
        if (length >= remembered_length) {
            auto [text, added] = texts_.try_emplace(zero, start);
            text->second = std::min(text->second, start);
        }
        return {std::string_view(reinterpret_cast<const char*>(bytes.data()), length),
                std::nullopt};
    }

private:
    // Shorter texts are searched again: their cost is bounded, and keeping
    // each would cost memory for every name.
    static constexpr std::size_t remembered_length = 64;

    std::span<const std::byte> file_;
    // By the offset of a text's zero: the first offset of that text.
    std::map<std::size_t, std::size_t> texts_;
};

// What a DLL's exports are read through: where its optional header starts,
// its size, and the sections' table.
struct headers {
    std::size_t optional;
    std::uint16_t optional_size;
    std::vector<section> sections;
};

// The headers' checks of read_image_file; none after a fault, which is put
// in `result`.
std::optional<headers> read_headers(std::span<const std::byte> file, image_kind kind,
                                    dll_file& result) {
    const auto fail = [&](dll_fault fault) -> std::optional<headers> {
        result.fault = fault;
        return std::nullopt;
    };
    if (file.empty()) {
        return fail(dll_fault::empty);
    }
    const auto signature = read_le<std::uint16_t>(file, 0);
    if (!signature) {
        return fail(dll_fault::cut_short);
    }
    if (*signature != pe::mz) {
        return fail(dll_fault::not_an_image);
    }
    const auto nt_offset = read_le<std::int32_t>(file, pe::nt_offset_field);
    if (!nt_offset) {
        return fail(dll_fault::cut_short);
    }
    if (*nt_offset < 0) {
        return fail(dll_fault::not_an_image);
    }
    const auto nt = static_cast<std::size_t>(*nt_offset);
    const auto nt_signature = read_le<std::uint32_t>(file, nt);
    const auto characteristics = read_le<std::uint16_t>(file, nt + pe::characteristics_field);
    if (nt_signature && *nt_signature != pe::signature) {
        return fail(dll_fault::not_an_image);
    }
    if (!characteristics) {
        return fail(dll_fault::cut_short);
    }
    result.machine = *read_le<std::uint16_t>(file, nt + pe::machine_field);
    if (result.machine == i386) {
        return fail(dll_fault::for_32_bit);
    }
    if (result.machine != amd64) {
        return fail(dll_fault::other_machine);
    }
    const std::size_t optional = nt + pe::optional_header_offset;
    const auto magic = read_le<std::uint16_t>(file, optional);
    if (!magic) {
        return fail(dll_fault::cut_short);
    }
    if (*magic == pe::pe32) {
        return fail(dll_fault::for_32_bit);
    }
    if (*magic != pe::pe32_plus) {
        return fail(dll_fault::not_an_image);
    }
    const bool dll = (*characteristics & file_dll) != 0;
    if (kind == image_kind::dll && !dll) {
        return fail(dll_fault::not_a_dll);
    }
    if (kind == image_kind::program && dll) {
        return fail(dll_fault::not_a_program);
    }
    const std::uint16_t optional_size = *read_le<std::uint16_t>(file, nt + pe::optional_size_field);
    const std::uint16_t count = *read_le<std::uint16_t>(file, nt + pe::section_count_field);
    const std::size_t table = optional + optional_size;
    if (table > file.size() || (file.size() - table) / pe::section_header_size < count) {
        return fail(dll_fault::cut_short);
    }
    std::vector<section> sections;
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t header = table + index * pe::section_header_size;
        const section s{*read_le<std::uint32_t>(file, header + pe::virtual_address_field),
                        *read_le<std::uint32_t>(file, header + pe::raw_size_field),
                        *read_le<std::uint32_t>(file, header + pe::raw_offset_field)};
        // What a copy that stopped early lacks: the last sections' bytes.
        if (s.raw_size != 0 &&
            (s.raw_offset > file.size() || file.size() - s.raw_offset < s.raw_size)) {
            return fail(dll_fault::cut_short);
        }
        sections.push_back(s);
    }
    return headers{optional, optional_size, std::move(sections)};
}

} // namespace

dll_file read_image_file(std::span<const std::byte> file, image_kind kind) {
    dll_file result;
    static_cast<void>(read_headers(file, kind, result));
    return result;
}

dll_file read_dll_file(std::span<const std::byte> file) {
    dll_file result;
    const auto fail = [&](dll_fault fault) {
        result.fault = fault;
        return result;
    };
    std::optional<headers> read = read_headers(file, image_kind::dll, result);
    if (!read) {
        return result;
    }
    const std::size_t optional = read->optional;
    const std::uint16_t optional_size = read->optional_size;
    // An optional header too short for the export directory's entry has none.
    const bool declared =
        optional_size >= export_directory_field + 8 &&
        read_le<std::uint32_t>(file, optional + pe::directory_count_field).value_or(0) != 0;
    const std::uint32_t directory =
        declared ? read_le<std::uint32_t>(file, optional + export_directory_field).value_or(0) : 0;
    if (directory == 0) {
        return fail(dll_fault::no_exports);
    }
    // Each field read where the directory's bytes hold it: one cut short
    // within its 40 bytes lacks the last of them.
    const section_map map(file, std::move(read->sections));
    const std::span<const std::byte> exports = map.at(directory);
    const auto functions = read_le<std::uint32_t>(exports, function_count_field);
    const auto names = read_le<std::uint32_t>(exports, name_count_field);
    const auto functions_rva = read_le<std::uint32_t>(exports, functions_field);
    const auto names_rva = read_le<std::uint32_t>(exports, names_field);
    const auto ordinals_rva = read_le<std::uint32_t>(exports, ordinals_field);
    if (!functions || !names || !functions_rva || !names_rva || !ordinals_rva) {
        return fail(dll_fault::damaged);
    }
    const std::span<const std::byte> function_table = map.at(*functions_rva);
    const std::span<const std::byte> name_table = map.at(*names_rva);
    const std::span<const std::byte> ordinal_table = map.at(*ordinals_rva);
    name_reader reader(file);
    for (std::size_t i = 0; i < *names; ++i) {
        const auto name_rva = read_le<std::uint32_t>(name_table, 4 * i);
        const auto ordinal = read_le<std::uint16_t>(ordinal_table, 2 * i);
        const auto function = ordinal && *ordinal < *functions
                                  ? read_le<std::uint32_t>(function_table, 4 * *ordinal)
                                  : std::nullopt;
        if (!name_rva || !function) {
            return fail(dll_fault::damaged);
        }
        const name_reader::read name = reader.text(map.at(*name_rva));
        if (name.fault) {
            return fail(*name.fault);
        }
        result.exports.push_back({name.text, map.at(*function)});
    }
    return result;
}

std::optional<std::span<const std::byte>> exported(const dll_file& file, std::string_view name) {
    const auto found = std::find_if(file.exports.begin(), file.exports.end(),
                                    [name](const dll_export& e) { return e.name == name; });
    if (found == file.exports.end()) {
        return std::nullopt;
    }
    return found->bytes;
}

} // namespace REL
