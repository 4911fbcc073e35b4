#pragma once

// Where a report was made, for the fatal report's box and its log line.
// Platform-free.

#include <cstdint>

namespace SFSE {

/// What std::source_location::current() gives, made of the builtins that
/// class is made of: every compiler the project builds with takes these,
/// where clang 14 over libstdc++ has no std::source_location. As a default
/// argument, current() names the call that takes the default, as the real
/// class does.
struct source_position {
    const char* file{""};
    std::uint_least32_t line_number{0};
    const char* function{""};

    [[nodiscard]] static constexpr source_position
    current(const char* file = __builtin_FILE(), std::uint_least32_t line = __builtin_LINE(),
            const char* function = __builtin_FUNCTION()) noexcept {
        return {file, line, function};
    }

    [[nodiscard]] constexpr const char* file_name() const noexcept { return file; }
    [[nodiscard]] constexpr std::uint_least32_t line() const noexcept { return line_number; }
    [[nodiscard]] constexpr const char* function_name() const noexcept { return function; }
};

} // namespace SFSE
