// versionlib check decodes a block at a time without keeping a table; it must
// find what the whole-file decoding finds, where it finds it.

#include "Bytes.h"
#include "LibraryFile.h"
#include "REL/LibraryChecks.h"
#include "REL/LibraryFormat.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace addresslib_test;

// Feeds library images built in memory to versionlib::check_library and to
// REL::database::decode_file, and requires the same error and the same number of decoded entries
// from both. The whole-file decoding is the reference, so a case needs no expected error of its
// own. The inputs are a small file cut at every length and runs of 70000 entries with the fault at
// their end; leftover bytes are checked against fixed numbers instead.
void expect_same_as_decode_file(const bytes& file) {
    const auto checked = versionlib::check_library(file);
    const auto decoded = REL::database::decode_file(file);
    EXPECT_EQ(checked.error, decoded.error);
    EXPECT_EQ(checked.decoded, decoded.entries.size());
}

TEST(CheckingLibraryFiles, CutAnywhereAsTheWholeFileDecoding) {
    const bytes whole = header(2, {1, 7, 23, 0}, "SF", 8, 4) + worked_example_entries();
    // The bound is inclusive: the last round passes all 58 bytes, 34 of header and 24 of entries,
    // so the result without an error is compared too.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        expect_same_as_decode_file(bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    }
}

TEST(CheckingLibraryFiles, ErrorsBeyondTheFirstBlock) {
    // 70000 one-byte entries (previous ID and offset + 1), more than a block.
    const bytes steps(70'000, std::byte{0x11});
    bytes bad_type = steps;
    append(bad_type, {0x0A});
    SCOPED_TRACE("unhandled type after the steps");
    // The count includes the bad byte as entry 70001. With 70000 declared it would be a trailing
    // byte and no error.
    expect_same_as_decode_file(header(2, {1, 2, 3, 4}, "", 8, 70'001) + bad_type);
    SCOPED_TRACE("a count larger than the bytes");
    expect_same_as_decode_file(header(2, {1, 2, 3, 4}, "", 8, 0xFFFF'FFFF) + steps);
    const auto huge =
        versionlib::check_library(header(2, {1, 2, 3, 4}, "", 8, 0xFFFF'FFFF) + steps);
    ASSERT_TRUE(huge.error);
    EXPECT_EQ(REL::database::to_string(*huge.error),
              "cut short: 4294967295 entries declared and the file ends at byte 70032");
}

TEST(CheckingLibraryFiles, CountsTheBytesAfterTheLastEntry) {
    const bytes steps(70'000, std::byte{0x11});
    const auto exact = versionlib::check_library(header(2, {1, 2, 3, 4}, "", 8, 70'000) + steps);
    EXPECT_FALSE(exact.error);
    EXPECT_EQ(exact.decoded, 70'000u);
    EXPECT_EQ(exact.trailing_bytes, 0u);
    // Ten entries fewer than the file holds, at one byte each, leave 10 bytes over, which are
    // counted and not reported as an error.
    const auto trailing = versionlib::check_library(header(2, {1, 2, 3, 4}, "", 8, 69'990) + steps);
    EXPECT_FALSE(trailing.error);
    EXPECT_EQ(trailing.trailing_bytes, 10u);
}

} // namespace
