#pragma once

// Letter case of the ASCII letters only, whatever the locale: names the game
// and Windows compare so (menu names, version-resource keys, file names under
// Wine), and the configuration advice's guesses. Other characters, UTF-8 bytes
// and UTF-16 units beyond ASCII among them, compare as they are. Platform-free.

#include <algorithm>
#include <string>
#include <string_view>

namespace SFSE {

/// `c` with A to Z made a to z.
template <class Char> [[nodiscard]] constexpr Char ascii_lower(Char c) noexcept {
    return c >= Char{'A'} && c <= Char{'Z'} ? static_cast<Char>(c - Char{'A'} + Char{'a'}) : c;
}

/// Whether `a` and `b` are the same text but for the case of ASCII letters.
template <class Char>
[[nodiscard]] constexpr bool equal_ignoring_ascii_case(std::basic_string_view<Char> a,
                                                       std::basic_string_view<Char> b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](Char x, Char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

[[nodiscard]] constexpr bool equal_ignoring_ascii_case(std::string_view a,
                                                       std::string_view b) noexcept {
    return equal_ignoring_ascii_case<char>(a, b);
}

/// The same for UTF-8 text, such as a path's segment (`path.u8string()`).
[[nodiscard]] constexpr bool equal_ignoring_ascii_case(std::u8string_view a,
                                                       std::u8string_view b) noexcept {
    return equal_ignoring_ascii_case<char8_t>(a, b);
}

/// `text` with its ASCII letters in lower case, for sorting or searching
/// among many names.
[[nodiscard]] inline std::string ascii_folded(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), ascii_lower<char>);
    return folded;
}

} // namespace SFSE
