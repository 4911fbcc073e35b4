#pragma once

// Little-endian numbers read from bytes, whatever the host's order: the
// address library and the executable's headers store theirs so.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

/// The integer of type `T` at `bytes`, which need not be aligned. Outside
/// constant evaluation one load, which the decoders' inner loops rely on.
template <class T>
    requires std::is_integral_v<T>
[[nodiscard]] constexpr T load_le(const std::byte* bytes) noexcept {
    if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
        return static_cast<T>(load_le(bytes, sizeof(T)));
    }
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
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
