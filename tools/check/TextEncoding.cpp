/*
 * Sorts a file's bytes by an opening UTF-16 mark, then walks the rest one sequence at a time until
 * utf8_sequence_length gives 0 or the bytes run out.
 */
#include "TextEncoding.h"

#include "SFSE/Escape.h"

namespace check {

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
        const std::size_t length = SFSE::utf8_sequence_length(bytes.substr(offset));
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
