// REL::Version: reading ProductVersion texts and writing versions as text.

#include "REL/Version.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <source_location>
#include <stdexcept>

namespace {

using REL::Version;

// Checks how `REL::parse_product_version` turns text into four 16-bit parts and how `to_string`
// joins them again. The helpers take the caller's source location and hand it to `Row`, so that a
// failing row can be told from its neighbours. Texts that cannot be read must throw, and both the
// exception's type and its exact message are compared.
void expect_version(std::u16string_view text, Version expected,
                    std::source_location where = std::source_location::current()) {
    const Row row(where);
    EXPECT_EQ(REL::parse_product_version(text), expected);
}

// `where` has no default here because the wrappers must pass on their own caller's position. An
// exception of another type is not caught and fails the test through the framework.
template <class Error>
void expect_error(std::u16string_view text, const char* what, std::source_location where) {
    const Row row(where);
    try {
        (void)REL::parse_product_version(text);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), what);
    }
}

void expect_invalid(std::u16string_view text,
                    std::source_location where = std::source_location::current()) {
    expect_error<std::invalid_argument>(text, "invalid stoi argument", where);
}

void expect_out_of_range(std::u16string_view text,
                         std::source_location where = std::source_location::current()) {
    expect_error<std::out_of_range>(text, "stoi argument out of range", where);
}

TEST(VersionText, ReadsUpToFourPartsAndZeroesTheRest) {
    expect_version(u"1.7.23.0", {1, 7, 23, 0});
    expect_version(u"1.2", {1, 2, 0, 0});
    expect_version(u"1.2.3.4.5", {1, 2, 3, 4});
    expect_version(u"1.2.3.4.x", {1, 2, 3, 4});
    // An empty piece after the last dot is tolerated, while one before or between dots throws, as
    // `.1` and `1..2` show below.
    expect_version(u"1.2.", {1, 2, 0, 0});
    expect_version(u"", {0, 0, 0, 0});
    expect_version(u"65535.65535.65535.65535", {65535, 65535, 65535, 65535});
}

TEST(VersionText, PiecesAreReadLikeStoi) {
    // Each piece is read as an `int` and then cut to its low 16 bits: 70000 - 65536 = 4464, and -1
    // becomes 65535.
    expect_version(u"70000.1", {4464, 1, 0, 0});
    expect_version(u"-1.0", {65535, 0, 0, 0});
    expect_version(u" 1.\t+2.3 beta.4rc", {1, 2, 3, 4});
    // Reading is decimal, so it stops at the `x` and leaves 0, and leading zeros do not mean
    // octal.
    expect_version(u"0x10.007", {0, 7, 0, 0});
    expect_version(u"2147483647.-2147483648", {65535, 0, 0, 0});
    expect_version(u"00000000000000000000001", {1, 0, 0, 0});
}

TEST(VersionText, PiecesWithoutDigitsOrOutOfRangeFail) {
    expect_invalid(u"1..2");
    expect_invalid(u".1");
    expect_invalid(u"1.2.x");
    expect_invalid(u"1.-");
    expect_invalid(u"1.+ 2");
    // A full-width digit is no digit for the C locale.
    expect_invalid(u"\uFF11");
    // One past the largest `int`; the limit is that of `int`, not of the 16-bit part.
    expect_out_of_range(u"2147483648");
    expect_out_of_range(u"1.-2147483649");
    expect_out_of_range(u"1.99999999999999999999999");
}

TEST(VersionText, ToStringJoinsThePartsWithTheSeparator) {
    const Version version{1, 7, 23, 0};
    EXPECT_EQ(version.to_string("-"), "1-7-23-0");
    EXPECT_EQ(version.to_string("."), "1.7.23.0");
    EXPECT_EQ(version.to_string(""), "17230");
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((Version{65535, 0, 10, 65535}.to_string(" - ")), "65535 - 0 - 10 - 65535");
    EXPECT_EQ(Version{}.to_string(), "0.0.0.0");
}

} // namespace
