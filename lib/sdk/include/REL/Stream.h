#pragma once

// The library file's input stream, over Win32 file reads. Windows side, though
// this header includes no Windows header.

#include "REL/LibraryFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace REL::database {

/// A binary input stream over the library file, opened for reading without
/// denying other readers or writers. Every read takes exactly the asked number
/// of bytes; a read that reaches the end of the file or fails raises
/// std::ios_base::failure (a std::system_error).
class istream_t {
public:
    /// Opens `path`; is_open() tells whether that worked.
    explicit istream_t(std::wstring_view path);
    ~istream_t();
    istream_t(istream_t&&) noexcept;
    istream_t& operator=(istream_t&&) noexcept;

    [[nodiscard]] bool is_open() const noexcept;

    void read(std::span<std::byte> into);
    /// Moves on by `count` bytes; reading after the end of the file then fails.
    void skip(std::uint64_t count);
    /// Fills `into` from here, or less of it at the end of the file; gives the
    /// bytes read. A read that fails raises std::ios_base::failure.
    [[nodiscard]] std::size_t read_some(std::span<std::byte> into);
    [[nodiscard]] std::uint64_t position() const noexcept { return position_; }
    /// The bytes from here to the end of the file. A size query that fails
    /// raises std::ios_base::failure.
    [[nodiscard]] std::uint64_t remaining() const;

    void close() noexcept;

private:
    struct state;
    std::unique_ptr<state> state_;
    std::uint64_t position_{0};
};

/// The header from `in`, which stands at the file's start; the end of the file
/// or a read that fails inside it gives a header cut short.
[[nodiscard]] header_result read_header(istream_t& in);

} // namespace REL::database
