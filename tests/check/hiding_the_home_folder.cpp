// The player's home folder written %USERPROFILE% or ~ in a report meant for a
// public forum, wherever a path starts with it.

#include "GameLocation.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <source_location>

namespace {

using check::PathStyle;

// Compares the whole returned text, so a case whose expected text equals its input asserts that
// nothing was replaced. The default for `where` is evaluated at the call, so it holds the line of
// the case and not of this helper.
void expect_hidden(std::string_view text, std::string_view home, PathStyle style,
                   std::string_view expected,
                   std::source_location where = std::source_location::current()) {
    const Row row(where, "text ", text, " home ", home);
    EXPECT_EQ(check::HideHome(text, home, style), expected);
}

TEST(HidingTheHomeFolder, OnWindows) {
    constexpr auto windows = PathStyle::windows;
    constexpr std::string_view home = "C:\\Users\\Bob";
    expect_hidden(
        "log: C:\\Users\\Bob\\Documents\\My Games\\Starfield\\SFSE\\Logs\\sfse-stillfront.log",
        home, windows,
        "log: %USERPROFILE%\\Documents\\My Games\\Starfield\\SFSE\\Logs\\sfse-stillfront.log");
    // The end of the text ends the last segment as well as a separator does.
    expect_hidden("C:\\Users\\Bob", home, windows, "%USERPROFILE%");
    // ASCII case is ignored on Windows, and what follows the home keeps its own case.
    expect_hidden("c:\\users\\bob\\OneDrive\\Documents", home, windows,
                  "%USERPROFILE%\\OneDrive\\Documents");
    // Either slash in the text matches a backslash in the home; the remainder keeps the slashes it
    // had.
    expect_hidden("c:/users/bob/Documents", home, windows, "%USERPROFILE%/Documents");
    // A trailing separator on the home is not swallowed by the match: the result is
    // %USERPROFILE%\x, not %USERPROFILE%x.
    expect_hidden("C:\\Users\\Bob\\x", "C:\\Users\\Bob\\", windows, "%USERPROFILE%\\x");
    expect_hidden("C:/Users/Bob/x", "C:/Users/Bob", windows, "%USERPROFILE%/x");
    // Three matches in one text, starting after a bracket, a quote and a space, and ending at a
    // backslash, a quote and the end of the text.
    expect_hidden("a (C:\\Users\\Bob\\a.ini:3) and \"C:\\Users\\Bob\", C:\\Users\\Bob", home,
                  windows, "a (%USERPROFILE%\\a.ini:3) and \"%USERPROFILE%\", %USERPROFILE%");
    expect_hidden("one C:\\Users\\Bob\\a\ntwo C:\\Users\\Bob\\b", home, windows,
                  "one %USERPROFILE%\\a\ntwo %USERPROFILE%\\b");
    // Whole segments, and only where a path starts.
    expect_hidden("C:\\Users\\Bobby\\Documents", home, windows, "C:\\Users\\Bobby\\Documents");
    // A separator before the home means it lies inside a longer path.
    expect_hidden("D:\\backup\\C:\\Users\\Bob", home, windows, "D:\\backup\\C:\\Users\\Bob");
    expect_hidden("xC:\\Users\\Bob", home, windows, "xC:\\Users\\Bob");
    expect_hidden("D:\\Games\\Starfield", home, windows, "D:\\Games\\Starfield");
    // Non-ASCII letters compare as they are.
    expect_hidden("C:\\Users\\J\xC3\xB6rg\\x", "C:\\Users\\J\xC3\xB6rg", windows,
                  "%USERPROFILE%\\x");
    // The bytes C3 96 and C3 B6 are one letter in upper and lower case, yet they don't match.
    expect_hidden("C:\\Users\\J\xC3\x96rg\\x", "C:\\Users\\J\xC3\xB6rg", windows,
                  "C:\\Users\\J\xC3\x96rg\\x");
    // A home that is no one's own hides nothing.
    expect_hidden("C:\\Games", "C:\\", windows, "C:\\Games");
    expect_hidden("C:\\Games", "C:", windows, "C:\\Games");
    expect_hidden("C:\\Games", "", windows, "C:\\Games");
}

TEST(HidingTheHomeFolder, Elsewhere) {
    constexpr auto posix = PathStyle::posix;
    expect_hidden("game: /home/deck/.local/share/Steam/steamapps/common/Starfield", "/home/deck",
                  posix, "game: ~/.local/share/Steam/steamapps/common/Starfield");
    expect_hidden("/home/deck", "/home/deck/", posix, "~");
    expect_hidden("/home/Deck/x", "/home/deck", posix, "/home/Deck/x");
    // On POSIX a backslash is an ordinary character in a name, so this folder is not the home.
    expect_hidden("/home/deck\\x", "/home/deck", posix, "/home/deck\\x");
    expect_hidden("/home/decker/x", "/home/deck", posix, "/home/decker/x");
    expect_hidden("/mnt/home/deck/x", "/home/deck", posix, "/mnt/home/deck/x");
    // An equals sign may come before a path, as in a command line option.
    expect_hidden("--documents=/home/deck/x", "/home/deck", posix, "--documents=~/x");
    expect_hidden("/usr/share", "/", posix, "/usr/share");
    // A home of nothing but slashes counts as the root, which would otherwise match at the start
    // of absolute paths.
    expect_hidden("/usr/share", "//", posix, "/usr/share");
}

} // namespace
