// The text-encoding check against a decoder of its own: UTF-8 is what decodes
// to code points in Unicode's ranges with no overlong form, and a text that is
// not is placed at the first sequence that does not decode, its line counted
// in line feeds and its column in the characters before it on that line.

#include "FuzzCheck.h"
#include "TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The length of the well-formed sequence at the start of `text`, or 0.
std::size_t decoded_length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = code << 6 | (next & 0x3F);
    }
    constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const check::EncodingCheck found = check::CheckTextEncoding(bytes);
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        FUZZ_CHECK(found.encoding == (bytes[0] == '\xFF' ? check::TextEncoding::utf16_le
                                                         : check::TextEncoding::utf16_be));
        FUZZ_CHECK(found.offset == 0 && found.line == 0 && found.column == 0);
        return 0;
    }
    const bool bom = bytes.starts_with(check::kUtf8Bom);
    FUZZ_CHECK(found.utf8_bom == bom);
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t offset = bom ? check::kUtf8Bom.size() : 0; offset < bytes.size();) {
        const std::size_t length = decoded_length(bytes.substr(offset));
        if (length == 0) {
            FUZZ_CHECK(found.encoding == check::TextEncoding::not_utf8);
            FUZZ_CHECK(found.offset == offset && found.line == line && found.column == column);
            return 0;
        }
        if (bytes[offset] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        offset += length;
    }
    FUZZ_CHECK(found.encoding == check::TextEncoding::utf8);
    FUZZ_CHECK(found.offset == 0 && found.line == 0 && found.column == 0);
    return 0;
}
