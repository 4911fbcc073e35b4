#pragma once

// The ProductVersion text of an executable file, read from the file's bytes
// the way GetFileVersionInfoW and VerQueryValueW find it, so that a program
// that is not the game's process (a check tool, on any system) reads the same
// text the plugin reads. Platform-free; every read is bounds-checked.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace REL {

/// The failures, in the words the plugin's module description uses for the
/// same condition (REL::Module: "the game's executable has no version
/// resource", ...), with the detail of what was wrong in the file.
enum class version_resource_errc : unsigned char {
    no_resource,       // not a PE image, damaged, or without a version resource
    no_product_version // no "\StringFileInfo\040904B0\ProductVersion"
};

struct version_resource_error {
    version_resource_errc what{version_resource_errc::no_resource};
    /// For people: "the resource directory lies outside the file", ...
    std::string detail;
};

struct version_resource_result {
    /// The text up to its first zero, as the plugin takes it.
    std::u16string product_version;
    std::optional<version_resource_error> error;

    explicit operator bool() const noexcept { return !error; }
};

/// The message the plugin's module description fails with for `what`.
[[nodiscard]] std::string_view module_message(version_resource_errc what) noexcept;

/// A file read piece by piece: its size in bytes, and `read`, which fills
/// `into` with the bytes at `offset` (the whole stretch lies inside the size)
/// and says whether it could.
struct file_reader {
    std::uint64_t size{0};
    std::function<bool(std::uint64_t offset, std::span<std::byte> into)> read;
};

/// Finds "\StringFileInfo\040904B0\ProductVersion" in the version resource
/// (type 16, name 1, the first language) of the PE image `file`. Keys compare
/// without regard to letter case, as VerQueryValueW compares them.
[[nodiscard]] version_resource_result read_product_version(std::span<const std::byte> file);

/// The same, reading only the headers and the resource directory's pages of
/// the file, whatever its size; a read that fails ends in no_resource.
[[nodiscard]] version_resource_result read_product_version(const file_reader& file);

} // namespace REL
