// ReadFlag: only a TOML boolean is a flag; every other kind gives the fallback.

#include "Row.h"
#include "config/Config.h"

#include <gtest/gtest.h>
#include <source_location>

namespace {

// The parse result is static because the views handed out point into its tree, so it must outlive
// each call. It is parsed once, on first use.
const toml::table& sample() {
    static const toml::parse_result parsed = toml::parse(R"(
        yes = true
        no = false
        one = 1
        zero = 0
        real = 1.0
        text_true = "true"
        text_false = "false"
        date = 1979-05-27
        time = 07:32:00
        date_time = 1979-05-27T07:32:00Z
        array = [true]
        table = { value = true }
    )");
    return parsed.table();
}

void expect_flag(std::string_view key, bool fallback, bool expected,
                 std::source_location where = std::source_location::current()) {
    const Row row(where, "key ", key);
    const toml::node_view<const toml::node> node = sample().at_path(key);
    // An absent key also yields the fallback, so a mistyped key would pass unnoticed; "missing"
    // alone may be absent.
    if (key != "missing") {
        ASSERT_TRUE(node) << "fixture lacks the key";
    }
    EXPECT_EQ(ReadFlag(node, fallback), expected);
}

TEST(ReadingFlags, BooleansGiveTheirValue) {
    // The fallback is the opposite of the stored value, so returning it by mistake fails.
    expect_flag("yes", false, true);
    expect_flag("no", true, false);
}

TEST(ReadingFlags, EveryOtherKindGivesTheFallbackWithoutConversion) {
    // Both fallbacks are needed: were 1 converted to true, the check with fallback true would
    // still pass, and the one with false would fail.
    for (const bool fallback : {false, true}) {
        for (const char* key : {"missing", "one", "zero", "real", "text_true", "text_false", "date",
                                "time", "date_time", "array", "table"}) {
            expect_flag(key, fallback, fallback);
        }
    }
}

} // namespace
