#pragma once

// versionlib's reading of a library file and its check, apart from the
// command line so that the benchmarks time the tool's own path.

#include "REL/LibraryChecks.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace versionlib {

/// Exit statuses besides 0.
inline constexpr int bad_file = 1;  // a library that does not decode, an ID that is missing
inline constexpr int bad_usage = 2; // bad arguments, files that cannot be read or written

/// Why the tool stops: the line for standard error and the exit status.
struct failure {
    int status;
    std::string message;
};

/// The whole file at `path` (a pipe too), read once into the buffer returned.
/// Throws a `failure` with `bad_usage` that names the path and says what is
/// wrong: "no such file", "is a directory", "is a device, not a file", "is
/// larger than 256 MB, which no such file is", "not readable (REASON)".
[[nodiscard]] std::vector<std::byte> read_file(const std::string& path);

/// The decoder's error for people: its own words, except that a format other
/// than 2 is "not an address-library file (format N, expected 2)".
[[nodiscard]] std::string describe(const REL::database::decode_error& error);

struct check_result {
    REL::database::header_result header;
    /// Entries decoded before the end or the error.
    std::uint64_t decoded{0};
    /// Bytes after the last entry: the plugin accepts and ignores them.
    std::uint64_t trailing_bytes{0};
    std::optional<REL::database::decode_error> error;
};

/// Decodes the header and every entry of `file` a block at a time, keeping no
/// table: the same error as `REL::database::decode_file` with the memory of a
/// block.
[[nodiscard]] check_result check_library(std::span<const std::byte> file);

} // namespace versionlib
