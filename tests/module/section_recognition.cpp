// Section recognition over synthetic PE headers: which of the section headers
// fill which segment kind.

#include "REL/SectionScan.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

using REL::Segment;
using Kind = REL::Segment::Kind;

// Builds PE headers in a zeroed buffer, runs `REL::scan_sections` over them and compares the
// segment recorded for each kind. `ImageHeaders` calls chain: the constructor fixes where the
// section table starts, each `section` appends one header there and raises the stored count, and
// `scan` passes the whole buffer on. The tests pin down the limit of eight examined headers,
// matching by name prefix and flags, overwriting by later matches, and stopping where the bytes
// end. A kind that nothing filled compares equal to `Segment{}`.
constexpr std::uint32_t exec = 0x20000000;
constexpr std::uint32_t read = 0x40000000;
constexpr std::uint32_t write = 0x80000000;
constexpr std::uint64_t base = 0x140000000;

// The headers of an image: a DOS header pointing at NT headers at 0x80, an
// optional header of the given size, then the section table.
class ImageHeaders {
public:
    // A negative `nt` becomes a huge `nt_`, so only the pointer at 0x3C is written and the
    // signature and optional header size are skipped; such an object is meant for `scan` alone.
    // The buffer is zeroed, so whatever is not set reads as zero.
    explicit ImageHeaders(std::uint16_t optional_size = 0xF0, std::int32_t nt = 0x80)
        : nt_(static_cast<std::size_t>(nt)), optional_size_(optional_size) {
        bytes_.resize(4096);
        put<std::int32_t>(0x3C, nt);
        if (nt >= 0) {
            std::memcpy(bytes_.data() + nt_, "PE\0\0", 4);
            put<std::uint16_t>(nt_ + 0x14, optional_size);
        }
    }

    // Appends behind the headers added so far, without a bounds check: with the default layout the
    // table starts at 0x80 + 24 + 0xF0 = 392, so 4096 bytes have room for 92 headers.
    ImageHeaders& section(std::string_view name, std::uint32_t virtual_address,
                          std::uint32_t virtual_size, std::uint32_t characteristics) {
        // The 24 bytes are the 4-byte signature and the 20-byte file header; each section header
        // takes 40.
        const std::size_t header = nt_ + 24 + optional_size_ + count_ * 40;
        // A name of eight characters fills the field with no terminating zero, a shorter one is
        // padded by the zeroed buffer, and a longer one loses its tail.
        std::memcpy(bytes_.data() + header, name.data(), std::min<std::size_t>(name.size(), 8));
        // The header stores the size before the address, the reverse of the parameter order.
        put(header + 8, virtual_size);
        put(header + 12, virtual_address);
        put(header + 36, characteristics);
        // Incremented only here, after `header` was computed from the old count, so the new header
        // lands in the first free slot.
        put<std::uint16_t>(nt_ + 6, static_cast<std::uint16_t>(++count_));
        return *this;
    }

    // Changes the stored count but not `count_`. Call it last, since a further `section` writes
    // the real count over the claim.
    ImageHeaders& claim_sections(std::uint16_t count) {
        put<std::uint16_t>(nt_ + 6, count);
        return *this;
    }

    // The bytes up to the end of the `sections`th section header.
    [[nodiscard]] std::span<const std::byte> cut_after(std::size_t sections) const {
        // The span points into `bytes_`, so the object must outlive it. By default two sections
        // give 392 + 80 = 472 bytes.
        return std::span(bytes_).first(nt_ + 24 + optional_size_ + sections * 40);
    }

    [[nodiscard]] REL::Segments scan() const { return REL::scan_sections(bytes_, base); }

private:
    // Copies exactly `sizeof(T)` bytes, so the type of the argument decides the field's width;
    // 16-bit fields name `T` explicitly. The copy also spares `offset` from having to be aligned.
    template <class T> void put(std::size_t offset, T value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof(T));
    }

    std::vector<std::byte> bytes_;
    std::size_t nt_;
    std::uint16_t optional_size_;
    std::size_t count_{0};
};

Segment at(std::uint32_t virtual_address, std::uint32_t size) {
    return {base, base + virtual_address, size};
}

const Segment& of(const REL::Segments& segments, Kind kind) {
    return segments[static_cast<std::size_t>(kind)];
}

