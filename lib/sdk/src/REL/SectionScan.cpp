/*
 * Finds the sections of a PE image, and its total size, from its headers. loaded_image_headers
 * turns a module's base address into a span over its headers, which scan_sections and image_size
 * then read with bounds checks. Headers that are cut short yield empty segments or a size of 0,
 * not an error.
 */
#include "REL/SectionScan.h"

#include "REL/LittleEndian.h"
#include "REL/PeLayout.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace REL {
namespace {

// A section's characteristics that make a segment (the headers' layout is
// REL/PeLayout.h's).
constexpr std::uint32_t executable = 0x20000000;
constexpr std::uint32_t writable = 0x80000000;

// All bits in `required` must be set in the section's characteristics; 0 accepts whatever they
// are.
struct kind_row {
    std::string_view name;
    std::uint32_t required;
};

// Indexed by Segment::Kind.
constexpr std::array<kind_row, Segment::total> kinds{{
    {".text", executable},
    {".idata", 0},
    {".rdata", 0},
    {".data", 0},
    {".pdata", 0},
    {".tls", 0},
    {".text", writable},
    {".gfids", 0},
}};

} // namespace

// A kind without a matching section keeps its value-initialised Segment, so the result always has
// an element for each kind.
Segments scan_sections(std::span<const std::byte> headers, std::uint64_t base) noexcept {
    Segments segments{};
    const auto nt_offset = read_le<std::int32_t>(headers, pe::nt_offset_field);
    if (!nt_offset || *nt_offset < 0) {
        return segments;
    }
    const auto nt = static_cast<std::size_t>(*nt_offset);
    const auto count = read_le<std::uint16_t>(headers, nt + pe::section_count_field);
    const auto optional_size = read_le<std::uint16_t>(headers, nt + pe::optional_size_field);
    if (!count || !optional_size) {
        return segments;
    }

    // The section table follows the optional header, whose length is taken from the file header
    // because it varies between images.
    const std::size_t table = nt + pe::optional_header_offset + *optional_size;
    const std::size_t examined = std::min<std::size_t>(*count, max_sections_examined);
    for (std::size_t index = 0; index < examined; ++index) {
        const std::size_t header = table + index * pe::section_header_size;
        // The first comparison keeps the subtraction in the second from wrapping. Once both pass,
        // a whole section header is in range, which is why the reads below are dereferenced
        // unchecked.
        if (header > headers.size() || headers.size() - header < pe::section_header_size) {
            break;
        }
        // A name that fills the field has no terminating zero, so it is compared by length and not
        // as a C string.
        char name[pe::section_name_size];
        std::memcpy(name, headers.data() + header, pe::section_name_size);
        const auto virtual_size = *read_le<std::uint32_t>(headers, header + pe::virtual_size_field);
        const auto virtual_address =
            *read_le<std::uint32_t>(headers, header + pe::virtual_address_field);
        const auto characteristics =
            *read_le<std::uint32_t>(headers, header + pe::section_characteristics_field);

        // The first row that fits takes the section, so row order decides: ".text" with the
        // executable bit goes to the first row even if it is writable too, and reaches the second
        // ".text" row only without that bit. Names are compared over the row's length, so a longer
        // name with the same start also matches. A later section of the same kind replaces an
        // earlier one.
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            const kind_row& row = kinds[kind];
            if (std::string_view(name, row.name.size()) == row.name &&
                (characteristics & row.required) == row.required) {
                // The header's address is relative to the image, so the base is added to get the
                // one in memory.
                segments[kind] = Segment{base, base + virtual_address, virtual_size};
                break;
            }
        }
    }
    return segments;
}

std::uint64_t image_size(std::span<const std::byte> headers) noexcept {
    const auto nt_offset = read_le<std::int32_t>(headers, pe::nt_offset_field);
    if (!nt_offset || *nt_offset < 0) {
        return 0;
    }
    const auto size =
        read_le<std::uint32_t>(headers, static_cast<std::size_t>(*nt_offset) +
                                            pe::optional_header_offset + pe::size_of_image_field);
    return size.value_or(0);
}

// Nothing bounds these reads, since the headers' length is itself read from them: `base` must be
// the address of a mapped image with valid headers. The span refers to the image's own memory and
// is valid only while the module stays loaded.
std::span<const std::byte> loaded_image_headers(std::uint64_t base) noexcept {
    const auto* image = reinterpret_cast<const std::byte*>(base);
    const auto nt_offset = load_le<std::int32_t>(image + pe::nt_offset_field);
    const auto size_of_headers = load_le<std::uint32_t>(
        image + nt_offset + pe::optional_header_offset + pe::size_of_headers_field);
    return {image, size_of_headers};
}

} // namespace REL
