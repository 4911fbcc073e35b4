#pragma once

// A whole number given on a command line, in decimal or 0x-hex, for the tools
// and the simulated game's options. Platform-free.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace tools {

namespace detail {
// The number in `base` that is the whole of `text`: from_chars takes no sign
// for an unsigned type, no prefix and nothing around the digits.
template <class Number>
[[nodiscard]] std::optional<Number> parse_in_base(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
} // namespace detail

/// The number that is the whole of `text` ("4096", "0x1000" or "0X1000"),
/// or none for empty text, other characters or a value outside `Number`.
template <class Number> [[nodiscard]] std::optional<Number> parse_number(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return detail::parse_in_base<Number>(text.substr(2), 16);
    }
    return detail::parse_in_base<Number>(text, 10);
}

/// As parse_number, in decimal alone: "0x10" is none.
template <class Number> [[nodiscard]] std::optional<Number> parse_decimal(std::string_view text) {
    return detail::parse_in_base<Number>(text, 10);
}

} // namespace tools