// The ninth to twelfth headers are bait: if they were examined, `.gfids` would fill an empty kind,
// and the late `.text` and `.data` would replace the segments at 0x1000 and 0x8000.
TEST(SectionRecognition, TwelveSectionsOnlyTheFirstEightAreExamined) {
    const auto segments = ImageHeaders()
                              .section(".text", 0x1000, 0x5000, exec | read)
                              .section(".idata", 0x6000, 0x100, read)
                              .section(".rdata", 0x7000, 0x200, read)
                              .section(".data", 0x8000, 0x300, read | write)
                              .section(".pdata", 0x9000, 0x400, read)
                              .section(".tls", 0xA000, 0x10, read | write)
                              .section(".text", 0xB000, 0x20, write)
                              .section(".reloc", 0xC000, 0x30, read)
                              .section(".gfids", 0xD000, 0x40, read)
                              .section(".text", 0xE000, 0x50, exec)
                              .section(".data", 0xF000, 0x60, read)
                              .section(".rsrc", 0x10000, 0x70, read)
                              .scan();

    EXPECT_EQ(of(segments, Kind::text_exec), at(0x1000, 0x5000));
    EXPECT_EQ(of(segments, Kind::idata), at(0x6000, 0x100));
    EXPECT_EQ(of(segments, Kind::rdata), at(0x7000, 0x200));
    EXPECT_EQ(of(segments, Kind::data), at(0x8000, 0x300));
    EXPECT_EQ(of(segments, Kind::pdata), at(0x9000, 0x400));
    EXPECT_EQ(of(segments, Kind::tls), at(0xA000, 0x10));
    // The seventh header has the same name as the first; its flags alone send it to the other
    // kind.
    EXPECT_EQ(of(segments, Kind::text_write), at(0xB000, 0x20));
    EXPECT_EQ(of(segments, Kind::gfids), Segment{});
}

TEST(SectionRecognition, FirstMatchingRowWinsWithinASection) {
    // Executable and writable: row text_exec comes first, text_write stays empty.
    auto segments = ImageHeaders().section(".text", 0x1000, 0x10, exec | write).scan();
    EXPECT_EQ(of(segments, Kind::text_exec), at(0x1000, 0x10));
    EXPECT_EQ(of(segments, Kind::text_write), Segment{});

    // Neither executable nor writable: no ".text" row accepts it.
    segments = ImageHeaders().section(".text", 0x1000, 0x10, read).scan();
    EXPECT_EQ(segments, REL::Segments{});
}

TEST(SectionRecognition, NamesArePrefixesAndLaterMatchesOverwrite) {
    const auto segments = ImageHeaders()
                              .section(".text", 0x1000, 0x10, exec)
                              .section(".textbss", 0x2000, 0x20, exec | write)
                              .section(".data", 0x3000, 0x30, read)
                              .section(".data$zz", 0x4000, 0x40, read)
                              .section(".tl", 0x5000, 0x50, read)
                              .section(".gfidsXYZ", 0x6000, 0x60, read)
                              .scan();

    // `.textbss` begins with `.text` and is executable, so it replaces the first segment although
    // it is writable too.
    EXPECT_EQ(of(segments, Kind::text_exec), at(0x2000, 0x20));
    EXPECT_EQ(of(segments, Kind::data), at(0x4000, 0x40));
    // `.tl` is shorter than the name looked for, and a prefix counts in one direction only.
    EXPECT_EQ(of(segments, Kind::tls), Segment{});
    // Only the eight name bytes of the header count: "gfidsXYZ" is cut to 8.
    EXPECT_EQ(of(segments, Kind::gfids), at(0x6000, 0x60));
}

TEST(SectionRecognition, SectionTableFollowsTheOptionalHeaderItsSizeGives) {
    // A 32-bit optional header (0xE0 bytes) moves the table 16 bytes closer.
    const auto segments = ImageHeaders(0xE0, 0x100).section(".rdata", 0x2000, 0x80, read).scan();
    // The table lies at 0x100 + 24 + 0xE0 = 504; a scan assuming 0xF0 would start at 520, inside
    // the header.
    EXPECT_EQ(of(segments, Kind::rdata), at(0x2000, 0x80));
}

TEST(SectionRecognition, HeadersThatEndEarlyStopTheScanWithoutReadingPast) {
    ImageHeaders image;
    image.section(".text", 0x1000, 0x10, exec)
        .section(".rdata", 0x2000, 0x20, read)
        .section(".data", 0x3000, 0x30, read)
        .claim_sections(8);

    // The count claims eight sections, but the bytes end exactly where the third header would
    // begin, so the two complete ones are still reported.
    const auto segments = REL::scan_sections(image.cut_after(2), base);
    EXPECT_EQ(of(segments, Kind::text_exec), at(0x1000, 0x10));
    EXPECT_EQ(of(segments, Kind::rdata), at(0x2000, 0x20));
    EXPECT_EQ(of(segments, Kind::data), Segment{});

    // Too short even for the DOS header's pointer, or a negative pointer.
    EXPECT_EQ(REL::scan_sections(image.cut_after(2).first(0x3E), base), REL::Segments{});
    EXPECT_EQ(ImageHeaders(0xF0, -8).scan(), REL::Segments{});
}

} // namespace
