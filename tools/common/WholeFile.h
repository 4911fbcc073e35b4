#pragma once

// A whole file read at once into the buffer that keeps it, for the tools that
// look at the game's files (versionlib, stillfront-check) and the benchmarks
// that time them. Platform-free; paths are std::filesystem paths, so that any
// name works on Windows too.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

/// More than any file the tools read holds (an address library, a text list
/// of one, the game's INI and configuration files, Steam's list of
/// libraries): a larger file is not one of them, and is not read into memory.
inline constexpr std::uintmax_t whole_file_limit = std::uintmax_t{256} << 20;

struct whole_file {
    std::vector<std::byte> bytes;
    /// Empty when the file was read; otherwise what is wrong, in words:
    /// "no such file", "is a directory", "is a named pipe, not a file" (and
    /// likewise a device, a socket), "is larger than N MB, which no such file
    /// is", "not readable (REASON)".
    std::string error;

    explicit operator bool() const noexcept { return error.empty(); }
};

/// Whether a named pipe at the path is read: refused where a file is looked
/// for by its name (opening a pipe waits for a writer), read to its end where
/// the user named it (versionlib check /dev/stdin).
enum class pipes : bool { refused, read };

/// Reads the file at `path` whole, refusing anything at that name that is not
/// a file (a device such as /dev/zero never ends; a named pipe as `pipe`
/// says) and any file of more than `limit` bytes, before reading it; a pipe
/// read gives no more than `limit` bytes either.
[[nodiscard]] whole_file read_whole_file(const std::filesystem::path& path, pipes pipe = pipes::refused,
                                         std::uintmax_t limit = whole_file_limit);

} // namespace tools
