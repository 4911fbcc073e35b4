/*
 * Checks how library bytes are decoded: first the header alone, then whole files of header and
 * entries, and last the wording of shared messages. The tests build bytes with header(), change or
 * shorten them, and compare the fields or the error that comes back. The decoder's order of checks
 * is part of what is tested: the format comes before the other fields, and the declared count is
 * held against the bytes left before an entry is decoded.
 */
#include "Bytes.h"
#include "REL/LibraryChecks.h"
#include "REL/LibraryFormat.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace addresslib_test;
using REL::database::decode_errc;
using REL::database::decode_error;

TEST(ReadingHeaders, Fields) {
    const auto result =
        REL::database::decode_header(header(2, {1, 7, 23, 0}, "Starfield", 8, 123456));
    ASSERT_TRUE(result) << REL::database::to_string(*result.error);
    EXPECT_EQ(result.header.version, (REL::Version{1, 7, 23, 0}));
    EXPECT_EQ(result.header.name_view(), "Starfield");
    EXPECT_EQ(result.header.pointer_size, 8u);
    EXPECT_EQ(result.header.address_count, 123456u);
    // The fixed fields take 32 bytes: format 4, version 16, name length 4, pointer size 4 and
    // count 4. The nine letters of the name bring the header to 41.
    EXPECT_EQ(result.size, 32u + 9u);
}

