// Every line as it leaves the tool: the account's name in none of its
// spellings, and text quoted from files escaped so that it cannot garble
// a console.

#include "PasteSafe.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string>

namespace {

using check::Account;
using check::PathStyle;

// Bob's account on Windows, with the spellings the system gives.
const Account kWindows{
    {{"C:\\Users\\Bob", PathStyle::windows, "%USERPROFILE%"},
     {"\\\\?\\C:\\Users\\Bob", PathStyle::windows, "%USERPROFILE%"},
     {"E:\\Profiles\\Bob", PathStyle::windows, "%USERPROFILE%"}, // the profile through a link
     {"C:\\Users\\BOBBYT~1", PathStyle::windows, "%USERPROFILE%"},
     {"Z:\\home\\bob", PathStyle::windows, "~"}},
    {"Bob", "bobby.tables"}};
// Deck's account on a Steam Deck.
const Account kDeck{{{"/home/deck", PathStyle::posix, "~"},
                     {"/var/home/deck", PathStyle::posix, "~"},
                     {"Z:\\home\\deck", PathStyle::windows, "~"}},
                    {"deck"}};

void expect_safe(std::string_view text, const Account& account, std::string_view expected,
                 std::source_location where = std::source_location::current()) {
    const Row row(where, "text ", text);
    EXPECT_EQ(check::PasteSafe(text, account, false), expected);
}

TEST(PastingLinesSafely, NoSpellingOfTheAccountShows) {
    expect_safe("log: C:\\Users\\Bob\\Documents\\x.log", kWindows,
                "log: %USERPROFILE%\\Documents\\x.log");
    expect_safe("log: \\\\?\\C:\\Users\\Bob\\Documents", kWindows, "log: %USERPROFILE%\\Documents");
    expect_safe("log: e:\\profiles\\bob\\Documents", kWindows, "log: %USERPROFILE%\\Documents");
    expect_safe("log: C:\\Users\\BOBBYT~1\\Documents", kWindows, "log: %USERPROFILE%\\Documents");
    // A Documents folder moved to another drive, another account's name and a
    // name that only starts like the account's.
    expect_safe("log: D:\\Users\\bobby.tables\\Documents\\x.log", kWindows,
                "log: D:\\Users\\%USERNAME%\\Documents\\x.log");
    expect_safe("D:\\users\\Alice\\Documents D:\\Users\\Bobby\\x", kWindows,
                "D:\\users\\Alice\\Documents D:\\Users\\Bobby\\x");
    // Wine's view of the Linux home, in any letter case; a Wine prefix's user folder.
    expect_safe("  [I] Z:\\HOME\\BOB\\Games\\Starfield", kWindows, "  [I] ~\\Games\\Starfield");
    expect_safe("/games/pfx/drive_c/users/bob/Documents", kWindows,
                "/games/pfx/drive_c/users/$USER/Documents");
    expect_safe("/games/pfx/drive_c/users/steamuser/Documents", kWindows,
                "/games/pfx/drive_c/users/steamuser/Documents");
    expect_safe("steam library: /home/deck/.local/share/Steam", kDeck,
                "steam library: ~/.local/share/Steam");
    expect_safe("  [I] z:\\home\\deck\\.local\\share\\Steam", kDeck,
                "  [I] ~\\.local\\share\\Steam");
    expect_safe("steam library: /run/media/deck/SD-64G", kDeck,
                "steam library: /run/media/$USER/SD-64G");
    expect_safe("/var/home/deck/Games (/home/deck)", kDeck, "~/Games (~)");
    // A folder named after the player, at a drive's root or deeper.
    expect_safe("game folder: D:\\Bob\\Games\\Starfield", kWindows,
                "game folder: D:\\%USERNAME%\\Games\\Starfield");
    expect_safe("game folder: d:/bob/Games", kWindows, "game folder: d:/$USER/Games");
    expect_safe("game folder: D:\\Games\\Bob\\Starfield", kWindows,
                "game folder: D:\\Games\\%USERNAME%\\Starfield");
    // Words are not paths: a Steam Deck stays one.
    expect_safe("on a Steam Deck, deck's home", kDeck, "on a Steam Deck, deck's home");
}

// Every spelling of the account, where its path goes on, at the end of the
// text or of a line, before a quote or a sentence's full stop.
TEST(PastingLinesSafely, TheNameIsHiddenWhereverItsPathEnds) {
    // The home itself, in the report's form and in Wine's.
    expect_safe("verdict: nothing checked: this account may not read /home/deck\nfix: x", kDeck,
                "verdict: nothing checked: this account may not read ~\nfix: x");
    expect_safe("config: \"/home/deck\" (x)", kDeck, "config: \"~\" (x)");
    expect_safe("  [I] Z:\\home\\deck\n", kDeck, "  [I] ~\n");
    expect_safe("'Z:\\home\\deck'", kDeck, "'~'");
    // A removable drive's folder, which holds the login's name.
    expect_safe("verdict: nothing checked: this account may not read /run/media/deck\nfix: x",
                kDeck,
                "verdict: nothing checked: this account may not read /run/media/$USER\nfix: x");
    expect_safe("may not read /run/media/deck", kDeck, "may not read /run/media/$USER");
    expect_safe("may not read /run/media/deck.\n", kDeck, "may not read /run/media/$USER.\n");
    expect_safe("steam: \"/run/media/deck\" is not there", kDeck,
                "steam: \"/run/media/$USER\" is not there");
    expect_safe("steam: '/run/media/deck'\n", kDeck, "steam: '/run/media/$USER'\n");
    // An account whose home is not known (HOME unset), only its login.
    const Account login{{}, {"bob"}};
    expect_safe("read /home/bob\nread /home/bob/x\n", login,
                "read /home/$USER\nread /home/$USER/x\n");
    expect_safe("Z:\\home\\bob\n\"Z:\\home\\bob\"", login,
                "Z:\\home\\%USERNAME%\n\"Z:\\home\\%USERNAME%\"");
    expect_safe("C:\\Users\\bob\nC:\\Users\\bob\\Documents", login,
                "C:\\Users\\%USERNAME%\nC:\\Users\\%USERNAME%\\Documents");
    expect_safe("D:\\Users\\bobby.tables\n", kWindows, "D:\\Users\\%USERNAME%\n");
    // A full stop that goes on is part of another name.
    expect_safe("/run/media/bob.x and /home/bob.", login, "/run/media/bob.x and /home/$USER.");
}

// The name wherever it is a whole segment of a path, on both systems, but
// never a folder that the system, Steam, Proton or the game names itself,
// whatever the login: a login "root", "home", "steam" or "games" leaves the
// system's folders of that name alone.
TEST(PastingLinesSafely, TheNameIsHiddenInAnySegmentButTheSystemsOwnFolders) {
    struct Case {
        std::string_view login;
        std::string_view text;
        std::string_view expected;
        std::source_location where = std::source_location::current();
    };
    const Case cases[] = {
        {"bob", "D:\\bob\\Games\\Starfield", "D:\\%USERNAME%\\Games\\Starfield"},
        {"bob", "E:\\SteamLibrary\\Bob\\steamapps", "E:\\SteamLibrary\\%USERNAME%\\steamapps"},
        {"bob", "Z:\\bob\\src\\Starfield", "Z:\\%USERNAME%\\src\\Starfield"},
        {"bob", "Z:\\srv\\games\\bob\\Starfield", "Z:\\srv\\games\\%USERNAME%\\Starfield"},
        {"bob", "/mnt/bob/SteamLibrary/steamapps", "/mnt/$USER/SteamLibrary/steamapps"},
        {"bob", "/data/bob (a library)", "/data/$USER (a library)"},
        {"bob", "/data/bob-games/bobby/x.bob/bob.x", "/data/bob-games/bobby/x.bob/bob.x"},
        {"bob", "bob/Games and bob's games", "bob/Games and bob's games"},
        // The Deck's login is its player's.
        {"deck", "/run/media/deck/SD/steamapps", "/run/media/$USER/SD/steamapps"},
        {"deck", "Z:\\run\\media\\deck\\SD", "Z:\\run\\media\\%USERNAME%\\SD"},
        // Logins that are the system's own folder names.
        {"root", "/root/.steam/root/steamapps/common/Starfield",
         "/root/.steam/root/steamapps/common/Starfield"},
        {"root",
         "Z:\\root\\src\\my Gr\xc3\xb6\xc3\x9f"
         "e\\stillfront",
         "Z:\\root\\src\\my Gr\xc3\xb6\xc3\x9f"
         "e\\stillfront"},
        {"home", "/home/deck/.local/share/Steam and Z:\\home\\x",
         "/home/deck/.local/share/Steam and Z:\\home\\x"},
        {"steam", "/mnt/games/Steam/steamapps/common/Starfield",
         "/mnt/games/Steam/steamapps/common/Starfield"},
        {"steam", "C:\\Program Files (x86)\\Steam\\steamapps",
         "C:\\Program Files (x86)\\Steam\\steamapps"},
        {"games", "D:\\Games\\Starfield and /usr/games", "D:\\Games\\Starfield and /usr/games"},
        {"steamuser", "/pfx/drive_c/users/steamuser/Documents",
         "/pfx/drive_c/users/steamuser/Documents"},
        {"Users", "C:\\Users\\Public\\Documents", "C:\\Users\\Public\\Documents"},
    };
    for (const Case& c : cases) {
        expect_safe(c.text, Account{{}, {std::string(c.login)}}, c.expected, c.where);
    }
    // The home comes first: a login "root" or "home" with its home there.
    const Account root{{{"/root", PathStyle::posix, "~"}, {"Z:\\root", PathStyle::windows, "~"}},
                       {"root"}};
    expect_safe("/root/.steam/root/steamapps and Z:\\root\\.steam\\root", root,
                "~/.steam/root/steamapps and ~\\.steam\\root");
    const Account home{{{"/home/home", PathStyle::posix, "~"}}, {"home"}};
    expect_safe("/home/home/.local/share/Steam and /home/deck", home,
                "~/.local/share/Steam and /home/deck");
}

TEST(PastingLinesSafely, QuotedBytesAreEscapedLineByLine) {
    const Account none;
    expect_safe("a\tb\rc\x1b[2Jd\n", none, "a\\tb\\rc\\x1b[2Jd\n");
    expect_safe(std::string_view("a\0b\nnext\n", 9), none, "a\\x00b\nnext\n");
    // A byte that is not UTF-8 takes nothing with it; valid text passes.
    expect_safe("\xff\xc3(\nGr\xc3\xb6\xc3\x9f"
                "e\n",
                none,
                "\\xff\\xc3(\nGr\xc3\xb6\xc3\x9f"
                "e\n");
    expect_safe("C:\\Users\\Bob\xff\\x", kWindows, "%USERPROFILE%\\xff\\x");
}

TEST(PastingLinesSafely, FullPathsKeepTheAccountButNotTheBytes) {
    EXPECT_EQ(check::PasteSafe("C:\\Users\\Bob\\x\x01\n", kWindows, true),
              "C:\\Users\\Bob\\x\\x01\n");
}

} // namespace
