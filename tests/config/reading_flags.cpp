// ReadFlag: only a TOML boolean is a flag; every other kind gives the fallback.

#include "config/Config.h"

#include <gtest/gtest.h>

namespace {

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

void expect_flag(const char* file, int line, std::string_view key, bool fallback, bool expected) {
    SCOPED_TRACE(testing::Message() << file << ":" << line << " key " << key);
    const toml::node_view<const toml::node> node = sample().at_path(key);
    if (key != "missing") {
        ASSERT_TRUE(node) << "fixture lacks the key";
    }
    EXPECT_EQ(ReadFlag(node, fallback), expected);
}

#define EXPECT_FLAG(key, fallback, expected)                                                       \
    expect_flag(__FILE__, __LINE__, key, fallback, expected)

TEST(ReadingFlags, BooleansGiveTheirValue) {
    EXPECT_FLAG("yes", false, true);
    EXPECT_FLAG("no", true, false);
}

TEST(ReadingFlags, EveryOtherKindGivesTheFallbackWithoutConversion) {
    for (const bool fallback : {false, true}) {
        for (const char* key : {"missing", "one", "zero", "real", "text_true", "text_false", "date",
                                "time", "date_time", "array", "table"}) {
            EXPECT_FLAG(key, fallback, fallback);
        }
    }
}

} // namespace
