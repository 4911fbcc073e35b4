#include "REL/ImportTable.h"

#include "REL/LittleEndian.h"
#include "REL/PeLayout.h"

#include <cstdint>
#include <cstring>

namespace REL {
namespace {

// What the import table's reader needs beyond the headers' layout (REL/PeLayout.h).
constexpr std::size_t import_directory_field =
    pe::directories_field + pe::import_directory * pe::directory_size;
constexpr std::size_t descriptor_size = 20;
constexpr std::size_t descriptor_name_field = 12;

// The text from `offset` to its terminating zero, or none when `image` ends first.
std::optional<std::string_view> text_at(std::span<const std::byte> image, std::size_t offset) {
    if (offset >= image.size()) {
        return std::nullopt;
    }
    const auto* start = reinterpret_cast<const char*>(image.data() + offset);
    const void* end = std::memchr(start, 0, image.size() - offset);
    if (!end) {
        return std::nullopt;
    }
    return std::string_view(start, static_cast<std::size_t>(static_cast<const char*>(end) - start));
}

} // namespace

std::vector<std::string_view> imported_modules(std::span<const std::byte> image) {
    std::vector<std::string_view> names;
    const auto nt_offset = read_le<std::int32_t>(image, pe::nt_offset_field);
    if (!nt_offset || *nt_offset < 0) {
        return names;
    }
    const std::size_t optional = static_cast<std::size_t>(*nt_offset) + pe::optional_header_offset;
    const auto magic = read_le<std::uint16_t>(image, optional + pe::magic_field);
    const auto directories = read_le<std::uint32_t>(image, optional + pe::directory_count_field);
    const auto table = read_le<std::uint32_t>(image, optional + import_directory_field);
    if (magic != pe::pe32_plus || !directories || *directories <= pe::import_directory || !table ||
        *table == 0) {
        return names;
    }
    // The directory's size is not consulted: the loader itself reads up to
    // the descriptor without a name.
    for (std::size_t descriptor = *table;; descriptor += descriptor_size) {
        const auto name = read_le<std::uint32_t>(image, descriptor + descriptor_name_field);
        if (!name || *name == 0) {
            break;
        }
        const auto text = text_at(image, *name);
        if (!text) {
            break;
        }
        names.push_back(*text);
    }
    return names;
}

} // namespace REL
