#pragma once

// Recognition of an image's main sections from its PE headers. Platform-free:
// works on any bytes laid out as a loaded image's headers.

#include "REL/Segment.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace REL {

using Segments = std::array<Segment, Segment::total>;

/// At most this many section headers are examined, one per segment kind.
inline constexpr std::size_t max_sections_examined = Segment::total;

/// The segments of the image loaded at `base`, whose header bytes (from the DOS
/// header on) are `headers`. Each of the first min(count, 8) section headers
/// fills the first kind whose name prefix it starts with and whose
/// characteristics it has; a later match overwrites an earlier one. Kinds not
/// found stay zero. Headers that run past the end of `headers` end the scan.
[[nodiscard]] Segments scan_sections(std::span<const std::byte> headers,
                                     std::uint64_t base) noexcept;

/// The bytes the image takes in memory from its base (the optional header's
/// SizeOfImage), or 0 when `headers` are too short to hold it.
[[nodiscard]] std::uint64_t image_size(std::span<const std::byte> headers) noexcept;

/// The header bytes of the image loaded in this process at `base`: the first
/// SizeOfHeaders bytes, which the loader maps as they are in the file.
[[nodiscard]] std::span<const std::byte> loaded_image_headers(std::uint64_t base) noexcept;

} // namespace REL
