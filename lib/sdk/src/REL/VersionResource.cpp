#include "REL/VersionResource.h"

#include "REL/LittleEndian.h"
#include "SFSE/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace REL {
namespace {

constexpr std::uint32_t resource_directory_index = 2;
constexpr std::uint32_t version_type_id = 16; // RT_VERSION
constexpr std::uint32_t version_name_id = 1;  // VS_VERSION_INFO
constexpr std::uint32_t subdirectory_flag = 0x80000000;
constexpr std::uint16_t pe32_magic = 0x10B;
constexpr std::uint16_t pe32_plus_magic = 0x20B;
constexpr std::array<std::u16string_view, 3> product_version_path{u"StringFileInfo", u"040904B0",
                                                                  u"ProductVersion"};

// Thrown inside this unit only, to leave the walk at the first fault.
struct fault {
    version_resource_errc what;
    std::string detail;
};

[[noreturn]] void no_resource(std::string detail) {
    throw fault{version_resource_errc::no_resource, std::move(detail)};
}

// The file, read through its reader a page at a time as the walk reaches
// it, each page kept: the walk reads the headers and the resource directory
// of an image that may be far larger than both.
class file_pages {
public:
    explicit file_pages(const file_reader& reader) : reader_(reader) {}

    [[nodiscard]] std::uint64_t size() const noexcept { return reader_.size; }

    // The byte at `offset`, which lies inside the file.
    [[nodiscard]] std::byte at(std::uint64_t offset) {
        const std::uint64_t first = offset - offset % page_size;
        auto page = pages_.find(first);
        if (page == pages_.end()) {
            std::vector<std::byte> bytes(
                static_cast<std::size_t>(std::min(page_size, reader_.size - first)));
            if (!reader_.read(first, bytes)) {
                no_resource(fmt::format("the file cannot be read at byte {}", first));
            }
            page = pages_.emplace(first, std::move(bytes)).first;
        }
        return page->second[static_cast<std::size_t>(offset - first)];
    }

private:
    static constexpr std::uint64_t page_size = 4096;
    const file_reader& reader_;
    std::map<std::uint64_t, std::vector<std::byte>> pages_;
};

// Little-endian reads of a stretch of the file that fail, rather than read
// past the stretch's end, with `what` naming the field.
class bytes_view {
public:
    explicit bytes_view(file_pages& file) : file_(&file), size_(file.size()) {}

    [[nodiscard]] std::uint64_t size() const noexcept { return size_; }

    [[nodiscard]] std::uint32_t number(std::uint64_t at, unsigned width,
                                       std::string_view what) const {
        if (at > size_ || size_ - at < width) {
            no_resource(fmt::format("the file ends inside the {} at byte {}", what, at));
        }
        // The bytes may lie across two pages.
        std::array<std::byte, 4> bytes{};
        for (unsigned i = 0; i < width; ++i) {
            bytes[i] = file_->at(base_ + at + i);
        }
        return static_cast<std::uint32_t>(load_le(bytes.data(), width));
    }
    [[nodiscard]] std::uint16_t u16(std::uint64_t at, std::string_view what) const {
        return static_cast<std::uint16_t>(number(at, 2, what));
    }
    [[nodiscard]] std::uint32_t u32(std::uint64_t at, std::string_view what) const {
        return number(at, 4, what);
    }
    [[nodiscard]] bytes_view sub(std::uint64_t at, std::uint64_t size,
                                 std::string_view what) const {
        if (at > size_ || size_ - at < size) {
            no_resource(fmt::format("the {} at byte {} runs past the end of the file", what, at));
        }
        bytes_view part = *this;
        part.base_ += at;
        part.size_ = size;
        return part;
    }

private:
    file_pages* file_;
    std::uint64_t base_{0};
    std::uint64_t size_;
};

struct section {
    std::uint32_t virtual_address;
    std::uint32_t raw_size;
    std::uint32_t raw_offset;
};

// The image's section table and the place of its resource directory.
struct image {
    bytes_view file;
    std::vector<section> sections;
    std::uint32_t resource_rva{0};

