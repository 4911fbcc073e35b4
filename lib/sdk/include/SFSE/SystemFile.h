#pragma once

// The one seam between the readers and writers of outside files and the
// system: SystemFilePosix.cpp or SystemFileWindows.cpp, chosen by the build.
// A file is opened so that the open itself cannot wait (a named pipe waits for
// its other end, a serial device for its line), and what it is comes from the
// file opened, so that nothing can take its place between a look and the open.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace SFSE::detail {

/// What an open found at a path.
enum class file_type : std::uint8_t {
    missing,  // nothing there (or a link that leads nowhere)
    unopened, // something the open failed on; the reason says why
    regular,
    directory,
    pipe, // a named pipe; on Windows also a socket
    device,
    socket,
    other,
};

/// An open file of the system, closed when its owner goes. Move-only.
class system_file {
public:
    system_file() noexcept = default;
    /// Owns `native`, a POSIX descriptor or a Win32 handle of the seam's own units.
    explicit system_file(std::intptr_t native) noexcept : native_(native) {}
    system_file(system_file&& other) noexcept : native_(std::exchange(other.native_, invalid)) {}
    system_file& operator=(system_file&& other) noexcept {
        if (this != &other) {
            close(std::exchange(native_, std::exchange(other.native_, invalid)));
        }
        return *this;
    }
    system_file(const system_file&) = delete;
    system_file& operator=(const system_file&) = delete;
    ~system_file() { close(native_); }

    explicit operator bool() const noexcept { return native_ != invalid; }

    /// The file's size as the system gives it (0 for many that are not files).
    [[nodiscard]] std::optional<std::uint64_t> size() const noexcept;
    /// Reads at most `into.size()` bytes: how many came, 0 at the end of the
    /// file; nothing on failure, with the system's words in `reason`.
    [[nodiscard]] std::optional<std::size_t> read_some(std::span<std::byte> into,
                                                       std::string& reason) noexcept;
    /// Fills `into` from `offset` of a file; false when it ends before or cannot be read.
    [[nodiscard]] bool read_at(std::uint64_t offset, std::span<std::byte> into) noexcept;
    /// Writes all of `bytes`; false on failure, with the system's words in `reason`.
    [[nodiscard]] bool write_all(std::span<const std::byte> bytes, std::string& reason) noexcept;

    [[nodiscard]] std::intptr_t native() const noexcept { return native_; }

private:
    /// Closes `native` unless it is the invalid value (the system's unit).
    static void close(std::intptr_t native) noexcept;

    // A POSIX descriptor or a Win32 handle; -1 is the invalid value of both
    // (INVALID_HANDLE_VALUE).
    static constexpr std::intptr_t invalid = -1;
    std::intptr_t native_{invalid};
};

struct opened_file {
    system_file file; // open only for a regular file (and a pipe asked for)
    file_type type{file_type::missing};
    std::string reason; // for unopened: the system's words
};

/// Opens the file at `path` for reading. Anything there that is not a regular
/// file is described by its type and left closed, but for a named pipe when
/// `pipe_may_wait`: then the pipe is opened as one (waiting for a writer).
/// Throws only std::bad_alloc.
[[nodiscard]] opened_file open_to_read(const std::filesystem::path& path, bool pipe_may_wait);

/// Opens the file at `path` for writing from its start, created when missing
/// and emptied when there; anything there that is not a regular file (a named
/// pipe that would wait for a reader, a device) is described by its type, left
/// as it is and closed. Throws only std::bad_alloc.
[[nodiscard]] opened_file open_to_write(const std::filesystem::path& path);

} // namespace SFSE::detail
