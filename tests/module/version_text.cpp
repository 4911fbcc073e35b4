// REL::Version: reading ProductVersion texts and writing versions as text.

#include "REL/Version.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using REL::Version;

void expect_version(const char* file, int line, std::u16string_view text, Version expected) {
    SCOPED_TRACE(testing::Message() << file << ":" << line);
    EXPECT_EQ(REL::parse_product_version(text), expected);
}

template <class Error>
void expect_error(const char* file, int line, std::u16string_view text, const char* what) {
    SCOPED_TRACE(testing::Message() << file << ":" << line);
    try {
        (void)REL::parse_product_version(text);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), what);
    }
}

#define EXPECT_VERSION(text, ...) expect_version(__FILE__, __LINE__, text, Version{__VA_ARGS__})
#define EXPECT_INVALID(text)                                                                       \
    expect_error<std::invalid_argument>(__FILE__, __LINE__, text, "invalid stoi argument")
#define EXPECT_OUT_OF_RANGE(text)                                                                  \
    expect_error<std::out_of_range>(__FILE__, __LINE__, text, "stoi argument out of range")

TEST(VersionText, ReadsUpToFourPartsAndZeroesTheRest) {
    EXPECT_VERSION(u"1.7.23.0", 1, 7, 23, 0);
    EXPECT_VERSION(u"1.2", 1, 2, 0, 0);
    EXPECT_VERSION(u"1.2.3.4.5", 1, 2, 3, 4);
    EXPECT_VERSION(u"1.2.3.4.x", 1, 2, 3, 4);
    EXPECT_VERSION(u"1.2.", 1, 2, 0, 0);
    EXPECT_VERSION(u"", 0, 0, 0, 0);
    EXPECT_VERSION(u"65535.65535.65535.65535", 65535, 65535, 65535, 65535);
}

TEST(VersionText, PiecesAreReadLikeStoi) {
    EXPECT_VERSION(u"70000.1", 4464, 1, 0, 0);
    EXPECT_VERSION(u"-1.0", 65535, 0, 0, 0);
    EXPECT_VERSION(u" 1.\t+2.3 beta.4rc", 1, 2, 3, 4);
    EXPECT_VERSION(u"0x10.007", 0, 7, 0, 0);
    EXPECT_VERSION(u"2147483647.-2147483648", 65535, 0, 0, 0);
    EXPECT_VERSION(u"00000000000000000000001", 1, 0, 0, 0);
}

TEST(VersionText, PiecesWithoutDigitsOrOutOfRangeFail) {
    EXPECT_INVALID(u"1..2");
    EXPECT_INVALID(u".1");
    EXPECT_INVALID(u"1.2.x");
    EXPECT_INVALID(u"1.-");
    EXPECT_INVALID(u"1.+ 2");
    // A full-width digit is no digit for the C locale.
    EXPECT_INVALID(u"\uFF11");
    EXPECT_OUT_OF_RANGE(u"2147483648");
    EXPECT_OUT_OF_RANGE(u"1.-2147483649");
    EXPECT_OUT_OF_RANGE(u"1.99999999999999999999999");
}

TEST(VersionText, ToStringJoinsThePartsWithTheSeparator) {
    const Version version{1, 7, 23, 0};
    EXPECT_EQ(version.to_string("-"), "1-7-23-0");
    EXPECT_EQ(version.to_string("."), "1.7.23.0");
    EXPECT_EQ(version.to_string(""), "17230");
    EXPECT_EQ((Version{65535, 0, 10, 65535}.to_string(" - ")), "65535 - 0 - 10 - 65535");
    EXPECT_EQ(Version{}.to_string(), "0.0.0.0");
}

} // namespace
