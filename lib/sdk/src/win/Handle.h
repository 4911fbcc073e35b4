#pragma once

// Move-only owners of Win32 resources. Each type knows its resource's invalid
// value and its release call; raw handles stay inside the Win32 layer. The
// owner itself and the handle and view owners are in win/UniqueAny.h, which
// needs no Windows header; these need Windows types.

#include "win/UniqueAny.h"

#include <objbase.h>
#include <windows.h>

namespace win {

namespace detail {

struct file_traits {
    using type = HANDLE;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null.
    static HANDLE invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE value) noexcept { ::CloseHandle(value); }
};

struct cotaskmem_wstring_traits {
    using type = PWSTR;
    static constexpr PWSTR invalid() noexcept { return nullptr; }
    static void close(PWSTR value) noexcept { ::CoTaskMemFree(value); }
};

} // namespace detail

/// A file handle from CreateFileW, whose failure value is INVALID_HANDLE_VALUE.
using unique_file = unique_any<detail::file_traits>;
/// A wide string that a shell or COM call allocated (SHGetKnownFolderPath).
using unique_cotaskmem_wstring = unique_any<detail::cotaskmem_wstring_traits>;

} // namespace win
