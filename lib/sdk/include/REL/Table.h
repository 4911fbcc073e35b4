#pragma once

// The decoded table's one order, ascending unsigned IDs, and its search.
// Platform-free.

#include "REL/LibraryFormat.h"

#include <cstdint>
#include <span>

namespace REL::database {

[[nodiscard]] bool is_ascending(std::span<const entry_t> table) noexcept;

/// Sorts by ascending ID unless `already_sorted` (the table is then left as
/// it is: real files come sorted, and sorting them again costs more than the
/// decoding).
void sort_table(std::span<entry_t> table, bool already_sorted);

/// The first entry whose ID equals `id` in a table sorted by ascending ID (one
/// binary search), or null.
[[nodiscard]] const entry_t* find(std::span<const entry_t> table, std::uint64_t id) noexcept;

} // namespace REL::database
