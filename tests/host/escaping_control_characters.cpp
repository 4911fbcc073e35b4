// Text from files shown on one line: control characters and broken UTF-8
// written out, everything else as it was.

#include "Row.h"
#include "SFSE/Escape.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string_view>

namespace {

struct escape_case {
    std::string_view text;
    std::string_view expected;
    std::source_location where = std::source_location::current();
};

TEST(EscapingControlCharacters, Table) {
    using namespace std::string_view_literals;
    const escape_case cases[] = {
        {"Starfield", "Starfield"},
        {"", ""},
        {"saw 'tru\n'", R"(saw 'tru\n')"},
        {"a\r\nb\tc", R"(a\r\nb\tc)"},
        {"\0x"sv, R"(\x00x)"},
        {"\x1b[31mred", R"(\x1b[31mred)"},
        {"del\x7f", R"(del\x7f)"},
        {R"(C:\Games\Starfield)", R"(C:\Games\Starfield)"},
        // Valid UTF-8 of every length passes.
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80"},
        {"\xef\xbf\xbf", "\xef\xbf\xbf"},         // U+FFFF
        {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"}, // U+10FFFF
        // C1 controls are controls too.
        {"\xc2\x85|\xc2\x9b|\xc2\xa0", R"(\xc2\x85|\xc2\x9b|)"
                                       "\xc2\xa0"},
        // Invalid: each byte of the broken sequence, then decoding goes on.
        {"\xff\xfe", R"(\xff\xfe)"},
        {"\x80x", R"(\x80x)"},
        {"\xc3", R"(\xc3)"},                         // cut short at the end
        {"\xc3(", R"(\xc3()"},                       // no continuation
        {"\xe2\x82", R"(\xe2\x82)"},                 // cut short inside three bytes
        {"\xc0\xaf", R"(\xc0\xaf)"},                 // overlong '/'
        {"\xe0\x80\xaf", R"(\xe0\x80\xaf)"},         // overlong, three bytes
        {"\xf0\x80\x80\xaf", R"(\xf0\x80\x80\xaf)"}, // overlong, four bytes
        {"\xed\xa0\x80", R"(\xed\xa0\x80)"},         // a surrogate
        {"\xf4\x90\x80\x80", R"(\xf4\x90\x80\x80)"}, // above U+10FFFF
        {"\xf5\x80\x80\x80", R"(\xf5\x80\x80\x80)"},
    };
    for (const escape_case& c : cases) {
        const Row row(c.where);
        EXPECT_EQ(SFSE::escape_control(c.text), c.expected);
    }
}

} // namespace
