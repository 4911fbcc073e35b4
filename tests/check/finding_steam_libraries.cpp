// Steam's list of libraries read from its text, and the search for Starfield
// in a home folder made by the test: the default library and its link, the
// libraries the list names, and what gets in the way.

#include "SteamLibraries.h"

#include "Row.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <source_location>
#include <string>

namespace fs = std::filesystem;
using check::FindSteamGames;
using check::FoundGame;
using check::KeyValuesError;
using check::ParseLibraryFolders;
using check::SteamLibrary;

namespace {

// A Deck's list as Steam writes it: the internal library without the game,
// an SD card's with it, a comment and Steam's other keys around them.
constexpr std::string_view two_libraries = R"("libraryfolders"
{
	// written by Steam
	"0"
	{
		"path"		"/home/deck/.local/share/Steam"
		"label"		""
		"contentid"		"6419238562717935489"
		"totalsize"		"0"
		"apps"
		{
			"228980"		"363062424"
			"1493710"		"1252966000"
		}
	}
	"1"
	{
		"path"		"/run/media/mmcblk0p1"
		"label"		"SD \"Games\""
		"apps"
		{
			"1716740"		"125829120000"
		}
	}
}
)";

TEST(ParsingLibraryFolders, ListsEachNumberedBlocksPathAndWhetherItHoldsStarfield) {
    const check::LibraryFolders folders = ParseLibraryFolders(two_libraries);
    ASSERT_TRUE(folders) << check::to_string(*folders.error);
    EXPECT_EQ(folders.libraries, (std::vector<SteamLibrary>{{"/home/deck/.local/share/Steam", false},
                                                            {"/run/media/mmcblk0p1", true}}));
}

void expect_paths(std::string_view text, const std::vector<SteamLibrary>& expected,
                  std::source_location where = std::source_location::current()) {
    const Row row(where, text);
    const check::LibraryFolders folders = ParseLibraryFolders(text);
    ASSERT_TRUE(folders) << check::to_string(*folders.error);
    EXPECT_EQ(folders.libraries, expected);
}

TEST(ParsingLibraryFolders, ReadsTheTextAsKeyValues) {
    // Escapes, in the path and around it.
    expect_paths(R"("libraryfolders" { "1" { "path" "/run/media/deck/My \"SD\" card\\x" } })",
                 {{"/run/media/deck/My \"SD\" card\\x", false}});
    // The root's name in another case, bare words, no space between tokens,
    // a comment's quote and brace ignored.
    expect_paths("LibraryFolders{1{path /mnt/games // not \" a { string\napps{1716740 1}}}",
                 {{"/mnt/games", true}});
    // The older form: a number with the library's path as its value.
    expect_paths(R"("LibraryFolders" { "TimeNextStatsReport" "1690000000" "ContentStatsID" "-1" "1" "/mnt/steam" })",
                 {{"/mnt/steam", false}});
    // A block without a path is no library; keys other than numbers are not either.
    expect_paths(R"("libraryfolders" { "0" { "label" "x" } "contentstatsid" { "path" "/a" } "2" { "path" "/b" } })",
                 {{"/b", false}});
    // The id as an app's name only counts as the game, not as a size.
    expect_paths(R"("libraryfolders" { "0" { "path" "/c" "apps" { "1" "1716740" } } })", {{"/c", false}});
    // CR LF line ends, as a list copied from Windows has.
    expect_paths("\"libraryfolders\"\r\n{\r\n\t\"0\"\r\n\t{\r\n\t\t\"path\"\t\t\"D:\\\\SteamLibrary\"\r\n\t}\r\n}\r\n",
                 {{"D:\\SteamLibrary", false}});
}

void expect_error(std::string_view text, const KeyValuesError& expected,
                  std::source_location where = std::source_location::current()) {
    const Row row(where, text);
    const check::LibraryFolders folders = ParseLibraryFolders(text);
    ASSERT_FALSE(folders);
    EXPECT_EQ(*folders.error, expected);
    EXPECT_TRUE(folders.libraries.empty());
}

TEST(ParsingLibraryFolders, SaysWhereAMalformedFileStops) {
    expect_error("\"libraryfolders\"\n{\n\"0\"\n{\n\"path\" \"/a\n}\n}\n",
                 {5, "a quoted text that starts here does not end"});
    expect_error("\"libraryfolders\"\n{\n\"0\"\n{\n\"path\" \"/a\"\n}\n", {2, "the block that opens here has no }"});
    expect_error("\"libraryfolders\" { }\n}", {2, "a } that closes no block"});
    expect_error("\"libraryfolders\" {\n\"0\" { \"path\" }\n}", {2, "\"path\" has no value"});
    expect_error("\"libraryfolders\"", {1, "\"libraryfolders\" has no value"});
    expect_error("{ \"0\" { \"path\" \"/a\" } }", {1, "a { where a name belongs"});
    expect_error("", {1, "no \"libraryfolders\" block: not Steam's list of libraries"});
    expect_error("\"AppState\" { \"appid\" \"1716740\" }", {1, "no \"libraryfolders\" block: not Steam's list of libraries"});
    expect_error("\"libraryfolders\" \"/a\"", {1, "no \"libraryfolders\" block: not Steam's list of libraries"});
    std::string deep;
    for (int level = 0; level < 40; ++level) {
        deep += "\"libraryfolders\" {\n";
    }
    expect_error(deep, {32, "blocks nested too deep"});
}

