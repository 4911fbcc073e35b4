// Two spellings of one folder are one folder: Windows' rules of a path's text
// (the paths Steam's registry value, its list and a command line hold), and
// the system's own answer for folders that are there.

#include "GameFiles.h"
#include "PathIdentity.h"
#include "Row.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

void expect_spelling(std::string_view path, std::string_view expected,
                     std::source_location where = std::source_location::current()) {
    const Row row(where, "path ", path);
    EXPECT_EQ(check::WindowsSpelling(path), expected);
}

void expect_same(std::string_view a, std::string_view b, bool expected,
                 std::source_location where = std::source_location::current()) {
    const Row row(where, a, " and ", b);
    EXPECT_EQ(check::SameWindowsPath(a, b), expected);
    EXPECT_EQ(check::SameWindowsPath(b, a), expected);
}

TEST(ComparingPaths, SpellsAWindowsPathOneWay) {
    expect_spelling(R"(\\?\C:\Games\Starfield)", R"(C:\Games\Starfield)");
    expect_spelling(R"(\\?\UNC\nas\games\Starfield)", R"(\\nas\games\Starfield)");
    expect_spelling(R"(\\?\unc\nas\games)", R"(\\nas\games)");
    expect_spelling("c:/program files (x86)/steam/", R"(C:\program files (x86)\steam)");
    expect_spelling(R"(C:\Steam\\steamapps\.\common\..\common\Starfield\)",
                    R"(C:\Steam\steamapps\common\Starfield)");
    // ".." never climbs above the root, nor above a UNC path's share.
    expect_spelling(R"(C:\..\..\Games)", R"(C:\Games)");
    expect_spelling(R"(\\nas\games\..\..\Starfield)", R"(\\nas\games\Starfield)");
    expect_spelling("C:/", R"(C:\)");
    expect_spelling(R"(\\?\C:\)", R"(C:\)");
    // Relative paths keep what they cannot resolve.
    expect_spelling(R"(..\Starfield\.)", R"(..\Starfield)");
    expect_spelling("", "");
    // Letter case is kept: the report shows the path as it was written.
    expect_spelling(R"(D:\SteamLibrary\SteamApps)", R"(D:\SteamLibrary\SteamApps)");
}

TEST(ComparingPaths, SteamsSpellingsOfItsFolderAreOneFolder) {
    // The registry's value and the list's path of one Steam folder.
    expect_same("c:/program files (x86)/steam", R"(C:\Program Files (x86)\Steam)", true);
    expect_same(R"(\\?\C:\Program Files (x86)\Steam\)", R"(c:\PROGRAM FILES (X86)\steam)", true);
    expect_same(R"(\\?\UNC\NAS\Games)", R"(\\nas\games\)", true);
    expect_same(R"(D:\Games\..\SteamLibrary)", R"(d:\steamlibrary\.)", true);
    // Letters beyond ASCII fold as Windows folds them.
    expect_same(R"(C:\Users\Jörg\Spiele)", R"(C:\USERS\JÖRG\SPIELE)", true);
    expect_same(R"(D:\Игры\Steam)", R"(d:\ИГРЫ\steam)", true);
    expect_same(R"(E:\Παιχνίδια)", R"(e:\ΠΑΙΧΝΊΔΙΑ)", true);
    expect_same(R"(C:\Łódź)", R"(C:\ŁÓDŹ)", true);
    // Different folders stay different.
    expect_same(R"(C:\Steam)", R"(D:\Steam)", false);
    expect_same(R"(C:\Steam)", R"(C:\Steam2)", false);
    expect_same(R"(C:\Steam\steamapps)", R"(C:\Steam)", false);
    expect_same(R"(\\nas\games)", R"(\\nas2\games)", false);
    // ß has no one-letter upper case: Windows keeps it apart from SS.
    expect_same(R"(C:\Straße)", R"(C:\STRASSE)", false);
}

TEST(ComparingPaths, UpperCasesLettersOneToOne) {
    EXPECT_EQ(check::UpperCaseOrdinal("steam ÿ ß ǅ"), "STEAM Ÿ ß ǅ");
    EXPECT_EQ(check::UpperCaseOrdinal("ςσ ёж ａｂ"), "ΣΣ ЁЖ ＡＢ");
    // Bytes that are not UTF-8 stay as they are, an overlong "v" among them.
    EXPECT_EQ(check::UpperCaseOrdinal(std::string("a\xFF") + "b\xC3"),
              std::string("A\xFF") + "B\xC3");
    EXPECT_EQ(check::UpperCaseOrdinal(std::string("\xC1\xB6") + "v"),
              std::string("\xC1\xB6") + "V");
}

// A folder of the test's own, removed after it.
class ComparingFolders : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::create_directories(root_ / "Steam" / "steamapps")); }
    test_support::ScratchFolder scratch_{"paths"};
    fs::path root_{scratch_.path()};
};

TEST_F(ComparingFolders, NamesOfOneFolderThatIsThereAreOne) {
    const fs::path steam = root_ / "Steam";
    EXPECT_TRUE(check::SameFolder(steam, root_ / "Steam" / "steamapps" / ".."));
    EXPECT_TRUE(check::SameFolder(steam, root_ / "." / "Steam" / ""));
    EXPECT_FALSE(check::SameFolder(steam, steam / "steamapps"));
    EXPECT_FALSE(check::SameFolder(steam, root_ / "Steam2"));
    // Folders that are not there compare by their resolved names.
    EXPECT_TRUE(check::SameFolder(root_ / "gone" / "x" / "..", root_ / "gone"));
    if constexpr (fs::path::preferred_separator == '\\') {
        // Windows: letter case and the kind of slash do not make another folder.
        std::string upper = check::UpperCaseOrdinal(check::Utf8(steam));
        std::replace(upper.begin(), upper.end(), '\\', '/');
        EXPECT_TRUE(check::SameFolder(steam, fs::u8path(upper)));
    } else {
        // Linux: letter case does, and a link leads to the one folder.
        EXPECT_FALSE(check::SameFolder(steam, root_ / "STEAM"));
        fs::create_directory_symlink(steam, root_ / "steam-link");
        EXPECT_TRUE(check::SameFolder(root_ / "steam-link", steam));
    }
}

} // namespace
