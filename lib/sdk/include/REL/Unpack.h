#pragma once

// The decoder of the address library's packed entries: a span of bytes into a
// span of table entries, stopping at the first entry it cannot decode.
// Platform-free; a checked decoder, and fast ones that go first where they
// can (Unpack.cpp, UnpackPortable.cpp, UnpackAvx2.cpp).

#include "REL/LibraryFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace REL::database {

/// A type byte, an 8-byte ID and an 8-byte offset.
inline constexpr std::size_t max_packed_entry_size = 17;

struct unpack_result {
    /// Entries written to the table.
    std::uint64_t decoded{0};
    /// Bytes of packed entries consumed.
    std::uint64_t size{0};
    /// Whether the decoded entries are in ascending ID order.
    bool sorted{true};
    std::optional<decode_error> error;

    explicit operator bool() const noexcept { return !error; }
};

/// Decodes `table.size()` packed entries from `bytes` into `table`, in file
/// order. `first_byte` is the file offset of `bytes`, for the error's position;
/// `first_entry` is the index of the first entry (when decoding in pieces), and
/// `previous` the entry decoded before it ({0, 0} at the start).
/// Stops at the first entry that cannot be decoded; bytes after the last entry
/// are not looked at.
[[nodiscard]] unpack_result unpack(std::span<const std::byte> bytes, std::uint32_t pointer_size,
                                   std::span<entry_t> table, std::uint64_t first_byte = 0,
                                   std::uint64_t first_entry = 0, entry_t previous = {0, 0});

namespace detail {
/// The decoders behind `unpack`: `automatic` takes the vector decoder where the
/// processor has AVX2, `portable` never does. Both give the same results; tests
/// run both.
enum class decoder : std::uint8_t { automatic, portable };
[[nodiscard]] bool vector_decoder_available() noexcept;
[[nodiscard]] unpack_result unpack_with(decoder which, std::span<const std::byte> bytes,
                                        std::uint32_t pointer_size, std::span<entry_t> table,
                                        std::uint64_t first_byte, std::uint64_t first_entry,
                                        entry_t previous);
} // namespace detail

} // namespace REL::database
