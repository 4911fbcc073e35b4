#pragma once

// Where the fields of a PE image's headers are, for the readers of images in
// a file or in memory (DllFile, ImportTable, SectionScan): the layout once,
// so that two readers cannot disagree on an offset. Platform-free.

#include <cstddef>
#include <cstdint>

namespace REL::pe {

// The DOS header, at the image's start.
inline constexpr std::uint16_t mz = 0x5A4D;
inline constexpr std::size_t nt_offset_field = 0x3C; // where the NT headers start

// The NT headers: the signature, then the file header.
inline constexpr std::uint32_t signature = 0x00004550; // "PE\0\0"
inline constexpr std::size_t machine_field = 4;
inline constexpr std::size_t section_count_field = 6;
inline constexpr std::size_t optional_size_field = 20;
inline constexpr std::size_t characteristics_field = 22;
inline constexpr std::size_t optional_header_offset = 24; // signature + file header

// The optional header.
inline constexpr std::size_t magic_field = 0;
inline constexpr std::uint16_t pe32 = 0x10B;
inline constexpr std::uint16_t pe32_plus = 0x20B;
inline constexpr std::size_t size_of_image_field = 56;
inline constexpr std::size_t size_of_headers_field = 60;
inline constexpr std::size_t directory_count_field = 108; // PE32+
inline constexpr std::size_t directories_field = 112;     // PE32+: the data directories
inline constexpr std::size_t directory_size = 8;          // an RVA and a size
inline constexpr std::uint32_t export_directory = 0;      // the data directories' indexes
inline constexpr std::uint32_t import_directory = 1;

// A section header, after the optional header.
inline constexpr std::size_t section_header_size = 40;
inline constexpr std::size_t section_name_size = 8;
inline constexpr std::size_t virtual_size_field = 8;
inline constexpr std::size_t virtual_address_field = 12;
inline constexpr std::size_t raw_size_field = 16;
inline constexpr std::size_t raw_offset_field = 20;
inline constexpr std::size_t section_characteristics_field = 36;

} // namespace REL::pe
