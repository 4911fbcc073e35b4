#pragma once

// How deep a TOML document's keys reach, found without parsing it. The TOML
// library nests one table per key part and walks (and destroys) the tree
// recursively, with no limit on key parts of its own, so a document must be
// measured before it is handed over. Platform-free.

#include <cstddef>
#include <string_view>

/// The most parts a key may have, counted from the root table. Far beyond any
/// real configuration, far below what exhausts a thread's stack.
inline constexpr std::size_t max_key_parts = 256;

/// The most parts that any key of the TOML `text` has, counted from the root
/// table: those of its table header, of the keys of the inline tables around
/// it, and its own dotted parts ("a.b" in "[a]\nb = { c = 1 }" makes c the
/// third). 0 for a text without keys. Dots in strings, comments and values do
/// not count. Invalid TOML is measured as far as it looks like keys; the
/// answer bounds the depth the TOML library can build from it. Linear time.
[[nodiscard]] std::size_t LongestKeyPath(std::string_view text);
