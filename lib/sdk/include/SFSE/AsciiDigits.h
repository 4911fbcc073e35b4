#pragma once

// The ASCII digits 0 to 9 only, whatever the locale (std::isdigit's answer
// depends on it, and some locales count other characters as digits): the
// numbers in the names the game, Windows and Steam write (API sets' versions,
// library files, Steam's library keys, a browser's "(2)"). Platform-free.

#include <algorithm>
#include <string_view>

namespace SFSE {

/// Whether `c` is one of 0 to 9.
template <class Char> [[nodiscard]] constexpr bool is_ascii_digit(Char c) noexcept {
    return c >= Char{'0'} && c <= Char{'9'};
}

/// Whether `text` is one or more of 0 to 9 and nothing else: "" is not.
[[nodiscard]] constexpr bool all_ascii_digits(std::string_view text) noexcept {
    return !text.empty() && std::all_of(text.begin(), text.end(), is_ascii_digit<char>);
}

} // namespace SFSE
