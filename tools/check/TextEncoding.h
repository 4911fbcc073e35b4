#pragma once

// Whether a text file's bytes can be read as UTF-8, told before any parser
// sees them: a file saved as UTF-16 (Notepad's "Unicode") or in a legacy code
// page gets the parser's own words otherwise ("invalid utf-8 sequence"), which
// do not tell a player how to save it. Platform-free.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace check {

/// The three bytes that open a file saved as "UTF-8 with BOM".
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

/// `text` without a leading UTF-8 byte order mark (unchanged when there is none).
[[nodiscard]] std::string_view SkipUtf8Bom(std::string_view text) noexcept;

enum class TextEncoding : std::uint8_t {
    utf8,     // valid UTF-8, with or without a byte order mark (every ASCII text is)
    utf16_le, // opens with FF FE (a UTF-32 LE mark, FF FE 00 00, reads as this too)
    utf16_be, // opens with FE FF
    not_utf8, // some byte sequence is not UTF-8 (a legacy code page, a binary file)
};

/// What a file's bytes are. For `not_utf8`, where the first bad sequence
/// starts: `offset` counts bytes from the start of the file (a byte order mark
/// included); `line` and `column` count from 1, the column in characters from
/// the line's start. Otherwise those are 0.
struct EncodingCheck {
    TextEncoding encoding{TextEncoding::utf8};
    bool utf8_bom{false};
    std::size_t offset{0};
    std::size_t line{0};
    std::size_t column{0};
};

/// Checks `bytes` as read from a file. A UTF-16 byte order mark decides
/// without looking further; otherwise every sequence must be well-formed
/// UTF-8 as Unicode defines it: no overlong forms, no surrogates (ED A0..BF),
/// nothing above U+10FFFF, no sequence cut short by the end of the file.
[[nodiscard]] EncodingCheck CheckTextEncoding(std::string_view bytes) noexcept;

} // namespace check
