// A configuration file's bytes judged before TOML sees them: UTF-16 by its
// byte order mark, anything else that is not well-formed UTF-8 with where it
// first goes wrong.

#include "Row.h"
#include "TextEncoding.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string>

namespace {

using check::TextEncoding;

void expect_encoding(std::string_view bytes, TextEncoding encoding, bool utf8_bom = false,
                     std::source_location where = std::source_location::current()) {
    const Row row(where);
    const check::EncodingCheck found = check::CheckTextEncoding(bytes);
    EXPECT_EQ(found.encoding, encoding);
    EXPECT_EQ(found.utf8_bom, utf8_bom);
    EXPECT_EQ(found.offset, 0u);
}

// Not UTF-8, first going wrong at `offset`, line `line`, column `column`.
void expect_bad_at(std::string_view bytes, std::size_t offset, std::size_t line, std::size_t column,
                   std::source_location where = std::source_location::current()) {
    const Row row(where);
    const check::EncodingCheck found = check::CheckTextEncoding(bytes);
    EXPECT_EQ(found.encoding, TextEncoding::not_utf8);
    EXPECT_EQ(found.offset, offset);
    EXPECT_EQ(found.line, line);
    EXPECT_EQ(found.column, column);
}

TEST(CheckingTextEncodings, Utf8WithOrWithoutAMarkIsFine) {
    expect_encoding("", TextEncoding::utf8);
    expect_encoding("[MainMenu]\nEnable = true\n", TextEncoding::utf8);
    expect_encoding("\xEF\xBB\xBF[MainMenu]\r\n", TextEncoding::utf8, true);
    expect_encoding("\xEF\xBB\xBF", TextEncoding::utf8, true);
    // Two, three and four bytes at the edges of their ranges.
    expect_encoding("# \xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xF0\x90\x80\x80 "
                    "\xF4\x8F\xBF\xBF",
                    TextEncoding::utf8);
}

TEST(CheckingTextEncodings, Utf16IsToldByItsMark) {
    expect_encoding(std::string("\xFF\xFE[\0M\0", 6), TextEncoding::utf16_le);
    expect_encoding(std::string("\xFE\xFF\0[\0M", 6), TextEncoding::utf16_be);
    expect_encoding("\xFF\xFE", TextEncoding::utf16_le);
}

TEST(CheckingTextEncodings, TheFirstBadSequenceIsPlaced) {
    // Windows-1252 "é" in a comment on line 2, after a two-byte character.
    expect_bad_at("[MainMenu]\n# caf\xC3\xA9 \xE9t\xE9\n", 19, 2, 8);
    expect_bad_at("\xEF\xBB\xBF\x80", 3, 1, 1);
    expect_bad_at("\xFF", 0, 1, 1);
    expect_bad_at("ab\xC0\xAF", 2, 1, 3);        // overlong '/'
    expect_bad_at("a\xC1\xBF", 1, 1, 2);         // overlong
    expect_bad_at("a\xE0\x9F\xBF", 1, 1, 2);     // overlong three bytes
    expect_bad_at("a\xED\xA0\x80", 1, 1, 2);     // a surrogate
    expect_bad_at("a\xF0\x8F\xBF\xBF", 1, 1, 2); // overlong four bytes
    expect_bad_at("a\xF4\x90\x80\x80", 1, 1, 2); // past U+10FFFF
    expect_bad_at("a\xF5\x80\x80\x80", 1, 1, 2);
    expect_bad_at("a\xE2\x82", 1, 1, 2);  // cut short by the end
    expect_bad_at("a\xE2\x82z", 1, 1, 2); // cut short by an ASCII byte
    expect_bad_at("\n\n\xC3", 2, 3, 1);
}

} // namespace
