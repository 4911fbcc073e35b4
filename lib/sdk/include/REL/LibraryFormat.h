#pragma once

// The address-library file format: the header and its reading, the decoded
// 16-byte entry, and the decoder's errors. Platform-free: the functions here
// give what went wrong as a result and never end the process, so tools and
// fuzzers can drive them directly. The one exception is the specified member
// header_t::read, defined on the Windows side with the stream (Stream.cpp).
// The entries' decoder is REL/Unpack.h, the table's order and search
// REL/Table.h, the order of the checks REL/LibraryChecks.h and the reports'
// texts REL/LibraryMessages.h.

#include "REL/LittleEndian.h"
#include "REL/Version.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace REL::database {

/// The only file format understood, and the "v" number of the shared table's name.
inline constexpr std::uint32_t format_version = 2;
/// Room for the header's name: 19 bytes and a terminating zero.
inline constexpr std::size_t name_capacity = 20;

/// One row of the decoded table. Other plugins in the process read shared tables
/// of these without checking, so the layout is fixed.
struct entry_t {
    std::uint64_t id;
    std::uint64_t offset;

    friend constexpr bool operator==(const entry_t&, const entry_t&) = default;
};
static_assert(sizeof(entry_t) == 16);
static_assert(std::is_trivially_copyable_v<entry_t>);
static_assert(std::is_standard_layout_v<entry_t>);

class istream_t; // REL/Stream.h (Windows side)

/// The header as held in memory. The format field is tested while reading and
/// not kept.
struct header_t {
    std::array<char, name_capacity> name{};
    Version version{};
    std::uint32_t pointer_size{0};
    std::uint32_t address_count{0};

    [[nodiscard]] std::string_view name_view() const noexcept { return name.data(); }

    /// Fills the header from `in`, which stands at the file's start. Reports and
    /// ends the process for any format but 2; a file cut short raises the
    /// stream's error. Windows side.
    void read(istream_t& in);
};

enum class decode_errc : std::uint8_t {
    cut_short = 1,      // the file ends inside the header or an entry
    unsupported_format, // `value` is the format read
    unhandled_type,     // `value` is the type byte
    zero_pointer_size,  // a scaled entry in a file whose pointer size is 0
    count_exceeds_file, // `value` is the count declared, `byte` the file's size
};

/// What went wrong and where: `entry` is the index of the packed entry (when not
/// `in_header`), `byte` the file offset of the field or entry that failed.
struct decode_error {
    decode_errc what{decode_errc::cut_short};
    bool in_header{false};
    std::uint64_t entry{0};
    std::uint64_t byte{0};
    std::uint32_t value{0};

    friend constexpr bool operator==(const decode_error&, const decode_error&) = default;
};

/// For people: "unhandled type 0x08 in entry 3 at byte 57", etc.
[[nodiscard]] std::string to_string(const decode_error& error);

/// The header's fields in file order, and `end` after the last.
enum class header_field : std::uint8_t {
    format,
    version,
    name_length,
    name,
    pointer_size,
    address_count,
    end,
};

struct header_result {
    /// On an error, the fields before `stopped_at` hold what the file says and
    /// the others are left as they start.
    header_t header{};
    /// Bytes the header takes in the file: where the entries begin.
    std::uint64_t size{0};
    /// The field whose reading failed or whose value was refused; `end` when the
    /// whole header was read.
    header_field stopped_at{header_field::format};
    std::optional<decode_error> error;

    explicit operator bool() const noexcept { return !error; }
};

/// The header reading, written once for every byte source. `Source` has
/// `bool read(std::span<std::byte>)` (false when the data ends first),
/// `bool skip(std::uint64_t)` (the same) and `std::uint64_t position()`.
/// Stops at the format field when the format is not 2. A name of 20 bytes or
/// more keeps its first 19 and the rest is passed over.
template <class Source> [[nodiscard]] header_result read_header(Source& source) {
    header_result result;
    std::array<std::byte, 16> field{};
    // `at` is where a failure is placed: the pointer size and count count as one.
    const auto read_field = [&](std::size_t size, std::uint64_t at) {
        if (source.read(std::span(field).first(size))) {
            return true;
        }
        result.error = decode_error{decode_errc::cut_short, true, 0, at, 0};
        return false;
    };
    const auto next = [&](header_field reached) {
        result.stopped_at = reached;
        return source.position();
    };

    if (!read_field(4, source.position())) {
        return result;
    }
    if (const std::uint32_t format = load_le<std::uint32_t>(field.data());
        format != format_version) {
        result.error = decode_error{decode_errc::unsupported_format, true, 0, 0, format};
        return result;
    }
    if (!read_field(16, next(header_field::version))) {
        return result;
    }
    const auto part = [&](std::size_t i) {
        return static_cast<std::uint16_t>(load_le<std::uint32_t>(field.data() + 4 * i) & 0xFFFF);
    };
    result.header.version = Version{part(0), part(1), part(2), part(3)};

    if (!read_field(4, next(header_field::name_length))) {
        return result;
    }
    const std::uint32_t name_length = load_le<std::uint32_t>(field.data());
    const std::uint64_t name_at = next(header_field::name);
    const std::size_t kept = std::min<std::size_t>(name_length, name_capacity - 1);
    if (!source.read(std::as_writable_bytes(std::span(result.header.name).first(kept))) ||
        !source.skip(name_length - kept)) {
        result.header.name.fill('\0');
        result.error = decode_error{decode_errc::cut_short, true, 0, name_at, 0};
        return result;
    }
    result.header.name[kept] = '\0';

    const std::uint64_t sizes_at = next(header_field::pointer_size);
    if (!read_field(4, sizes_at)) {
        return result;
    }
    result.header.pointer_size = load_le<std::uint32_t>(field.data());
    next(header_field::address_count);
    if (!read_field(4, sizes_at)) {
        return result;
    }
    result.header.address_count = load_le<std::uint32_t>(field.data());
    result.size = next(header_field::end);
    return result;
}

/// The header at the start of `file`.
[[nodiscard]] header_result decode_header(std::span<const std::byte> file);

} // namespace REL::database
