#include "TextEncoding.h"

namespace check {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0.
// The second byte's range depends on the first (Unicode's table 3-7): that is
// what rules out overlong forms, surrogates and code points past U+10FFFF.
std::size_t SequenceLength(std::string_view bytes) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string_view SkipUtf8Bom(std::string_view text) noexcept {
    return text.starts_with(kUtf8Bom) ? text.substr(kUtf8Bom.size()) : text;
}

EncodingCheck CheckTextEncoding(std::string_view bytes) noexcept {
    if (bytes.starts_with("\xFF\xFE")) {
        return {.encoding = TextEncoding::utf16_le};
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return {.encoding = TextEncoding::utf16_be};
    }
    EncodingCheck check{.utf8_bom = bytes.starts_with(kUtf8Bom)};
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t offset = check.utf8_bom ? kUtf8Bom.size() : 0; offset < bytes.size();) {
        const std::size_t length = SequenceLength(bytes.substr(offset));
        if (length == 0) {
            return {.encoding = TextEncoding::not_utf8,
                    .utf8_bom = check.utf8_bom,
                    .offset = offset,
                    .line = line,
                    .column = column};
        }
        if (bytes[offset] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        offset += length;
    }
    return check;
}

} // namespace check
