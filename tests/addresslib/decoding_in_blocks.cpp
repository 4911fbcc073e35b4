// Files long enough that the fast decoders walk them in several blocks: the
// entries that straddle a block's end, the table filling up inside a block,
// and errors there.

#include "Bytes.h"
#include "REL/LibraryFormat.h"
#include "REL/Pack.h"
#include "REL/Unpack.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace addresslib_test;
using REL::database::decode_errc;
using REL::database::entry_t;

// Packs long pseudo-random tables and decodes them again with the decoders that decoders() lists,
// comparing entries, bytes consumed, the sorted flag and the place of errors. mixed_entries()
// makes the table, and pack_entries() strips the header and records where the entries begin. Those
// starts let the tests predict where decoding stops and pick type bytes to damage near block ends.
constexpr std::uint32_t pointer_size = 8;

// Every ID and offset code, scaled and not, in an unpredictable mix.
std::vector<entry_t> mixed_entries(std::size_t count) {
    // A fixed seed, so a failing index can be met again by running the same build.
    std::mt19937_64 random{9};
    std::vector<entry_t> entries;
    std::uint64_t id = 0;
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The last jump goes backwards through unsigned wrap-around: ~0 - r is -(r + 1), a step of
        // 1 to 65536 down. IDs therefore come out of order, which the unsorted case relies on.
        const std::uint64_t jumps[] = {1, random() % 0x100, random() % 0x10000,
                                       ~0ull - random() % 0x10000};
        const std::uint64_t values[] = {random() % 0x10000, random() % 0x1'0000'0000, random()};
        id = random() % 4 == 0 ? values[random() % 3] : id + jumps[random() % 4];
        const std::uint64_t next = random() % 4 == 0
                                       ? values[random() % 3]
                                       : offset + jumps[random() % 4] * (random() % 2 ? 8 : 1);
        // Clearing the low three bits gives multiples of 8, the only offsets that a scaled code
        // can express with this pointer size; 0x1005 becomes 0x1000.
        offset = random() % 3 == 0 ? next & ~std::uint64_t{7} : next;
        entries.push_back({id, offset});
    }
    return entries;
}

struct packed_file {
    bytes entries;                   // the packed entries alone
    std::vector<std::size_t> starts; // where each entry begins in them
};

// Finds the entry starts by walking the type bytes alone, without any of the decoders under test,
// so that the expected positions do not depend on them.
packed_file pack_entries(const std::vector<entry_t>& entries) {
    const bytes file = REL::database::pack(entries, {{1, 0, 0, 0}, pointer_size, "blocks"});
    const auto header = REL::database::decode_header(file);
    packed_file out{bytes(file.begin() + static_cast<std::ptrdiff_t>(header.size), file.end()), {}};
    // Payload bytes by code, the same for IDs and offsets: 8 for code 0, none for code 1, up to 4
    // for code 7.
    constexpr std::size_t payload[] = {8, 0, 1, 1, 2, 2, 2, 4};
    for (std::size_t at = 0; at < out.entries.size();) {
        out.starts.push_back(at);
        const auto type = std::to_integer<unsigned>(out.entries[at]);
        // The ID code is in the low three bits and the offset code in bits 4 to 6; bit 7 only
        // scales and adds no bytes. Type 0x12 takes 1 + 1 + 0 = 2 bytes, and type 0x00 takes 17.
        at += 1 + payload[type & 7] + payload[(type >> 4) & 7];
    }
    return out;
}

// Followed by padding, so the whole file is decoded with room to spare.
bytes padded(bytes b) {
    b.insert(b.end(), 64, std::byte{0});
    return b;
}

