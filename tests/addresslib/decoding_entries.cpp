#include "Bytes.h"
#include "REL/LibraryFormat.h"
#include "REL/Table.h"
#include "REL/Unpack.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <limits>
#include <source_location>

namespace {

using namespace addresslib_test;
using REL::database::decode_errc;
using REL::database::entry_t;

constexpr std::uint64_t wrap(std::uint64_t below_zero) {
    return 0 - below_zero;
}

// Decodes `packed` (entries only) with `count` entries; each case runs as the
// last bytes of the buffer (the bounds-checked path) and followed by padding
// that must be ignored (the paths for entries with room to spare), through
// every decoder this processor runs. The table is the last decoder's.
std::vector<entry_t> decode(const bytes& packed, std::uint32_t pointer_size, std::size_t count,
                            bool padded, REL::database::unpack_result* result_out = nullptr) {
    bytes input = packed;
    if (padded) {
        input.insert(input.end(), 40, std::byte{0xFF});
    }
    std::vector<entry_t> table;
    for (const decoder which : decoders()) {
        SCOPED_TRACE(name_of(which));
        table.assign(count, entry_t{});
        const auto result =
            REL::database::detail::unpack_with(which, input, pointer_size, table, 0, 0, {0, 0});
        if (result_out) {
            *result_out = result;
        }
        EXPECT_FALSE(result.error) << REL::database::to_string(*result.error);
        EXPECT_EQ(result.size, packed.size()) << "bytes consumed";
        table.resize(static_cast<std::size_t>(result.decoded));
    }
    return table;
}

// A first entry that sets the previous values: ID 1000 and offset 0x1005
// (not a multiple of the pointer size, so scaling must round down).
bytes after_start(std::initializer_list<unsigned> entry) {
    bytes out;
    append(out, {0x00});
    append_le(out, 1000, 8);
    append_le(out, 0x1005, 8);
    append(out, entry);
    return out;
}

struct entry_case {
    std::initializer_list<unsigned> entry; // type byte and payloads
    std::uint32_t pointer_size;
    entry_t expected;
    std::source_location where = std::source_location::current();
};

void expect_second_entry(const entry_case& c) {
    const Row row(c.where);
    for (const bool padded : {false, true}) {
        SCOPED_TRACE(padded ? "padded" : "at the end");
        const auto table = decode(after_start(c.entry), c.pointer_size, 2, padded);
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table[0], (entry_t{1000, 0x1005}));
        EXPECT_EQ(table[1].id, c.expected.id);
        EXPECT_EQ(table[1].offset, c.expected.offset);
    }
}

TEST(DecodingEntries, EveryIdCode) {
    // Offset code 1 unscaled throughout: previous offset + 1.
    expect_second_entry(
        {{0x10, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}, 8, {0x0123456789ABCDEF, 0x1006}});
    expect_second_entry({{0x11}, 8, {1001, 0x1006}});
    expect_second_entry({{0x12, 0xFF}, 8, {1255, 0x1006}});
    expect_second_entry({{0x13, 0xFF}, 8, {745, 0x1006}});
    expect_second_entry({{0x14, 0x34, 0x12}, 8, {1000 + 0x1234, 0x1006}});
    expect_second_entry({{0x15, 0xE8, 0x03}, 8, {0, 0x1006}});
    expect_second_entry({{0x16, 0x34, 0x12}, 8, {0x1234, 0x1006}});
    expect_second_entry({{0x17, 0x78, 0x56, 0x34, 0x12}, 8, {0x12345678, 0x1006}});
    // Distances below zero wrap around.
    expect_second_entry({{0x15, 0xE9, 0x03}, 8, {wrap(1), 0x1006}});
}