TEST(ReadingHeaders, VersionPartsModulo65536) {
    // Each part is stored in 32 bits but kept in 16: 65537 is 65536 + 1 and leaves 1, and
    // 0xFFFF0003 leaves 3.
    const auto result =
        REL::database::decode_header(header(2, {65537, 2, 0xFFFF'0003, 4}, "", 8, 0));
    ASSERT_TRUE(result);
    EXPECT_EQ(result.header.version, (REL::Version{1, 2, 3, 4}));
}

TEST(ReadingHeaders, RejectsEveryFormatButTwoBeforeReadingOn) {
    for (const std::uint32_t format : {0u, 1u, 3u, 0xFFFF'FFFFu}) {
        // Nothing follows the four format bytes, so a decoder that read on before judging the
        // format would report cut_short instead.
        bytes only_format;
        append_le(only_format, format, 4);
        const auto result = REL::database::decode_header(only_format);
        ASSERT_TRUE(result.error) << format;
        EXPECT_EQ(result.error->what, decode_errc::unsupported_format);
        EXPECT_EQ(result.error->value, format);
    }
    const std::string message = REL::database::messages::unsupported_format(1);
    // The inner find gives the first line break and the outer one the second, so only the first
    // two lines are compared.
    EXPECT_EQ(message.substr(0, message.find('\n', message.find('\n') + 1)),
              "Unsupported address library format: 1\nCompiled IDDatabase version: 2");
}

TEST(ReadingHeaders, LongNamesKeepNineteenBytesAndReadPastTheRest) {
    for (const std::string& name :
         {std::string(19, 'a'), std::string(20, 'b'), std::string(300, 'c')}) {
        SCOPED_TRACE(name.size());
        const auto result = REL::database::decode_header(header(2, {1, 2, 3, 4}, name, 8, 77));
        ASSERT_TRUE(result);
        EXPECT_EQ(result.header.name_view(), name.substr(0, 19));
        // The count lies behind the name, so it reads as 77 only if the whole name is stepped
        // over, not just the 19 bytes kept. With 300 letters that means skipping another 281.
        EXPECT_EQ(result.header.address_count, 77u);
        EXPECT_EQ(result.size, 32 + name.size());
    }
}

TEST(ReadingHeaders, CutShortAnywhereKeepsTheFieldsBefore) {
    // Field starts of a header with a 25-byte name (longer than kept): format 0,
    // version 4, name length 20, name 24, pointer size 49, count 53; ends at 57.
    // A failure in the count is placed at the pointer size: they are one field
    // for the error's position.
    using REL::database::header_field;
    const bytes whole = header(2, {1, 2, 3, 4}, std::string(25, 'n'), 8, 1);
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A cut at 30 falls inside the name, so the error points to its start, 24. A cut at 55
        // leaves the pointer size whole and the count short: the error still says 49, while
        // stopped_at says address_count.
        const std::uint64_t field = cut < 4 ? 0 : cut < 20 ? 4 : cut < 24 ? 20 : cut < 49 ? 24 : 49;
        const header_field stopped = cut < 4    ? header_field::format
                                     : cut < 20 ? header_field::version
                                     : cut < 24 ? header_field::name_length
                                     : cut < 49 ? header_field::name
                                     : cut < 53 ? header_field::pointer_size
                                                : header_field::address_count;
        const auto result = REL::database::decode_header(std::span(whole).first(cut));
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->what, decode_errc::cut_short);
        EXPECT_TRUE(result.error->in_header);
        EXPECT_EQ(result.error->byte, field);
        EXPECT_EQ(result.stopped_at, stopped);
        // A field is set only when all its bytes are there. A cut at 19 holds three whole version
        // parts and still leaves the default version.
        EXPECT_EQ(result.header.version, cut < 20 ? REL::Version{} : (REL::Version{1, 2, 3, 4}));
        // A cut at 48 has 24 name bytes, more than the 19 that would be kept, yet the name stays
        // empty.
        EXPECT_EQ(result.header.name_view(), cut < 49 ? "" : std::string(19, 'n'));
        EXPECT_EQ(result.header.pointer_size, cut < 53 ? 0u : 8u);
        EXPECT_EQ(result.header.address_count, 0u);
    }
    // These bytes are complete, so it is the refused format alone that stops decoding and leaves
    // the version at its default.
    const auto refused = REL::database::decode_header(header(1, {1, 2, 3, 4}, "n", 8, 1));
    EXPECT_EQ(refused.stopped_at, header_field::format);
    EXPECT_EQ(refused.header.version, REL::Version{});
    EXPECT_EQ(REL::database::decode_header(whole).stopped_at, header_field::end);
}

TEST(DecodingFiles, WholeFileAndHugeCounts) {
    // The five 0x0F bytes lie after the fourth entry. Decoding must stop at the declared count,
    // because the same byte is a bad entry when it is read as one.
    const auto file = REL::database::decode_file(
        header(2, {1, 2, 3, 4}, "x", 8, 4) + worked_example_entries() + bytes(5, std::byte{0x0F}));
    ASSERT_TRUE(file) << REL::database::to_string(*file.error);
    EXPECT_EQ(file.entries.size(), 4u);
    EXPECT_EQ(file.entries[3], (REL::database::entry_t{406, 0x1018}));
    EXPECT_EQ(file.header_size, 33u);

    // A count above the bytes after the header is refused before any entry is
    // decoded or any table allocated, whatever the machine's memory: 24 bytes
    // can hold 24 entries of one byte, not 25.
    const bytes steps(24, std::byte{0x11});
    EXPECT_TRUE(REL::database::decode_file(header(2, {1, 2, 3, 4}, "x", 8, 24) + steps));
    for (const std::uint32_t count : {25u, 0xFFFF'FFFFu}) {
        SCOPED_TRACE(count);
        const auto over =
            REL::database::decode_file(header(2, {1, 2, 3, 4}, "x", 8, count) + steps);
        ASSERT_TRUE(over.error);
        // Byte 57 is the end of the file: 33 header bytes and 24 of entries. The last value is the
        // count that was declared.
        EXPECT_EQ(*over.error,
                  (decode_error{decode_errc::count_exceeds_file, false, 0, 57, count}));
        EXPECT_EQ(over.entries.capacity(), 0u);
    }
    // Counted first, so a bad entry among too few bytes does not decide.
    const auto huge = REL::database::decode_file(header(2, {1, 2, 3, 4}, "x", 8, 0xFFFF'FFFF) +
                                                 bytes{std::byte{0x0F}});
    ASSERT_TRUE(huge.error);
    // The file ends at 34, the 33 header bytes and the single entry byte.
    EXPECT_EQ(REL::database::to_string(*huge.error),
              "cut short: 4294967295 entries declared and the file ends at byte 34");
}

TEST(Messages, SharedNamesAndTheUnknownPath) {
    const REL::Version v{1, 2, 3, 4};
    // The version and the second argument both go into the name, so 0 and 1 give separate names
    // for one version.
    EXPECT_EQ(REL::database::messages::mapping_name(v, 0), "CommonLibSF-Offsets-v2-1-2-3-4-0");
    EXPECT_EQ(REL::database::messages::mapping_name(v, 1), "CommonLibSF-Offsets-v2-1-2-3-4-1");
    const std::string unknown = REL::database::messages::library_unusable("", v, "Steam");
    // Only the start and the last two lines are pinned down; the text between them is free to
    // change.
    EXPECT_TRUE(unknown.starts_with(
        "Failed to locate an appropriate address library with the path: <unknown filename>\n"));
    EXPECT_TRUE(unknown.ends_with("\nCurrent version: 1.2.3.4\nCurrent platform: Steam"));
}

} // namespace
