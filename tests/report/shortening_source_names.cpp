// The source position shown in the fatal report: normalised, generic, and cut
// after the leftmost "include" or "src" segment.

#include "SFSE/SourceName.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

// The expression the report is defined by; the hand-written search must agree
// with it wherever the result does not depend on the platform's path grammar.
std::string by_regex(const std::string& normalised) {
    static const std::regex root(R"((?:^|[\\\/])(?:include|src)[\\\/](.*)$)");
    std::smatch match;
    return std::regex_search(normalised, match, root) ? match[1].str() : normalised;
}

void expect_short(const char* file, int line, std::string_view path, std::string_view expected) {
    SCOPED_TRACE(testing::Message() << file << ":" << line << " path " << path);
    const std::string shortened = SFSE::detail::ShortenSourceName(path);
    EXPECT_EQ(shortened, expected);
}

#define EXPECT_SHORT(path, expected) expect_short(__FILE__, __LINE__, path, expected)

TEST(ShorteningSourceNames, CutsAfterTheLeftmostIncludeOrSrcSegment) {
    EXPECT_SHORT("/work/lib/sdk/src/REL/Module.cpp", "REL/Module.cpp");
    EXPECT_SHORT("/work/lib/sdk/src/SFSE/API.cpp", "SFSE/API.cpp");
    EXPECT_SHORT("/work/include/REL/src/ID.h", "REL/src/ID.h");
    EXPECT_SHORT("/work/src/lib/include/X.h", "lib/include/X.h");
    EXPECT_SHORT("src/Plugin.cpp", "Plugin.cpp");
    EXPECT_SHORT("include/x/y.h", "x/y.h");
}

TEST(ShorteningSourceNames, OnlyWholeSegmentsCount) {
    EXPECT_SHORT("/work/mysrc/Plugin.cpp", "/work/mysrc/Plugin.cpp");
    EXPECT_SHORT("/work/srcs/Plugin.cpp", "/work/srcs/Plugin.cpp");
    EXPECT_SHORT("/work/includes/a/include.h", "/work/includes/a/include.h");
    EXPECT_SHORT("/work/a/src", "/work/a/src");
    EXPECT_SHORT("/work/mysrc/src/Plugin.cpp", "Plugin.cpp");
    EXPECT_SHORT("", "");
}

TEST(ShorteningSourceNames, NormalisesBeforeSearching) {
    EXPECT_SHORT("/work/./lib//sdk/src/./REL/../SFSE/API.cpp", "SFSE/API.cpp");
    // A src segment that normalisation removes does not count.
    EXPECT_SHORT("/work/src/../lib/Plugin.cpp", "/work/lib/Plugin.cpp");
    EXPECT_SHORT("a/b/../c.cpp", "a/c.cpp");
    EXPECT_SHORT("../src/Plugin.cpp", "Plugin.cpp");
}

TEST(ShorteningSourceNames, LineBreakInTheRestIsNoMatchAsInTheExpression) {
    EXPECT_SHORT("/a/src/b\nc/src/d.cpp", "d.cpp");
    EXPECT_SHORT("/a/src/b\r.cpp", "/a/src/b\r.cpp");
}

#ifdef _WIN32
TEST(ShorteningSourceNames, ReadsWindowsPathsInWindowsGrammar) {
    EXPECT_SHORT("C:\\work\\lib\\sdk\\src\\REL\\Module.cpp", "REL/Module.cpp");
    EXPECT_SHORT("C:\\work\\mysrc\\Plugin.cpp", "C:/work/mysrc/Plugin.cpp");
    EXPECT_SHORT("C:\\work\\src\\..\\lib\\x.cpp", "C:/work/lib/x.cpp");
    EXPECT_SHORT("\\\\server\\share\\include\\a.h", "a.h");
    // UTF-8 survives the trip through the path type.
    EXPECT_SHORT("C:\\Spiele\\Stra\xC3\x9F"
                 "e\\src\\x.cpp",
                 "x.cpp");
    EXPECT_SHORT("C:\\Spiele\\Stra\xC3\x9F"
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
