// The address-library decoder against a byte-by-byte reading of the format,
// whole and in pieces, and against the encoder: any file decodes (or fails)
// exactly as the format says, a declared count never allocates more than the
// bytes could hold, and what decodes packs back to the same table.

#include "FuzzCheck.h"
#include "REL/LibraryChecks.h"
#include "REL/LibraryFormat.h"
#include "REL/Pack.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using REL::database::decode_errc;
using REL::database::decode_error;
using REL::database::entry_t;

// Every packed entry takes at least one byte, so no honest decoder needs more
// rows than this for an input libFuzzer can produce; the reference stops here
// instead of trusting the declared count.
constexpr std::uint64_t max_reference_entries = std::uint64_t{1} << 22;

// A plain reading of the format, one field at a time, written for clarity and
// not for speed.
class reader {
public:
    // Keeps a view only, so the input bytes must outlive the reader.
    explicit reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    [[nodiscard]] std::uint64_t position() const { return position_; }

    // Joins `length` bytes, lowest first: 34 12 (hex) reads as 0x1234. A length of zero succeeds
    // with the value 0, which is not the same as no value. A failed read leaves the position where
    // it was. Lengths above 8 would shift past the width of the value.
    std::optional<std::uint64_t> read(std::size_t length) {
        // The position never passes the end, so the subtraction cannot wrap, whatever length is
        // asked for.
        if (bytes_.size() - position_ < length) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < length; ++i) {
            value |= std::to_integer<std::uint64_t>(bytes_[position_ + i]) << (8 * i);
        }
        position_ += length;
        return value;
    }

private:
    std::span<const std::byte> bytes_;
    std::size_t position_{0};
};

// What the decoder is expected to report for one input. With an error in the entries, `entries`
// still holds those read before it.
struct reference_file {
    std::string name;
    REL::Version version;
    std::uint32_t pointer_size{0};
    std::uint32_t address_count{0};
    std::uint64_t header_size{0};
    std::vector<entry_t> entries;
    std::optional<decode_error> error;
};

// Payload bytes that follow the type byte for one code. The code indexes the table directly, so it
// must be below 8. Code 1 takes no bytes, and reading its payload then gives 0 rather than a
// failure.
std::size_t payload_length(unsigned code) {
    static constexpr std::size_t lengths[8] = {8, 0, 1, 1, 2, 2, 2, 4};
    return lengths[code];
}

// Turns a payload into a value, either absolute or relative to the previous one. The arithmetic is
// unsigned and wraps: code 3 with payload 7 after 5 gives 2^64 - 2.
std::uint64_t apply(unsigned code, std::uint64_t payload, std::uint64_t previous) {
    switch (code) {
    case 0:
    case 6:
    case 7:
        return payload;
    case 1:
        return previous + 1;
    case 2:
    case 4:
        return previous + payload;
    default: // 3, 5
        return previous - payload;
    }
}

