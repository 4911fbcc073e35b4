#pragma once

// The move-only owner that holds every Win32 resource of the layer, and the
// owners of kernel handles and mapped views. No Windows header: a public header
// can hold these as members (REL/SharedMapping.h) without bringing <windows.h>
// to its includers. The owners that need Windows types are in win/Handle.h.

#include <utility>

namespace win {

/// Owns one value of `Traits::type`, released with `Traits::close` unless it
/// equals `Traits::invalid()`. Destruction never throws: a failed release is
/// not reported, since there is nobody left to tell. The default constructor is
/// constant where `Traits::invalid()` is, so an owner can be a member of
/// constant-initialised storage.
template <class Traits> class unique_any {
public:
    using pointer = typename Traits::type;

    constexpr unique_any() noexcept = default;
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

// HANDLE is void*; win/Handle.cpp checks that and makes the calls.
void close_handle(void* handle) noexcept;
void unmap_view(void* view) noexcept;

struct handle_traits {
    using type = void*;
    static constexpr void* invalid() noexcept { return nullptr; }
    static void close(void* value) noexcept { close_handle(value); }
};

struct view_traits {
    using type = void*;
    static constexpr void* invalid() noexcept { return nullptr; }
    static void close(void* value) noexcept { unmap_view(value); }
};

} // namespace detail

/// A kernel handle whose failure value is null (mappings, events, processes),
/// closed with CloseHandle.
using unique_handle = unique_any<detail::handle_traits>;
/// A view from MapViewOfFile, unmapped with UnmapViewOfFile.
using unique_view = unique_any<detail::view_traits>;

} // namespace win