TEST(DecodingInBlocks, ManyBlocksSortedOrNot) {
    auto entries = mixed_entries(30'000);
    // Unsorted has to come first: sorting changes `entries` in place, and the original order is
    // gone afterwards.
    for (const bool sort : {false, true}) {
        SCOPED_TRACE(sort ? "sorted" : "in any order");
        if (sort) {
            std::sort(entries.begin(), entries.end(),
                      [](const entry_t& a, const entry_t& b) { return a.id < b.id; });
        }
        const packed_file file = pack_entries(entries);
        // Guards the test itself: with less packed data the decoders might not pass through enough
        // blocks.
        ASSERT_GT(file.entries.size(), 8 * 4096u);
        for (const decoder which : decoders()) {
            SCOPED_TRACE(name_of(which));
            std::vector<entry_t> table(entries.size());
            const auto result = REL::database::detail::unpack_with(
                which, padded(file.entries), pointer_size, table, 0, 0, {0, 0});
            ASSERT_FALSE(result.error) << REL::database::to_string(*result.error);
            EXPECT_EQ(result.size, file.entries.size());
            EXPECT_EQ(result.sorted, sort);
            EXPECT_TRUE(table == entries);
        }
    }
}

TEST(DecodingInBlocks, TableFillsUpInsideABlock) {
    const auto entries = mixed_entries(3'000);
    const packed_file file = pack_entries(entries);
    for (const decoder which : decoders()) {
        SCOPED_TRACE(name_of(which));
        // Each count stays below the number of entries, so starts[count] exists. It is where the
        // first entry left out begins, and decoding must stop exactly there, without an error,
        // although more entries follow.
        for (const std::size_t count : {std::size_t{1}, std::size_t{1000}, entries.size() - 5}) {
            SCOPED_TRACE(count);
            std::vector<entry_t> table(count);
            const auto result = REL::database::detail::unpack_with(
                which, padded(file.entries), pointer_size, table, 0, 0, {0, 0});
            ASSERT_FALSE(result.error);
            EXPECT_EQ(result.size, file.starts[count]);
            EXPECT_TRUE(std::equal(table.begin(), table.end(), entries.begin()));
        }
    }
}

TEST(DecodingInBlocks, UnhandledTypeAroundBlockEnds) {
    const auto entries = mixed_entries(30'000);
    const packed_file file = pack_entries(entries);
    // The entries that start last before each of the first block ends and
    // first after them (a block is 4096 bytes at most, and a new one starts
    // where the previous stopped), and the very first and last.
    std::vector<std::size_t> bad{0, entries.size() - 1};
    for (const std::size_t edge : {4096u, 8192u, 12288u}) {
        // The first entry that starts at or after the edge. The loop takes the two entries before
        // it, the entry itself and the one that follows.
        const auto after = std::lower_bound(file.starts.begin(), file.starts.end(), edge);
        for (int d = -2; d <= 1; ++d) {
            bad.push_back(static_cast<std::size_t>(after - file.starts.begin() + d));
        }
    }
    for (const std::size_t index : bad) {
        SCOPED_TRACE(index);
        bytes broken = padded(file.entries);
        // Bit 3 raises the ID code to 8 or more, which is unhandled: 0x11 becomes 0x19. A fresh
        // copy for each index keeps this the only fault, and the bytes before it still decode as
        // they did.
        broken[file.starts[index]] |= std::byte{0x08};
        for (const decoder which : decoders()) {
            SCOPED_TRACE(name_of(which));
            std::vector<entry_t> table(entries.size());
            // The entries are said to begin at byte 100 of the file, so an error at entry 0 is
            // reported at byte 100 and not at 0.
            const auto result = REL::database::detail::unpack_with(which, broken, pointer_size,
                                                                   table, 100, 0, {0, 0});
            ASSERT_TRUE(result.error);
            EXPECT_EQ(result.error->what, decode_errc::unhandled_type);
            EXPECT_EQ(result.error->entry, index);
            EXPECT_EQ(result.error->byte, 100 + file.starts[index]);
            EXPECT_EQ(result.decoded, index);
            // Only the entries before the bad one are compared; for index 0 the range is empty.
            EXPECT_TRUE(std::equal(table.begin(),
                                   table.begin() + static_cast<std::ptrdiff_t>(index),
                                   entries.begin()));
        }
    }
}

} // namespace