// Stops at the first fault, so the order of the checks below decides which error an input with
// several faults must report.
reference_file read_reference(std::span<const std::byte> bytes) {
    reference_file file;
    reader in(bytes);
    // Every cut in the header is reported at the start of the field that ran out, not at the last
    // byte present.
    const auto cut_in_header = [&](std::uint64_t at) {
        file.error = decode_error{decode_errc::cut_short, true, 0, at, 0};
        return file;
    };

    const auto format = in.read(4);
    if (!format) {
        return cut_in_header(0);
    }
    // Checked before anything else is read, so a four-byte file of another format is unsupported
    // rather than cut short.
    if (*format != 2) {
        file.error = decode_error{decode_errc::unsupported_format, true, 0, 0,
                                  static_cast<std::uint32_t>(*format)};
        return file;
    }
    std::uint16_t parts[4]{};
    for (auto& part : parts) {
        const auto value = in.read(4);
        if (!value) {
            // The version is one 16-byte field.
            return cut_in_header(4);
        }
        // Only the low 16 bits of each part count: 65537 is read as 1.
        part = static_cast<std::uint16_t>(*value % 65536);
    }
    const auto name_length = in.read(4);
    if (!name_length) {
        return cut_in_header(20);
    }
    // Going byte by byte means a huge declared length ends at the first missing byte and allocates
    // nothing for it. Every name byte is consumed but only the first 19 are kept, so the fields
    // after a long name are still found.
    for (std::uint64_t i = 0; i < *name_length; ++i) {
        const auto c = in.read(1);
        if (!c) {
            return cut_in_header(24);
        }
        if (i < 19) {
            file.name.push_back(static_cast<char>(*c));
        }
    }
    // Taken before both reads, so a cut in either size is reported at the first one. With a
    // five-byte name that is 4 + 16 + 4 + 5 = 29.
    const std::uint64_t sizes_at = in.position();
    const auto pointer_size = in.read(4);
    const auto address_count = in.read(4);
    if (!pointer_size || !address_count) {
        return cut_in_header(sizes_at);
    }
    // The in-memory name is a C string: an embedded zero ends it.
    file.name.resize(std::min(file.name.size(), file.name.find('\0')));
    file.version = {parts[0], parts[1], parts[2], parts[3]};
    file.pointer_size = static_cast<std::uint32_t>(*pointer_size);
    file.address_count = static_cast<std::uint32_t>(*address_count);
    file.header_size = in.position();
    // No entry takes less than a byte: a larger count is refused before any is read.
    if (file.address_count > bytes.size() - file.header_size) {
        // This error points at the end of the file and carries the declared count as its value.
        file.error = decode_error{decode_errc::count_exceeds_file, false, 0, bytes.size(),
                                  file.address_count};
        return file;
    }

    // The first entry has no predecessor, so its relative codes count from zero.
    entry_t previous{0, 0};
    for (std::uint64_t index = 0; index < file.address_count; ++index) {
        FUZZ_CHECK(index < max_reference_entries);
        // Every error in an entry is reported at its type byte, however far into the payloads the
        // reading got.
        const std::uint64_t at = in.position();
        const auto fail = [&](decode_errc what, std::uint32_t value) {
            file.error = decode_error{what, false, index, at, value};
        };
        const auto type = in.read(1);
        if (!type) {
            fail(decode_errc::cut_short, 0);
            break;
        }
        // Comes before the payloads, so an unhandled type in the file's last byte is not mistaken
        // for a cut. The offset's code needs no such check, as its mask leaves only 0 to 7.
        if ((*type & 0x0F) >= 8) {
            fail(decode_errc::unhandled_type, static_cast<std::uint32_t>(*type));
            break;
        }
        const unsigned id_code = *type & 0x0F;
        const unsigned offset_code = (*type >> 4) & 7;
        const bool scaled = (*type & 0x80) != 0;
        // The ID's payload comes first. If it is cut, the offset's is not tried, since a shorter
        // one might still fit in the bytes left; the one check below then covers both.
        const auto id_payload = in.read(payload_length(id_code));
        const auto offset_payload =
            id_payload ? in.read(payload_length(offset_code)) : std::nullopt;
        if (!offset_payload) {
            fail(decode_errc::cut_short, 0);
            break;
        }
        // Must come before the division below, and after the payloads, so an entry that is also
        // cut counts as cut short.
        if (scaled && file.pointer_size == 0) {
            fail(decode_errc::zero_pointer_size, 0);
            break;
        }
        const std::uint64_t id = apply(id_code, *id_payload, previous.id);
        // A scaled offset is counted in pointer-size units, and the division drops any remainder.
        // With pointer size 8 and previous offset 20, the base is 2; code 1 makes it 3, and the
        // offset becomes 24.
        const std::uint64_t base = scaled ? previous.offset / file.pointer_size : previous.offset;
        std::uint64_t offset = apply(offset_code, *offset_payload, base);
        if (scaled) {
            offset *= file.pointer_size;
        }
        previous = {id, offset};
        file.entries.push_back(previous);
    }
    return file;
}

