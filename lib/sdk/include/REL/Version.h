#pragma once

// A four-part version (major.minor.patch.build). Platform-free.

#include <cstdint>
#include <string>
#include <string_view>

namespace REL {

struct Version {
    std::uint16_t major{0};
    std::uint16_t minor{0};
    std::uint16_t patch{0};
    std::uint16_t build{0};

    friend constexpr bool operator==(const Version&, const Version&) = default;

    /// The four parts in decimal joined by `separator`, none at the end:
    /// {1, 7, 23, 0}.to_string("-") is "1-7-23-0".
    [[nodiscard]] std::string to_string(std::string_view separator = ".") const;
};

/// Parses a ProductVersion text such as "1.7.23.0": at most four pieces split
/// at '.', each read like std::stoi (leading blanks and a sign allowed, reading
/// stops at the first non-digit) and kept modulo 65536; missing parts are 0.
/// Throws std::invalid_argument("invalid stoi argument") for a piece without
/// digits and std::out_of_range("stoi argument out of range") for a value
/// outside the signed 32-bit range.
[[nodiscard]] Version parse_product_version(std::u16string_view text);

} // namespace REL
