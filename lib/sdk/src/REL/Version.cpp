#include "REL/Version.h"

#include "SFSE/AsciiDigits.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace REL {
namespace {

constexpr std::size_t max_parts = 4;

bool is_space(char16_t c) {
    // What the C locale's isspace accepts, which is where stoi's strtol stops
    // skipping.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Reads `piece` the way std::stoi does in the C locale. Its messages are our
// own: libstdc++'s std::stoi says just "stoi", and callers rely on these texts.
int read_int(std::u16string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && is_space(piece[i])) {
        ++i;
    }
    bool negative = false;
    if (i < piece.size() && (piece[i] == u'+' || piece[i] == u'-')) {
        negative = piece[i] == u'-';
        ++i;
    }
    const std::size_t digits_start = i;
    // Kept in 64 bits and clamped just past the int range, so any number of
    // digits can be read without overflow.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + 2;
    std::int64_t magnitude = 0;
    while (i < piece.size() && SFSE::is_ascii_digit(piece[i])) {
        magnitude = std::min(limit, magnitude * 10 + (piece[i] - u'0'));
        ++i;
    }
    if (i == digits_start) {
        throw std::invalid_argument("invalid stoi argument");
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw std::out_of_range("stoi argument out of range");
    }
    return static_cast<int>(value);
}

} // namespace

std::string Version::to_string(std::string_view separator) const {
    return fmt::format("{}{}{}{}{}{}{}", major, separator, minor, separator, patch, separator,
                       build);
}

Version parse_product_version(std::u16string_view text) {
    std::uint16_t parts[max_parts]{};
    std::size_t count = 0;
    while (count < max_parts && !text.empty()) {
        const std::size_t dot = text.find(u'.');
        const std::u16string_view piece = text.substr(0, dot);
        text = dot == std::u16string_view::npos ? std::u16string_view{} : text.substr(dot + 1);
        // Modulo 65536, as the version's parts are 16 bits wide.
        parts[count++] = static_cast<std::uint16_t>(read_int(piece));
    }
    return Version{parts[0], parts[1], parts[2], parts[3]};
}

} // namespace REL
