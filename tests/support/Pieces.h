#pragma once

// Long texts built from pieces, for the tests that need keys, paths or files
// of a given length.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace test_support {

/// `text` `times` times over.
[[nodiscard]] inline std::string repeated(std::string_view text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out.append(text);
    }
    return out;
}

/// The pieces one after another. Appends in place: GCC 12 warns falsely
/// (-Wrestrict) on "literal" + string.
[[nodiscard]] inline std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (const std::string_view piece : pieces) {
        out.append(piece);
    }
    return out;
}

} // namespace test_support
