// The source position shown in the fatal report: normalised, generic, and cut
// after the leftmost "include" or "src" segment.

#include "Row.h"
#include "SFSE/SourceName.h"

#include <gtest/gtest.h>
#include <regex>
#include <source_location>

namespace {

// The expression the report is defined by; the hand-written search must agree
// with it wherever the result does not depend on the platform's path grammar.
std::string by_regex(const std::string& normalised) {
    static const std::regex root(R"((?:^|[\\\/])(?:include|src)[\\\/](.*)$)");
    std::smatch match;
    return std::regex_search(normalised, match, root) ? match[1].str() : normalised;
}

void expect_short(std::string_view path, std::string_view expected,
                  std::source_location where = std::source_location::current()) {
    const Row row(where, "path ", path);
    const std::string shortened = SFSE::detail::ShortenSourceName(path);
    EXPECT_EQ(shortened, expected);
}

TEST(ShorteningSourceNames, CutsAfterTheLeftmostIncludeOrSrcSegment) {
    expect_short("/work/lib/sdk/src/REL/Module.cpp", "REL/Module.cpp");
    expect_short("/work/lib/sdk/src/SFSE/API.cpp", "SFSE/API.cpp");
    expect_short("/work/include/REL/src/ID.h", "REL/src/ID.h");
    expect_short("/work/src/lib/include/X.h", "lib/include/X.h");
    expect_short("src/Plugin.cpp", "Plugin.cpp");
    expect_short("include/x/y.h", "x/y.h");
}

TEST(ShorteningSourceNames, OnlyWholeSegmentsCount) {
    expect_short("/work/mysrc/Plugin.cpp", "/work/mysrc/Plugin.cpp");
    expect_short("/work/srcs/Plugin.cpp", "/work/srcs/Plugin.cpp");
    expect_short("/work/includes/a/include.h", "/work/includes/a/include.h");
    expect_short("/work/a/src", "/work/a/src");
    expect_short("/work/mysrc/src/Plugin.cpp", "Plugin.cpp");
    expect_short("", "");
}

TEST(ShorteningSourceNames, NormalisesBeforeSearching) {
    expect_short("/work/./lib//sdk/src/./REL/../SFSE/API.cpp", "SFSE/API.cpp");
    // A src segment that normalisation removes does not count.
    expect_short("/work/src/../lib/Plugin.cpp", "/work/lib/Plugin.cpp");
    expect_short("a/b/../c.cpp", "a/c.cpp");
    expect_short("../src/Plugin.cpp", "Plugin.cpp");
}

TEST(ShorteningSourceNames, LineBreakInTheRestIsNoMatchAsInTheExpression) {
    expect_short("/a/src/b\nc/src/d.cpp", "d.cpp");
    expect_short("/a/src/b\r.cpp", "/a/src/b\r.cpp");
}

#ifdef _WIN32
TEST(ShorteningSourceNames, ReadsWindowsPathsInWindowsGrammar) {
    expect_short("C:\\work\\lib\\sdk\\src\\REL\\Module.cpp", "REL/Module.cpp");
    expect_short("C:\\work\\mysrc\\Plugin.cpp", "C:/work/mysrc/Plugin.cpp");
    expect_short("C:\\work\\src\\..\\lib\\x.cpp", "C:/work/lib/x.cpp");
    expect_short("\\\\server\\share\\include\\a.h", "a.h");
    // UTF-8 survives the trip through the path type.
    expect_short("C:\\Spiele\\Stra\xC3\x9F"
                 "e\\src\\x.cpp",
                 "x.cpp");
    expect_short("C:\\Spiele\\Stra\xC3\x9F"
                 "e\\x.cpp",
                 "C:/Spiele/Stra\xC3\x9F"
                 "e/x.cpp");
}
#endif

TEST(ShorteningSourceNames, AgreesWithTheDefiningExpression) {
    for (const char* path :
         {"/work/lib/sdk/src/REL/Module.cpp", "/work/include/REL/src/ID.h", "/work/mysrc/x.cpp",
          "src/x", "/a/src/b\nc/src/d.cpp", "/a/include/", "include", "/src/src/src/x"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SFSE::detail::ShortenSourceName(path), by_regex(path));
    }
}

} // namespace
