#pragma once

// A whole file read at once into the buffer that keeps it, for the tools that
// look at the game's files (versionlib, stillfront-check) and the benchmarks
// that time them. Platform-free; paths are std::filesystem paths, so that any
// name works on Windows too.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct whole_file {
    std::vector<std::byte> bytes;
    /// Empty when the file was read; otherwise what is wrong, in words:
    /// "no such file", "is a directory", "not readable (REASON)".
    std::string error;

    explicit operator bool() const noexcept { return error.empty(); }
};

[[nodiscard]] whole_file read_whole_file(const std::filesystem::path& path);

} // namespace tools
