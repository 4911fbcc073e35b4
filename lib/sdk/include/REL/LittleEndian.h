#pragma once

// Little-endian numbers read from bytes, whatever the host's order: the
// address library and the executable's headers store theirs so.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

namespace REL {

/// The unsigned number in the `length` bytes (at most 8) at `bytes`, least
/// significant first.
[[nodiscard]] constexpr std::uint64_t load_le(const std::byte* bytes, std::size_t length) noexcept {
    std::uint64_t value = 0;
    for (std::size_t i = length; i-- > 0;) {
        value = (value << 8) | std::to_integer<std::uint64_t>(bytes[i]);
    }
    return value;
}

/// The integer of type `T` at `bytes`.
template <class T>
requires std::is_integral_v<T>
[[nodiscard]] constexpr T load_le(const std::byte* bytes) noexcept {
    return static_cast<T>(load_le(bytes, sizeof(T)));
}

/// The integer of type `T` at `offset` in `bytes`, or none when it does not
/// fit in them.
template <class T>
requires std::is_integral_v<T>
[[nodiscard]] constexpr std::optional<T> read_le(std::span<const std::byte> bytes,
                                                 std::size_t offset) noexcept {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) {
        return std::nullopt;
    }
    return load_le<T>(bytes.data() + offset);
}

} // namespace REL