TEST(DecodingEntries, EveryOffsetCodeUnscaledAndScaled) {
    // ID code 1 throughout: 1001. Previous offset 0x1005; scaled by 8 its base
    // is 0x200 (rounded down).
    expect_second_entry(
        {{0x01, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}, 8, {1001, 0x0123456789ABCDEF}});
    expect_second_entry({{0x81, 0x01, 0, 0, 0, 0, 0, 0, 0}, 8, {1001, 8}});
    expect_second_entry({{0x81, 0, 0, 0, 0, 0, 0, 0, 0x20}, 8, {1001, 0}}); // 2^61 * 8 wraps
    expect_second_entry({{0x11}, 8, {1001, 0x1006}});
    expect_second_entry({{0x91}, 8, {1001, 0x1008}});
    expect_second_entry({{0x91}, 5, {1001, 0x1009}}); // (0x1005 / 5 + 1) * 5
    expect_second_entry({{0x21, 0x10}, 8, {1001, 0x1015}});
    expect_second_entry({{0xA1, 0x10}, 8, {1001, 0x1080}});
    expect_second_entry({{0x31, 0x10}, 8, {1001, 0x0FF5}});
    expect_second_entry({{0xB1, 0x10}, 8, {1001, 0x0F80}});
    expect_second_entry({{0x41, 0x00, 0x01}, 8, {1001, 0x1105}});
    expect_second_entry({{0xC1, 0x00, 0x01}, 4, {1001, 0x1404}});
    expect_second_entry({{0x51, 0x05, 0x10}, 8, {1001, 0}});
    expect_second_entry({{0xD1, 0x01, 0x02}, 8, {1001, wrap(8)}});
    expect_second_entry({{0x61, 0x34, 0x12}, 8, {1001, 0x1234}});
    expect_second_entry({{0xE1, 0x34, 0x12}, 8, {1001, 0x1234 * 8}});
    expect_second_entry({{0x71, 0x78, 0x56, 0x34, 0x12}, 8, {1001, 0x12345678}});
    expect_second_entry({{0xF1, 0x78, 0x56, 0x34, 0x12}, 16, {1001, 0x123456780}});
    expect_second_entry({{0xF1, 0x03, 0, 0, 0}, 3, {1001, 9}});
}

TEST(DecodingEntries, FirstEntryStartsFromZero) {
    for (const bool padded : {false, true}) {
        bytes below_zero;
        append(below_zero, {0x33, 0x05, 0x02});
        EXPECT_EQ(decode(below_zero, 8, 1, padded), (std::vector<entry_t>{{wrap(5), wrap(2)}}));
        bytes type_0x80;
        append(type_0x80, {0x80});
        append_le(type_0x80, 7, 8);
        append_le(type_0x80, 0x200, 8);
        EXPECT_EQ(decode(type_0x80, 8, 1, padded), (std::vector<entry_t>{{7, 0x1000}}));
    }
}

TEST(DecodingEntries, WorkedExampleAndTrailingBytes) {
    for (const bool padded : {false, true}) {
        REL::database::unpack_result result;
        const auto table = decode(worked_example_entries(), 8, 4, padded, &result);
        EXPECT_EQ(table, (std::vector<entry_t>{
                             {100, 0x1000}, {101, 0x1001}, {106, 0x1008}, {406, 0x1018}}));
        EXPECT_TRUE(result.sorted);
    }
}

struct failure_case {
    bytes packed;
    std::uint32_t pointer_size;
    std::size_t count;
    decode_errc what;
    std::uint64_t entry;
    std::uint64_t byte;
    std::source_location where = std::source_location::current();
};

void expect_failure(const failure_case& c) {
    const Row row(c.where);
    for (const decoder which : decoders()) {
        SCOPED_TRACE(name_of(which));
        std::vector<entry_t> table(c.count);
        // Entries are reported at their offset in the file: here 100 bytes of header.
        const auto result = REL::database::detail::unpack_with(which, c.packed, c.pointer_size,
                                                               table, 100, 0, {0, 0});
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->what, c.what) << REL::database::to_string(*result.error);
        EXPECT_FALSE(result.error->in_header);
        EXPECT_EQ(result.error->entry, c.entry);
        EXPECT_EQ(result.error->byte, c.byte);
        EXPECT_EQ(result.decoded, c.entry) << "entries before the failing one are kept";
    }
}

