#pragma once

// The address-library encoder: the inverse of REL/LibraryFormat.h, for versionlib
// pack, the tests, the benchmarks and the simulated game. Platform-free.

#include "REL/LibraryFormat.h"
#include "REL/Version.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace REL::database {

struct pack_options {
    REL::Version version;
    std::uint32_t pointer_size = 8;
    std::string name;
};

/// A complete format-2 file (header and entries) for these entries, in the given
/// order, choosing for each field the shortest encoding (a distance from the
/// previous value, or the value itself, scaled by the pointer size when that is
/// shorter). Throws std::length_error for more entries than the header can count.
[[nodiscard]] std::vector<std::byte> pack(std::span<const entry_t> entries,
                                          const pack_options& options);

} // namespace REL::database
