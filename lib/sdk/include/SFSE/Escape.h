#pragma once

// Text from files, made safe to show on one line of a log or a terminal.
// Platform-free.

#include <cstddef>
#include <string>
#include <string_view>

namespace SFSE {

/// `text` with every control character and every byte that is not part of
/// valid UTF-8 written out: line feed, carriage return and tab as `\n`, `\r`
/// and `\t`, any other C0 control, DEL, a C1 control (U+0080 to U+009F, each of
/// its two bytes) and each byte of an invalid sequence as `\xNN` (lower-case
/// hex). Valid UTF-8 otherwise passes unchanged, and so does a backslash: the
/// result is for reading, not for turning back into the original.
[[nodiscard]] std::string escape_control(std::string_view text);

/// The length of the well-formed UTF-8 sequence at the start of `text`, or 0
/// (also for empty text). Follows Unicode's table of well-formed sequences: no
/// overlong forms, no surrogates, nothing above U+10FFFF, none cut short.
[[nodiscard]] std::size_t utf8_sequence_length(std::string_view text) noexcept;

} // namespace SFSE