bytes padded(bytes b) {
    b.insert(b.end(), 40, std::byte{0});
    return b;
}

TEST(DecodingEntries, RejectsIdCodesEightAndAboveWhateverTheHighBits) {
    for (const unsigned type : {0x08u, 0x0Fu, 0x88u, 0xF9u}) {
        SCOPED_TRACE(type);
        expect_failure({after_start({type}), 8, 2, decode_errc::unhandled_type, 1, 117});
        expect_failure({padded(after_start({type})), 8, 2, decode_errc::unhandled_type, 1, 117});
    }
    // The high bits alone never reject: 0xF7 is a 4-byte ID and a scaled 4-byte offset.
    bytes ok;
    append(ok, {0xF7, 1, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(decode(ok, 8, 1, false), (std::vector<entry_t>{{1, 8}}));
}

TEST(DecodingEntries, CutShortInsideAnyEntry) {
    const bytes whole = worked_example_entries();
    // Entry starts: 0, 17, 18, 20; the file is cut after each byte in turn.
    const std::size_t starts[] = {0, 17, 18, 20, 24};
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::size_t entry = 0;
        while (starts[entry + 1] <= cut) {
            ++entry;
        }
        expect_failure({bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)), 8,
                        4, decode_errc::cut_short, entry, 100 + starts[entry]});
    }
    // More entries declared than there are.
    expect_failure({whole, 8, 5, decode_errc::cut_short, 4, 124});
}

TEST(DecodingEntries, PointerSizeZero) {
    // Unscaled entries need no pointer size; a scaled one is an error, not a
    // division by zero.
    bytes unscaled;
    append(unscaled, {0x11, 0x11});
    EXPECT_EQ(decode(unscaled, 0, 2, true), (std::vector<entry_t>{{1, 1}, {2, 2}}));
    bytes scaled;
    append(scaled, {0x11, 0x91});
    expect_failure({scaled, 0, 2, decode_errc::zero_pointer_size, 1, 101});
    expect_failure({padded(scaled), 0, 2, decode_errc::zero_pointer_size, 1, 101});
}

TEST(DecodedTable, SortsOnlyWhatIsOutOfOrder) {
    bytes descending;
    append(descending, {0x16, 0x09, 0x00, 0x13, 0x04, 0x13, 0x04}); // IDs 9, 5, 1
    REL::database::unpack_result result;
    auto table = decode(descending, 8, 3, true, &result);
    EXPECT_FALSE(result.sorted);
    REL::database::sort_table(table, result.sorted);
    EXPECT_EQ(table, (std::vector<entry_t>{{1, 3}, {5, 2}, {9, 1}}));

    // Equal IDs count as in order; a table said to be sorted is left alone.
    bytes repeats;
    append(repeats, {0x11, 0x12, 0x00}); // IDs 1, 1
    decode(repeats, 8, 2, false, &result);
    EXPECT_TRUE(result.sorted);
    std::vector<entry_t> untouched{{2, 0}, {1, 0}};
    REL::database::sort_table(untouched, true);
    EXPECT_EQ(untouched, (std::vector<entry_t>{{2, 0}, {1, 0}}));
}

TEST(DecodedTable, FindsTheFirstOfEqualIdsByBinarySearch) {
    const std::vector<entry_t> table{
        {100, 0x1000}, {101, 0x1001}, {106, 0x1008}, {106, 0x2000}, {406, 0x1018}};
    ASSERT_NE(REL::database::find(table, 106), nullptr);
    EXPECT_EQ(REL::database::find(table, 106)->offset, 0x1008u);
    EXPECT_EQ(REL::database::find(table, 406)->offset, 0x1018u);
    for (const std::uint64_t absent : {0ull, 105ull, 407ull, ~0ull}) {
        EXPECT_EQ(REL::database::find(table, absent), nullptr) << absent;
    }
    EXPECT_EQ(REL::database::find({}, 1), nullptr);
}

} // namespace