    // The file offset of the relative virtual address `rva`.
    [[nodiscard]] std::uint64_t offset_of(std::uint64_t rva, std::string_view what) const {
        for (const section& s : sections) {
            if (rva >= s.virtual_address && rva - s.virtual_address < s.raw_size) {
                return std::uint64_t{s.raw_offset} + (rva - s.virtual_address);
            }
        }
        no_resource(fmt::format("the {} (address 0x{:x}) is in no section of the file", what, rva));
    }
};

image read_image(bytes_view file) {
    if (file.size() < 2 || file.u16(0, "DOS header") != 0x5A4D) {
        no_resource("not a Windows executable (no MZ signature)");
    }
    const std::uint64_t nt = file.u32(0x3C, "DOS header");
    if (file.u32(nt, "PE signature") != 0x00004550) {
        no_resource(fmt::format("not a Windows executable (no PE signature at byte {})", nt));
    }
    const std::uint16_t section_count = file.u16(nt + 6, "file header");
    const std::uint16_t optional_size = file.u16(nt + 20, "file header");
    const std::uint64_t optional = nt + 24;
    const std::uint16_t magic = file.u16(optional, "optional header");
    if (magic != pe32_magic && magic != pe32_plus_magic) {
        no_resource(fmt::format("unknown optional header kind 0x{:x}", magic));
    }
    const std::uint64_t directories = optional + (magic == pe32_plus_magic ? 112 : 96);
    const std::uint32_t directory_count = file.u32(directories - 4, "optional header");
    image result{file, {}, 0};
    if (directory_count > resource_directory_index &&
        directories + 8 * (resource_directory_index + 1) <= optional + optional_size) {
        result.resource_rva =
            file.u32(directories + 8 * resource_directory_index, "data directories");
    }
    if (result.resource_rva == 0) {
        no_resource("the file has no resources");
    }
    const std::uint64_t table = optional + optional_size;
    for (std::uint64_t i = 0; i < section_count; ++i) {
        const std::uint64_t header = table + 40 * i;
        result.sections.push_back({file.u32(header + 12, "section table"),
                                   file.u32(header + 16, "section table"),
                                   file.u32(header + 20, "section table")});
    }
    return result;
}

// The entry of `id` in the resource directory at `directory` (relative to the
// resource directory's start), or the first entry when `id` is empty.
std::uint32_t find_entry(const image& pe, std::uint32_t directory, std::optional<std::uint32_t> id,
                         std::string_view what) {
    const std::uint64_t at =
        pe.offset_of(std::uint64_t{pe.resource_rva} + directory, "resource directory");
    const std::uint32_t named = pe.file.u16(at + 12, "resource directory");
    const std::uint32_t numbered = pe.file.u16(at + 14, "resource directory");
    for (std::uint32_t i = 0; i < named + numbered; ++i) {
        const std::uint64_t entry = at + 16 + 8 * std::uint64_t{i};
        const std::uint32_t name = pe.file.u32(entry, "resource directory");
        // Named entries come first; only numbered ones are asked for by number.
        if (!id || (i >= named && name == *id)) {
            return pe.file.u32(entry + 4, "resource directory");
        }
    }
    no_resource(fmt::format("the file has no version resource ({} not found)", what));
}

std::uint32_t subdirectory(std::uint32_t entry, std::string_view what) {
    if ((entry & subdirectory_flag) == 0) {
        no_resource(fmt::format("the resource directory's {} entry is not a directory", what));
    }
    return entry & ~subdirectory_flag;
}

// The version block itself: VS_VERSIONINFO and its children.
bytes_view version_block(const image& pe) {
    const std::uint32_t names = subdirectory(find_entry(pe, 0, version_type_id, "type 16"), "type");
    const std::uint32_t languages =
        subdirectory(find_entry(pe, names, version_name_id, "name 1"), "name");
    // FindResource prefers the neutral language and then the user's; version
    // resources hold one language in practice, and its entry is taken.
    const std::uint32_t data = find_entry(pe, languages, std::nullopt, "a language");
    if (data & subdirectory_flag) {
        no_resource("the version resource's language entry is a directory");
    }
    const std::uint64_t entry =
        pe.offset_of(std::uint64_t{pe.resource_rva} + data, "version resource's data entry");
    const std::uint32_t rva = pe.file.u32(entry, "version resource's data entry");
    const std::uint32_t size = pe.file.u32(entry + 4, "version resource's data entry");
    return pe.file.sub(pe.offset_of(rva, "version resource"), size, "version resource");
}

constexpr std::uint64_t align4(std::uint64_t at) {
    return (at + 3) & ~std::uint64_t{3};
}

// One node of the version block: wLength, wValueLength, wType, the key and,
// aligned after it, the value and then the children. Offsets are from the
// block's start, which the system's copy has 4-byte aligned.
struct node {
    std::uint64_t at;
    std::uint64_t end;
    std::uint16_t value_length;
    bool text;
    std::u16string key;
    std::uint64_t value_at;
};

node read_node(bytes_view block, std::uint64_t at, std::uint64_t limit) {
    const std::uint16_t length = block.u16(at, "version resource");
    if (length < 6 || at + length > limit) {
        no_resource(
            fmt::format("a version resource entry at byte {} has a bad length {}", at, length));
    }
    node result{at,
                at + length,
                block.u16(at + 2, "version resource"),
                block.u16(at + 4, "version resource") != 0,
                {},
                0};
    std::uint64_t key_at = at + 6;
    for (;; key_at += 2) {
        if (key_at + 2 > result.end) {
            no_resource(fmt::format("a version resource key at byte {} has no end", at + 6));
        }
        const auto c = static_cast<char16_t>(block.u16(key_at, "version resource"));
        if (c == u'\0') {
            break;
        }
        result.key.push_back(c);
    }
    result.value_at = align4(key_at + 2);
    return result;
}

std::uint64_t children_of(const node& n) {
    return align4(n.value_at + std::uint64_t{n.value_length} * (n.text ? 2 : 1));
}

std::u16string product_version_of(bytes_view block) {
    if (block.size() >= 6 && block.u16(4, "version resource") >= 0x20) {
        // The key would start where a 32-bit block has its type: a 16-bit block.
        no_resource("the version resource is in the 16-bit form");
    }
    node current = read_node(block, 0, block.size());
    for (const std::u16string_view key : product_version_path) {
        std::optional<node> found;
        for (std::uint64_t child = children_of(current); child + 6 <= current.end;) {
            node candidate = read_node(block, child, current.end);
            if (SFSE::equal_ignoring_ascii_case<char16_t>(candidate.key, key)) {
                found = std::move(candidate);
                break;
            }
            child = align4(candidate.end);
        }
        if (!found) {
            throw fault{version_resource_errc::no_product_version,
                        "the version resource has no \\StringFileInfo\\040904B0\\ProductVersion"};
        }
        current = std::move(*found);
    }
    std::u16string text;
    for (std::uint64_t i = 0; i < current.value_length; ++i) {
        const std::uint64_t at = current.value_at + 2 * i;
        if (at + 2 > current.end) {
            break; // the system's copy ends the text at the entry's end too
        }
        const auto c = static_cast<char16_t>(block.u16(at, "version resource"));
        if (c == u'\0') {
            break;
        }
        text.push_back(c);
    }
    return text;
}

} // namespace

std::string_view module_message(version_resource_errc what) noexcept {
    return what == version_resource_errc::no_resource
               ? "the game's executable has no version resource"
               : "the game's executable has no US-English ProductVersion";
}

version_resource_result read_product_version(const file_reader& file) {
    try {
        file_pages pages(file);
        const image pe = read_image(bytes_view{pages});
        return {product_version_of(version_block(pe)), std::nullopt};
    } catch (fault& f) {
        return {{}, version_resource_error{f.what, std::move(f.detail)}};
    }
}

version_resource_result read_product_version(std::span<const std::byte> file) {
    const file_reader reader{file.size(), [file](std::uint64_t offset, std::span<std::byte> into) {
                                 std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset),
                                             into.size(), into.begin());
                                 return true;
                             }};
    return read_product_version(reader);
}

} // namespace REL