// The entries decoded in two calls, split after `split` of them, agree with
// the decoding in one call.
void check_in_pieces(std::span<const std::byte> entry_bytes, const reference_file& expected,
                     std::uint64_t split) {
    std::vector<entry_t> table(expected.entries.size());
    // Keeps both halves within the table; a split at its end leaves the second call no entries to
    // decode.
    split = std::min<std::uint64_t>(split, table.size());
    // No bytes at all (a null span), as a caller whose data ran out would pass.
    if (!table.empty()) {
        entry_t scratch{};
        const auto none = REL::database::unpack({}, expected.pointer_size, std::span(&scratch, 1),
                                                expected.header_size, split);
        // The error carries the index and position passed in, so a caller working in pieces gets
        // places that hold for the whole file.
        FUZZ_CHECK(none.error ==
                   (decode_error{decode_errc::cut_short, false, split, expected.header_size, 0}));
        FUZZ_CHECK(none.decoded == 0 && none.size == 0);
    }
    const auto first = REL::database::unpack(entry_bytes, expected.pointer_size,
                                             std::span(table).first(split), expected.header_size);
    FUZZ_CHECK(first);
    FUZZ_CHECK(first.decoded == split);
    // The second call needs the last entry of the first, or its relative codes would count from
    // zero again.
    const entry_t previous = split == 0 ? entry_t{0, 0} : table[split - 1];
    const auto second = REL::database::unpack(
        entry_bytes.subspan(first.size), expected.pointer_size, std::span(table).subspan(split),
        expected.header_size + first.size, split, previous);
    FUZZ_CHECK(second);
    FUZZ_CHECK(table == expected.entries);
    // A drop in order exactly at the split shows in neither half alone, so this holds only if the
    // second call also compares its first entry with `previous`.
    FUZZ_CHECK((first.sorted && second.sorted) == REL::database::is_ascending(expected.entries));
}

// Compares tables and header fields, not bytes, because one table can be encoded in several ways.
void check_round_trip(const REL::database::file_result& decoded) {
    const REL::database::pack_options options{decoded.header.version, decoded.header.pointer_size,
                                              std::string(decoded.header.name_view())};
    const auto packed = REL::database::pack(decoded.entries, options);
    const auto again = REL::database::decode_file(packed);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again.entries == decoded.entries);
    FUZZ_CHECK(again.header.version == decoded.header.version);
    FUZZ_CHECK(again.header.name_view() == decoded.header.name_view());
    FUZZ_CHECK(again.header.pointer_size == decoded.header.pointer_size);
}

// Takes the table by value, so sorting leaves the caller's entries alone.
void check_lookup(std::vector<entry_t> table, bool sorted) {
    REL::database::sort_table(table, sorted);
    FUZZ_CHECK(REL::database::is_ascending(table));
    for (const entry_t& entry : table) {
        const entry_t* found = REL::database::find(table, entry.id);
        FUZZ_CHECK(found != nullptr && found->id == entry.id);
        // The first of equal IDs.
        FUZZ_CHECK(found == table.data() || (found - 1)->id < entry.id);
        // Probes for an ID that is absent. With IDs 3, 4 and 9 it looks for 5 and 10 but skips 4,
        // which is present. The largest ID is left out because adding 1 would wrap to 0.
        if (entry.id != UINT64_MAX &&
            !std::binary_search(table.begin(), table.end(), entry_t{entry.id + 1, 0},
                                [](const entry_t& a, const entry_t& b) { return a.id < b.id; })) {
            FUZZ_CHECK(REL::database::find(table, entry.id + 1) == nullptr);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const reference_file expected = read_reference(bytes);

    const auto header = REL::database::decode_header(bytes);
    const auto file = REL::database::decode_file(bytes);
    // After a header error there is no table to compare, but both entry points must report the
    // very same error.
    if (expected.error && expected.error->in_header) {
        FUZZ_CHECK(header.error == expected.error);
        FUZZ_CHECK(file.error == expected.error);
        return 0;
    }
    FUZZ_CHECK(header);
    FUZZ_CHECK(header.size == expected.header_size);
    FUZZ_CHECK(header.header.name_view() == expected.name);
    FUZZ_CHECK(header.header.version == expected.version);
    FUZZ_CHECK(header.header.pointer_size == expected.pointer_size);
    FUZZ_CHECK(header.header.address_count == expected.address_count);

    // Compared even when decoding failed: the entries before the fault must match too.
    FUZZ_CHECK(file.error == expected.error);
    FUZZ_CHECK(file.entries == expected.entries);
    // Each entry takes at least one byte, so room for more rows than the input has bytes would
    // mean the declared count was believed.
    FUZZ_CHECK(file.entries.capacity() <= size);
    if (!file.error) {
        FUZZ_CHECK(file.sorted == REL::database::is_ascending(file.entries));
        const auto entry_bytes = bytes.subspan(static_cast<std::size_t>(expected.header_size));
        // A split point that moves with the input, so every boundary gets tried.
        const std::uint64_t split = size == 0 ? 0 : data[size - 1] % (expected.entries.size() + 1);
        check_in_pieces(entry_bytes, expected, split);
        check_round_trip(file);
        check_lookup(file.entries, file.sorted);
    }
    return 0;
}
