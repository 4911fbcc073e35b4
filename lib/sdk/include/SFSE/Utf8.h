#pragma once

// A character written in UTF-8, for the readers that decode another
// encoding (UTF-16 names, Qt's escapes) into the UTF-8 the rest works in.
// Platform-free.

#include <string>

namespace SFSE {

/// Appends the UTF-8 form of the code point `code` to `out`: one byte below
/// U+0080, up to four for U+10FFFF. `code` must be a Unicode scalar value
/// (not a surrogate, not above U+10FFFF): the callers decode it first.
void append_utf8(std::string& out, char32_t code);

} // namespace SFSE
