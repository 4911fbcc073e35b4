/*
 * Checks how a four-part version packs into 32 bits and back, and how the plugin record lays out
 * its bytes. The packing tests fix the parts at 8, 8, 12 and 4 bits from the top, and the record
 * test reads the raw object at fixed offsets.
 */
#include "Row.h"
#include "SFSE/Interfaces.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <source_location>

namespace {

void ExpectUnpacked(std::uint32_t packed, REL::Version expected,
                    std::source_location where = std::source_location::current()) {
    const Row row(where, "packed 0x", std::hex, packed);
    EXPECT_EQ(SFSE::UnpackPluginVersion(packed), expected);
    EXPECT_EQ(SFSE::PackPluginVersion(expected), packed);
}

TEST(PluginVersionPacking, TwelveBitPatchFourBitBuild) {
    ExpectUnpacked(0x0003'0020, {0, 3, 2, 0});
    // 0x01020034 splits into 0x01, 0x02, 0x003 and 0x4, which is 1.2.3.4.
    ExpectUnpacked(0x0102'0034, {1, 2, 3, 4});
    ExpectUnpacked(0x0000'FFF0, {0, 0, 4095, 0});
    ExpectUnpacked(0x0000'000F, {0, 0, 0, 15});
    ExpectUnpacked(0xFFFF'FFFF, {255, 255, 4095, 15});
    ExpectUnpacked(0, {0, 0, 0, 0});
}

TEST(PluginVersionPacking, WiderPartsAreCutToTheirField) {
    // A build of 16 must not spill into the patch, nor a patch of 4096 into the minor.
    EXPECT_EQ(SFSE::PackPluginVersion({0, 0, 0, 16}), 0u);
    EXPECT_EQ(SFSE::PackPluginVersion({0, 0, 4096, 0}), 0u);
    // 256 needs a ninth bit, so the major is cut to 0 while the minor stays at bit 16.
    EXPECT_EQ(SFSE::PackPluginVersion({256, 1, 0, 0}), 0x0001'0000u);
}

TEST(PluginVersionRecord, HoldsNameAuthorFlagsAndZeroTail) {
    static constexpr auto record =
        SFSE::MakePluginVersionRecord("stillfront", "stillfront developers", {0, 3, 2, 0});
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);

    EXPECT_EQ(record.record_version, 1u);
    EXPECT_EQ(record.plugin_version, 0x0003'0020u);
    // Eleven bytes cover the ten letters and the NUL.
    EXPECT_EQ(std::memcmp(bytes + 8, "stillfront", 11), 0);
    EXPECT_TRUE(std::all_of(bytes + 8 + 11, bytes + 264, [](unsigned char b) { return b == 0; }))
        << "the name field is zero after its NUL";
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 264), "stillfront developers");
    // The author is 21 characters and a NUL, so the zero tail starts 22 bytes into the field.
    EXPECT_TRUE(std::all_of(bytes + 264 + 22, bytes + 520, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(record.first_flags, 2u);
    EXPECT_EQ(record.second_flags, 8u);
    EXPECT_TRUE(std::all_of(bytes + 528, bytes + 604, [](unsigned char b) { return b == 0; }))
        << "every byte from offset 528 to the end is zero";
}

} // namespace
