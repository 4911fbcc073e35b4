#pragma once

// The named mapping that holds the decoded table shared by the plugins of the
// process, over Win32 file mappings. Windows side, though this header includes
// no Windows header.

#include "win/UniqueAny.h"

#include <cstdint>
#include <string_view>

namespace REL::database {

/// An owned view of a named, paging-file-backed mapping. The view is unmapped
/// and then the handle closed by close() or at destruction, never earlier.
/// Constant-initialisable, so the process's database needs no construction
/// order.
class shared_mapping_t {
public:
    constexpr shared_mapping_t() noexcept = default;
    shared_mapping_t(shared_mapping_t&&) noexcept = default;
    /// Releases what this holds, view first, and takes over what `other` holds.
    shared_mapping_t& operator=(shared_mapping_t&& other) noexcept;

    /// Joins the existing mapping `name` and maps `size` bytes of it. False with
    /// nothing held when there is no such mapping or the view cannot be mapped
    /// (a mapping smaller than `size`).
    [[nodiscard]] bool open(std::wstring_view name, std::uint64_t size);
    /// Joins the mapping `name` or creates it with `size` bytes, and maps `size`
    /// bytes. False when neither works; the handle may then stay held.
    [[nodiscard]] bool create(std::wstring_view name, std::uint64_t size);
    void close() noexcept;

    [[nodiscard]] void* view() const noexcept { return view_.get(); }

private:
    // In this order, so that destruction unmaps the view before it closes the
    // handle.
    win::unique_handle handle_;
    win::unique_view view_;
};

} // namespace REL::database
