// LongestKeyPath: how many parts the deepest key of a document has, counted
// from the root table, so that a document the TOML library would nest too
// deeply is turned down before it is parsed.

#include "Pieces.h"
#include "Row.h"
#include "config/Config.h"
#include "config/KeyDepth.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <string_view>

namespace {

using test_support::joined;
using test_support::repeated;

// A key of `parts` bare parts: a.a. ... .a
std::string dotted(std::size_t parts) {
    return joined({repeated("a.", parts - 1), "a"});
}

void expect_parts(std::string_view text, std::size_t parts,
                  std::source_location where = std::source_location::current()) {
    const Row row(where, text.substr(0, 60));
    EXPECT_EQ(LongestKeyPath(text), parts);
}

TEST(MeasuringKeyPaths, CountsOnlyTheDotsThatSeparateKeyParts) {
    expect_parts("", 0);
    expect_parts("# a.b.c = 1\n", 0);
    expect_parts("a = 1\n", 1);
    expect_parts("a.b.c = true\n", 3);
    expect_parts("a . b\t. c = true\n", 3);
    expect_parts("a.b = 1 # x.y.z.w.v\n", 2);
    // Quoted parts: their dots are text.
    expect_parts("\"a.b.c.d\" = 1\n", 1);
    expect_parts("'a.b.c.d'.e = 1\n", 2);
    expect_parts("\"a\\\".b.c\".d = 1\n", 2);
    expect_parts("\"a\\\\\".b.c = 1\n", 3);
    // Values: numbers, dates, times and strings, alone or in arrays.
    expect_parts("a = 3.14159\n", 1);
    expect_parts("a = [1.5, 2.5, 3.5, 4.5]\nb = 1979-05-27T07:32:00.999-07:00\n", 1);
    expect_parts("a = [\n  1.5,\n  2.5, # 1.2.3.4\n]\nb.c = 07:32:00.5\n", 2);
    expect_parts("a = \"x.y.z\" # 1.2.3\n", 1);
    expect_parts("a = 'x.y.z'\n", 1);
    // Multi-line strings run over line breaks, with up to two quotes of their
    // own before the closing three.
    expect_parts("a = \"\"\"\nb.c.d = 1\n\"\"\"\n", 1);
    expect_parts("a = '''\nb.c.d = 1\n'''\n", 1);
    expect_parts("t = { a = \"\"\"x\"\"\"\", b.c = 1 }\n", 3);
    expect_parts("t = { a = '''x'''', b.c = 1 }\n", 3);
    expect_parts("a = \"\"\"\\\"\"\"\nb.c.d = 1\n\"\"\"\n", 1);
    // A one-line string ends at the line break even when not closed.
    expect_parts("a = \"x.y\nb.c.d = 1\n", 3);
}

TEST(MeasuringKeyPaths, CountsFromTheRootThroughHeadersAndInlineTables) {
    expect_parts("[a.b]\n", 2);
    expect_parts("[[a.b.c]]\n", 3);
    expect_parts("[ a . 'b.c' ]\nd.e = 1\n", 4);
    // A header holds until the next one; each header counts from the root.
    expect_parts("[a.b.c]\nd = 1\n[e]\nf = 1\n", 4);
    expect_parts("[a.b.c.d]\n[e]\nf = 1\n", 4);
    expect_parts("[MainMenu.UI]\nDelay = true\n", 3);
    expect_parts("a.b = { c.d = { e = 1 }, f = 2 }\n", 5);
    // Siblings in an inline table or array do not add up.
    expect_parts("a = { b.c = 1, d.e = 2, f.g = 3 }\n", 3);
    expect_parts("a = [{ b.c = 1 }, { d.e = [{ f = 1 }] }, { g = 1 }]\n", 4);
    expect_parts("[t]\na = [[1.5, 2.5], [{ b = 1 }]]\n", 3);
}

TEST(MeasuringKeyPaths, ReachesPastTheLimitOnlyWithMoreParts) {
    const std::size_t limit = max_key_parts;
    expect_parts(joined({dotted(limit), " = 1\n"}), limit);
    expect_parts(joined({dotted(limit + 1), " = 1\n"}), limit + 1);
    expect_parts(joined({"[", dotted(limit + 1), "]\n"}), limit + 1);
    expect_parts(joined({"[[", dotted(limit), "]]\n"}), limit);
    // Split between a header and the key below it.
    expect_parts(joined({"[", dotted(limit / 2), "]\n", dotted(limit / 2 + 1), " = 1\n"}),
                 limit + 1);
    // No line break nor '=' needed: a key still being read counts.
    expect_parts(dotted(limit + 1), limit + 1);
    // Many parts through nested inline tables, each within the limit.
    const std::string part = joined({dotted(limit / 4), " = { "});
    expect_parts(joined({"x = { ", repeated(part, 4), "b = 1", repeated(" }", 5), "\n"}),
                 limit + 2);
}

// Such a document fails like a syntax error, also when parsed from memory.
TEST(MeasuringKeyPaths, ConfigTurnsDownADocumentWithTooDeepAKey) {
    Config& config = Config::GetSingleton();
    config.LoadFromText("[MainMenu]\nEnable = false\n",
                        joined({dotted(100000), " = 1\n[MainMenu]\nEnable = true\n"}));
    EXPECT_FALSE(ReadFlag(config.Get("MainMenu.Enable"), true));

    config.LoadFromText(joined({dotted(max_key_parts), " = 1\n"}), "[MainMenu]\nEnable = false\n");
    EXPECT_TRUE(config.Get(dotted(max_key_parts)).is_integer());
}

} // namespace
