#pragma once

// A whole number given on a command line, in decimal or 0x-hex, for the tools
// and the simulated game's options. Platform-free.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace tools {

/// The number that is the whole of `text` ("4096", "0x1000" or "0X1000"),
/// or none for empty text, other characters or a value outside `Number`.
template <class Number> [[nodiscard]] std::optional<Number> parse_number(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace tools
