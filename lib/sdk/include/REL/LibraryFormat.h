#pragma once

// The address-library file format: the header, the packed entries and the
// decoded 16-byte table. Platform-free: every function here reports what went
// wrong as a result and never ends the process, so tools and fuzzers can drive
// it directly. The Windows side (REL/ID.h) turns those results into reports.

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
/// A type byte, an 8-byte ID and an 8-byte offset.
inline constexpr std::size_t max_packed_entry_size = 17;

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
    cut_short = 1,     // the file ends inside the header or an entry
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

namespace detail {

[[nodiscard]] inline std::uint32_t load_u32(const std::byte* bytes) noexcept {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | std::to_integer<std::uint32_t>(bytes[i]);
    }
    return value;
}

} // namespace detail

/// The header reading, written once for every byte source. `Source` has
/// `bool read(std::span<std::byte>)` (false when the data ends first),
/// `bool skip(std::uint64_t)` (the same) and `std::uint64_t position()`.
/// Stops at the format field when the format is not 2. A name of 20 bytes or
/// more keeps its first 19 and the rest is passed over.
template <class Source>
[[nodiscard]] header_result read_header(Source& source) {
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
    if (const std::uint32_t format = detail::load_u32(field.data()); format != format_version) {
        result.error = decode_error{decode_errc::unsupported_format, true, 0, 0, format};
        return result;
    }
    if (!read_field(16, next(header_field::version))) {
        return result;
    }
    const auto part = [&](std::size_t i) {
        return static_cast<std::uint16_t>(detail::load_u32(field.data() + 4 * i) & 0xFFFF);
    };
    result.header.version = Version{part(0), part(1), part(2), part(3)};

    if (!read_field(4, next(header_field::name_length))) {
        return result;
    }
    const std::uint32_t name_length = detail::load_u32(field.data());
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
    result.header.pointer_size = detail::load_u32(field.data());
    next(header_field::address_count);
    if (!read_field(4, sizes_at)) {
        return result;
    }
    result.header.address_count = detail::load_u32(field.data());
    result.size = next(header_field::end);
    return result;
}

/// The header at the start of `file`.
[[nodiscard]] header_result decode_header(std::span<const std::byte> file);

struct unpack_result {
    /// Entries written to the table.
    std::uint64_t decoded{0};
    /// Bytes of packed entries consumed.
    std::uint64_t size{0};
    /// Whether the decoded entries are in ascending ID order.
    bool sorted{true};
    std::optional<decode_error> error;

    explicit operator bool() const noexcept { return !error; }
};

/// Decodes `table.size()` packed entries from `bytes` into `table`, in file
/// order. `first_byte` is the file offset of `bytes`, for the error's position;
/// `first_entry` is the index of the first entry (when decoding in pieces), and
/// `previous` the entry decoded before it ({0, 0} at the start).
/// Stops at the first entry that cannot be decoded; bytes after the last entry
/// are not looked at.
[[nodiscard]] unpack_result unpack(std::span<const std::byte> bytes, std::uint32_t pointer_size,
                                   std::span<entry_t> table, std::uint64_t first_byte = 0,
                                   std::uint64_t first_entry = 0, entry_t previous = {0, 0});

namespace detail {
/// The decoders behind `unpack`: `automatic` takes the vector decoder where the
/// processor has AVX2, `portable` never does. Both give the same results; tests
/// run both.
enum class decoder : std::uint8_t { automatic, portable };
[[nodiscard]] bool vector_decoder_available() noexcept;
[[nodiscard]] unpack_result unpack_with(decoder which, std::span<const std::byte> bytes,
                                        std::uint32_t pointer_size, std::span<entry_t> table,
                                        std::uint64_t first_byte, std::uint64_t first_entry,
                                        entry_t previous);
} // namespace detail

[[nodiscard]] bool is_ascending(std::span<const entry_t> table) noexcept;

/// Sorts by ascending ID unless `already_sorted` (the table is then left as
/// it is: real files come sorted, and sorting them again costs more than the
/// decoding).
void sort_table(std::span<entry_t> table, bool already_sorted);

/// The first entry whose ID equals `id` in a table sorted by ascending ID (one
/// binary search), or null.
[[nodiscard]] const entry_t* find(std::span<const entry_t> table, std::uint64_t id) noexcept;

/// The texts of the loading's reports, so both sides word them the same way.
namespace messages {
inline constexpr std::string_view open_failed = "failed to open address library file";
inline constexpr std::string_view mapping_failed = "failed to create shared mapping";
/// The report for an entry the decoder turned down: "unhandled type", or the
/// pointer size of 0 that a scaled entry cannot use.
[[nodiscard]] std::string_view rejected_entry(decode_errc what) noexcept;
[[nodiscard]] std::string unsupported_format(std::uint32_t format);
[[nodiscard]] std::string id_not_found(std::uint64_t id);
[[nodiscard]] std::string version_mismatch(const Version& read_in);
/// `path_utf8` empty gives "<unknown filename>".
[[nodiscard]] std::string library_unusable(std::string_view path_utf8, const Version& game,
                                           std::string_view platform_name);
[[nodiscard]] std::string missing_file(std::string_view path);
/// "address library ID 57291 has offset 0x... outside the game's image of 0x... bytes".
[[nodiscard]] std::string offset_outside_image(std::uint64_t id, std::uint64_t offset,
                                               std::uint64_t image_size);
/// "CommonLibSF-Offsets-v2-1-2-3-4-0" for 1.2.3.4 on platform 0.
[[nodiscard]] std::string mapping_name(const Version& game, std::int32_t platform);
} // namespace messages

} // namespace REL::database
