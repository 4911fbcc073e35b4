#include "TextEncoding.h"

namespace check {

std::string_view SkipUtf8Bom(std::string_view text) noexcept {
    return text.starts_with(kUtf8Bom) ? text.substr(kUtf8Bom.size()) : text;
}

EncodingCheck CheckTextEncoding(std::string_view) noexcept {
    return {};
}

} // namespace check
