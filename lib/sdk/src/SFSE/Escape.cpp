/*
 * Makes control characters and malformed bytes visible, so that the result stays on one line.
 * escape_control walks the text one UTF-8 sequence at a time, and utf8_sequence_length tells it
 * how far to step. A length of 0 means that no well-formed sequence starts here: that one byte is
 * written as \xNN and the walk resumes at the next.
 */
#include "SFSE/Escape.h"

#include <cstddef>
#include <cstdint>

namespace SFSE {
namespace {

bool is_continuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::size_t utf8_sequence_length(std::string_view text) noexcept {
    if (text.empty()) {
        return 0;
    }
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t second_low = 0x80;
    std::uint8_t second_high = 0xBF;
    // C0 and C1 could only start overlong forms of ASCII, so they end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Under E0 a lower second byte is overlong; under ED a higher one is a surrogate, so ED A0
        // 80 (U+D800) gives 0.
        second_low = lead == 0xE0 ? 0xA0 : 0x80;
        second_high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 90 starts at U+10000, and F4 8F ends at U+10FFFF.
        second_low = lead == 0xF0 ? 0x90 : 0x80;
        second_high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first: byte(1) of a cut-off sequence would lie past the end.
    if (text.size() < length || byte(1) < second_low || byte(1) > second_high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!is_continuation(byte(i))) {
            return 0;
        }
    }
    return length;
}

namespace {

void append_hex_escape(std::string& out, char c) {
    constexpr char digits[] = "0123456789abcdef";
    const auto byte = static_cast<std::uint8_t>(c);
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

bool is_c1_control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<std::uint8_t>(sequence[0]) == 0xC2 &&
           static_cast<std::uint8_t>(sequence[1]) < 0xA0;
}

} // namespace

std::string escape_control(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const char c = text.front();
        const std::size_t length = utf8_sequence_length(text);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (length == 0 ||
                   (length == 1 && (static_cast<std::uint8_t>(c) < 0x20 || c == 0x7F))) {
            append_hex_escape(out, c);
        } else if (is_c1_control(text.substr(0, length))) {
            append_hex_escape(out, text[0]);
            append_hex_escape(out, text[1]);
        } else {
            out += text.substr(0, length);
        }
        // Stepping by 1 on length 0 keeps the loop moving.
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return out;
}

} // namespace SFSE
