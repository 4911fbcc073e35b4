#pragma once

// Move-only owners of Win32 resources. Each type knows its resource's invalid
// value and its release call; raw handles stay inside the Win32 layer.

#include <objbase.h>
#include <utility>
#include <windows.h>

namespace win {

/// Owns one value of `Traits::type`, released with `Traits::close` unless it
/// equals `Traits::invalid()`. Destruction never throws: a failed release is
/// not reported, since there is nobody left to tell.
template <class Traits> class unique_any {
public:
    using pointer = typename Traits::type;

    unique_any() noexcept = default;
    explicit unique_any(pointer value) noexcept : value_(value) {}

    unique_any(unique_any&& other) noexcept : value_(other.release()) {}
    unique_any& operator=(unique_any&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }

    unique_any(const unique_any&) = delete;
    unique_any& operator=(const unique_any&) = delete;

    ~unique_any() { reset(); }

    [[nodiscard]] pointer get() const noexcept { return value_; }
    [[nodiscard]] bool is_valid() const noexcept { return value_ != Traits::invalid(); }
    explicit operator bool() const noexcept { return is_valid(); }

    /// Gives up ownership without releasing.
    [[nodiscard]] pointer release() noexcept { return std::exchange(value_, Traits::invalid()); }

    void reset(pointer value = Traits::invalid()) noexcept {
        pointer old = std::exchange(value_, value);
        if (old != Traits::invalid()) {
            Traits::close(old);
        }
    }

private:
    pointer value_{Traits::invalid()};
};

namespace detail {

struct handle_traits {
    using type = HANDLE;
    static constexpr HANDLE invalid() noexcept { return nullptr; }
    static void close(HANDLE value) noexcept { ::CloseHandle(value); }
};

struct file_traits {
    using type = HANDLE;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null.
    static HANDLE invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE value) noexcept { ::CloseHandle(value); }
};

struct view_traits {
    using type = void*;
    static constexpr void* invalid() noexcept { return nullptr; }
    static void close(void* value) noexcept { ::UnmapViewOfFile(value); }
};

struct cotaskmem_wstring_traits {
    using type = PWSTR;
    static constexpr PWSTR invalid() noexcept { return nullptr; }
    static void close(PWSTR value) noexcept { ::CoTaskMemFree(value); }
};

} // namespace detail

/// A kernel handle whose failure value is null (mappings, events, processes).
using unique_handle = unique_any<detail::handle_traits>;
/// A file handle from CreateFileW, whose failure value is INVALID_HANDLE_VALUE.
using unique_file = unique_any<detail::file_traits>;
/// A view from MapViewOfFile, unmapped with UnmapViewOfFile.
using unique_view = unique_any<detail::view_traits>;
/// A wide string that a shell or COM call allocated (SHGetKnownFolderPath).
using unique_cotaskmem_wstring = unique_any<detail::cotaskmem_wstring_traits>;

} // namespace win
