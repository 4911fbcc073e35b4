#pragma once

// A whole file read at once, for the tools that look at the game's files
// (versionlib, stillfront-check) and the benchmarks that time them: the
// plugin's own reader (SFSE/WholeFile.h), with the tools' limit.

#include "SFSE/WholeFile.h"

#include <cstdint>
#include <filesystem>

namespace tools {

using SFSE::pipes;
using SFSE::read_failure;
using SFSE::whole_file;

/// More than any file the tools read holds (an address library, a text list
/// of one, the game's INI and configuration files, Steam's list of
/// libraries): a larger file is not one of them, and is not read into memory.
inline constexpr std::uintmax_t whole_file_limit = std::uintmax_t{256} << 20;

/// SFSE::read_whole_file, refusing a named pipe and a file over the tools'
/// limit unless told otherwise.
[[nodiscard]] inline whole_file read_whole_file(const std::filesystem::path& path,
                                                pipes pipe = pipes::refused,
                                                std::uintmax_t limit = whole_file_limit) {
    return SFSE::read_whole_file(path, pipe, limit);
}

} // namespace tools
