#pragma once

// The fast decoders of the packed entries, which the dispatch in Unpack.cpp
// chooses from. They decode only what they can without checks: entries with
// their 17 bytes of room, for a pointer size that is a power of two. They stop
// before a type byte they do not handle and leave it, the tail and every report
// to the checked decoder, which goes on from where they stopped.

#include "REL/Unpack.h"

#include <cstddef>
#include <cstdint>

namespace REL::database::detail {

// Where a decoder stands: the next packed entry, its index in the table, the
// entry decoded before it, and whether the table is ascending so far.
struct cursor {
    const std::byte* at;
    std::uint64_t index;
    entry_t previous;
    bool sorted;
};

// Each decodes from `c` into `out` (the table of `count` entries) up to the
// last entry with its room before `end`, and moves `c` past what it decoded.
// The pointer size is 1 << `shift`.
void unpack_portable(cursor& c, const std::byte* end, entry_t* out, std::uint64_t count,
                     unsigned shift) noexcept;
#if STILLFRONT_VECTOR_DECODER
// For processors with AVX2 only: its unit is compiled for them.
void unpack_vector(cursor& c, const std::byte* end, entry_t* out, std::uint64_t count,
                   unsigned shift) noexcept;
#endif

} // namespace REL::database::detail
