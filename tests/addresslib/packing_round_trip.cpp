#include "Bytes.h"
#include "REL/LibraryChecks.h"
#include "REL/LibraryFormat.h"
#include "REL/Pack.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using REL::database::entry_t;

std::vector<entry_t> round_trip(const std::vector<entry_t>& entries, std::uint32_t pointer_size,
                                std::size_t* file_size = nullptr) {
    const auto file = REL::database::pack(entries, {{1, 2, 3, 4}, pointer_size, "round trip"});
    if (file_size) {
        *file_size = file.size();
    }
    auto decoded = REL::database::decode_file(file);
    EXPECT_TRUE(decoded) << REL::database::to_string(*decoded.error);
    EXPECT_EQ(decoded.header.version, (REL::Version{1, 2, 3, 4}));
    EXPECT_EQ(decoded.header.name_view(), "round trip");
    EXPECT_EQ(decoded.header.pointer_size, pointer_size);
    EXPECT_EQ(decoded.header_size + 0, 32u + 10u);
    return decoded.entries;
}

TEST(PackingRoundTrip, AnyEntriesInAnyOrder) {
    // Random IDs and offsets near the interesting edges (small distances both
    // ways, 16/32-bit limits, the top of the range, multiples and non-multiples
    // of the pointer size), in file order, unsorted.
    std::mt19937_64 random{42};
    const std::uint64_t anchors[] = {0,           0xFF,          0x100,       0xFFFF, 0x10000,
                                     0xFFFF'FFFF, 0x1'0000'0000, ~0ull - 300, ~0ull};
    std::vector<entry_t> entries;
    for (int i = 0; i < 5000; ++i) {
        const auto near = [&] {
            return anchors[random() % std::size(anchors)] + (random() % 600) - 300;
        };
        entries.push_back({near(), random() % 3 == 0 ? near() * 8 : near()});
    }
    for (const std::uint32_t pointer_size : {8u, 3u, 0u, 1u}) {
        SCOPED_TRACE(pointer_size);
        EXPECT_EQ(round_trip(entries, pointer_size), entries);
    }
}

TEST(PackingRoundTrip, ChoosesCompactEncodings) {
    // A real library's shape: IDs mostly one apart, offsets a few pointers apart.
    std::vector<entry_t> entries;
    for (std::uint64_t i = 0; i < 1000; ++i) {
        entries.push_back({100 + i, 0x1000 + 8 * i});
    }
    std::size_t size = 0;
    EXPECT_EQ(round_trip(entries, 8, &size), entries);
    // The first entry needs its values; each later one is its type byte alone.
    EXPECT_LE(size, 42u + 5 + 999);
}

} // namespace
