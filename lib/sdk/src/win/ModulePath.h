#pragma once

// Module file names, with the buffer-growing retry of GetModuleFileNameW
// written once.

#include <cstddef>
#include <optional>
#include <string>
#include <windows.h>

namespace win {

/// The full path of `module`'s file (null: the process's executable), of any
/// length. Gives nothing when the query fails; GetLastError() then tells why.
[[nodiscard]] std::optional<std::wstring> try_module_file_name(HMODULE module);

/// The module that this code was linked into: the plugin DLL in the product,
/// the test program in a test. Never fails.
[[nodiscard]] HMODULE current_module() noexcept;

namespace detail {

inline constexpr DWORD initial_path_capacity = MAX_PATH;
// Windows paths end at 32767 characters; a buffer twice that size that still
// comes back full means the query is not behaving, so the loop gives up.
inline constexpr DWORD max_path_capacity = 65536;

/// The retry loop for queries shaped like GetModuleFileNameW: `query(buffer,
/// capacity)` gives the number of characters written, 0 on failure, and
/// `capacity` when it truncated. Starts at 260 characters and doubles the buffer
/// while the answer fills it exactly.
template <class Query> std::optional<std::wstring> query_growing(Query&& query) {
    std::wstring buffer;
    for (DWORD capacity = initial_path_capacity; capacity <= max_path_capacity; capacity *= 2) {
        buffer.resize(capacity);
        const DWORD written = query(buffer.data(), capacity);
        if (written == 0) {
            return std::nullopt;
        }
        // A full buffer is the only sign of truncation: the text is cut without
        // a terminating zero and the result equals the capacity.
        if (written < capacity) {
            buffer.resize(written);
            return buffer;
        }
    }
    return std::nullopt;
}

} // namespace detail
} // namespace win
