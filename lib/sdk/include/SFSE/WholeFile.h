#pragma once

// A whole file read at once into the buffer that keeps it: the one reader of
// every file that a player or another program wrote, for the plugin (its
// configuration) and the tools (tools/common/WholeFile.h). Anything at the
// name that is not a file is refused without a byte read, and the open that
// finds out cannot wait (a named pipe waits for a writer; a device such as
// /dev/zero never ends). Paths are std::filesystem paths, so that any name
// works on Windows too.

#include "SFSE/SystemFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace SFSE {

/// Why a file was not read.
enum class read_failure : std::uint8_t {
    none,
    no_such_file,
    directory,
    not_a_file, // a named pipe, a device or a socket
    too_large,
    unreadable, // the system refused to open or read it
};

struct whole_file {
    std::vector<std::byte> bytes;
    read_failure failure{read_failure::none};
    /// Empty when the file was read; otherwise what is wrong, in words:
    /// "no such file", "is a directory", "is a named pipe, not a file" (and
    /// likewise a device, a socket), "is larger than N MB, which no such file
    /// is", "not readable (REASON)".
    std::string error;

    explicit operator bool() const noexcept { return failure == read_failure::none; }
};

/// Whether a named pipe at the path is read: refused where a file is looked
/// for by its name (reading a pipe waits for a writer), read to its end where
/// the user named it (versionlib check /dev/stdin).
enum class pipes : bool { refused, read };

/// Reads the file at `path` whole, refusing anything at that name that is not
/// a file (a named pipe as `pipe` says) and any file of more than `limit`
/// bytes, before reading it; a file that grows past `limit` while it is read,
/// or a pipe that gives more, is refused too. Throws only std::bad_alloc.
[[nodiscard]] whole_file read_whole_file(const std::filesystem::path& path, pipes pipe,
                                         std::uintmax_t limit);

/// A file opened by the same rule, for a reader of parts of it (a game's
/// executable, whose headers alone are read): `file` is open only for a
/// regular file, else `failure` and `error` say what is there, in the same
/// words. Throws only std::bad_alloc.
struct file_to_read {
    detail::system_file file;
    std::uint64_t size{0};
    read_failure failure{read_failure::none};
    std::string error;
};
[[nodiscard]] file_to_read open_file_to_read(const std::filesystem::path& path);

} // namespace SFSE