// A home folder of its own for each test, removed after it.
class FindingSteamGames : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        home_ = fs::temp_directory_path() / ("stillfront-steam-" + std::to_string(random()) + std::to_string(random()));
        ASSERT_TRUE(fs::create_directories(home_));
        steam_ = home_ / ".local/share/Steam";
        fs::create_directories(steam_ / "steamapps");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // A library with `game` (as spelt) below steamapps/common.
    static void add_game(const fs::path& library, std::string_view game = "Starfield") {
        fs::create_directories(library / "steamapps/common" / game);
    }
    void write_list(std::string_view text) const {
        std::ofstream(steam_ / "steamapps/libraryfolders.vdf", std::ios::binary) << text;
    }
    // A list of these libraries, each "path" or, with a '+' first, one that lists Starfield.
    void write_list_of(const std::vector<fs::path>& libraries) const {
        std::string text = "\"libraryfolders\"\n{\n";
        for (std::size_t i = 0; i < libraries.size(); ++i) {
            const std::string path = libraries[i].string();
            const bool starfield = path.starts_with('+');
            text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + path.substr(starfield ? 1 : 0) +
                    "\"\n\t\t\"apps\"\n\t\t{\n" + (starfield ? "\t\t\t\"1716740\"\t\t\"1\"\n" : "") + "\t\t}\n\t}\n";
        }
        write_list(text + "}\n");
    }

    fs::path home_;
    fs::path steam_;
};

TEST_F(FindingSteamGames, LooksInEveryListedLibraryOnceAndFindsTheGameInAnyCase) {
    // ~/.steam/steam links to the default library; the list names it too, by a
    // name of its own, then an SD card's library with the game in lower case.
    fs::create_directories(home_ / ".steam");
    fs::create_directory_symlink(steam_, home_ / ".steam/steam");
    const fs::path card = home_ / "media/mmcblk0p1";
    add_game(card, "starfield");
    write_list_of({home_ / ".steam/steam", "+" + card.string()});

    const check::SteamSearch search = FindSteamGames(home_);
    EXPECT_EQ(search.libraries, (std::vector<fs::path>{steam_, card}));
    EXPECT_EQ(search.games, (std::vector<FoundGame>{{card, card / "steamapps/common/starfield"}}));
    EXPECT_EQ(search.problems, std::vector<std::string>{});
}

TEST_F(FindingSteamGames, FindsTheGameInEachLibraryThatHasIt) {
    const fs::path second = home_ / "games";
    add_game(steam_);
    add_game(second);
    write_list_of({"+" + steam_.string(), "+" + second.string()});

    EXPECT_EQ(FindSteamGames(home_).games, (std::vector<FoundGame>{{steam_, steam_ / "steamapps/common/Starfield"},
                                                                   {second, second / "steamapps/common/Starfield"}}));
}

TEST_F(FindingSteamGames, SaysWhatGetsInTheWay) {
    // A card that is not mounted, and a library that lists the game without its folder.
    const fs::path card = "/run/media/deck/stillfront-no-such-card";
    const fs::path emptied = home_ / "emptied";
    fs::create_directories(emptied / "steamapps/common");
    write_list_of({steam_, "+" + card.string(), "+" + emptied.string()});

    const check::SteamSearch search = FindSteamGames(home_);
    EXPECT_EQ(search.libraries, (std::vector<fs::path>{steam_, emptied}));
    EXPECT_EQ(search.games, std::vector<FoundGame>{});
    const std::string list = (steam_ / "steamapps/libraryfolders.vdf").string();
    EXPECT_EQ(search.problems,
              (std::vector<std::string>{
                  card.string() + " (a library that " + list + " lists) is not there: is its drive or SD card mounted?",
                  emptied.string() + ": Steam lists Starfield (app 1716740) there, but there is no steamapps/common/Starfield"}));
}

TEST_F(FindingSteamGames, SearchesTheDefaultLibraryWithoutAUsableList) {
    // Through the link, the same library and the same list: each problem once.
    fs::create_directories(home_ / ".steam");
    fs::create_directory_symlink(steam_, home_ / ".steam/steam");
    add_game(steam_);
    const std::vector<FoundGame> found{{steam_, steam_ / "steamapps/common/Starfield"}};

    const check::SteamSearch without_list = FindSteamGames(home_);
    EXPECT_EQ(without_list.games, found);
    EXPECT_EQ(without_list.problems, std::vector<std::string>{steam_.string() +
                                                              ": no steamapps/libraryfolders.vdf, so no other library "
                                                              "of this Steam is searched"});

    write_list("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/elsewhere\n");
    const check::SteamSearch malformed = FindSteamGames(home_);
    EXPECT_EQ(malformed.libraries, std::vector<fs::path>{steam_});
    EXPECT_EQ(malformed.games, found);
    EXPECT_EQ(malformed.problems,
              std::vector<std::string>{(steam_ / "steamapps/libraryfolders.vdf").string() +
                                       ": line 5: a quoted text that starts here does not end, so no other library "
                                       "of this Steam is searched"});
}

TEST_F(FindingSteamGames, FindsNothingWithoutSteam) {
    fs::remove_all(home_ / ".local");
    const check::SteamSearch search = FindSteamGames(home_);
    EXPECT_TRUE(search.libraries.empty());
    EXPECT_TRUE(search.games.empty());
    EXPECT_TRUE(search.problems.empty());
}

} // namespace
