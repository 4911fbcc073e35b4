// Steam's list of libraries read from its text, and the search for Starfield
// in a home folder made by the test: the default library and its link, the
// libraries the list names, and what gets in the way; of the game's two
// prefixes, the one of its newest start.

#include "AppManifest.h"
#include "Documents.h"
#include "Row.h"
#include "ScratchFolder.h"
#include "SteamLibraries.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <source_location>
#include <string>

namespace fs = std::filesystem;
using check::FindSteamGames;
using check::FoundGame;
using check::KeyValuesError;
using check::ParseLibraryFolders;
using check::SteamLibrary;

namespace {

// A Deck's list as Steam writes it, every key of it: the internal library
// without the game, the SD card's (mounted at /run/media/deck/<label>) with it.
constexpr std::string_view two_libraries = R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/deck/.local/share/Steam"
		"label"		""
		"contentid"		"6419238562717935489"
		"totalsize"		"0"
		"update_clean_bytes_tally"		"2174803392"
		"time_last_update_verified"		"1700050321"
		"apps"
		{
			"228980"		"363062424"
			"1493710"		"1252966000"
		}
	}
	"1"
	{
		"path"		"/run/media/deck/SD \"Games\""
		"label"		"SD \"Games\""
		"contentid"		"3920474130290143275"
		"totalsize"		"512110190592"
		"update_clean_bytes_tally"		"125829120000"
		"time_last_update_verified"		"1700050411"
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
    EXPECT_EQ(folders.libraries,
              (std::vector<SteamLibrary>{{"/home/deck/.local/share/Steam", false},
                                         {"/run/media/deck/SD \"Games\"", true}}));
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
    expect_paths(
        R"("LibraryFolders" { "TimeNextStatsReport" "1690000000" "ContentStatsID" "-1" "1" "/mnt/steam" })",
        {{"/mnt/steam", false}});
    // A block without a path is no library; keys other than numbers are not either.
    expect_paths(
        R"("libraryfolders" { "0" { "label" "x" } "contentstatsid" { "path" "/a" } "2" { "path" "/b" } })",
        {{"/b", false}});
    // The id as an app's name only counts as the game, not as a size.
    expect_paths(R"("libraryfolders" { "0" { "path" "/c" "apps" { "1" "1716740" } } })",
                 {{"/c", false}});
    // What other tools that rewrite Steam's files write, as Valve's reader
    // takes it: a UTF-8 byte order mark, C's other escapes, conditions.
    expect_paths("\xEF\xBB\xBF\"libraryfolders\" { \"1\" { \"path\" \"E:\\\\Steam\" } }",
                 {{"E:\\Steam", false}});
    expect_paths(R"("libraryfolders" { "1" { "path" "/mnt/Player\'s \?games\\" } })",
                 {{"/mnt/Player's ?games\\", false}});
    expect_paths(R"("libraryfolders" { "1" { "path" "/mnt/a\tb\rc\vd\fe\bf\ag" } })",
                 {{"/mnt/a\tb\rc\vd\fe\bf\ag", false}});
    expect_paths(
        R"("libraryfolders" [$WIN32] { "1" [!$X360] { "path" "/mnt/x" [$WIN32||$LINUX] } })",
        {{"/mnt/x", false}});
    // A backslash before anything else stands for itself, as in a list edited by hand.
    expect_paths(R"("libraryfolders" { "1" { "path" "D:\Games\x" } })", {{"D:\\Games\\x", false}});
    // CR LF line ends, as a list copied from Windows has.
    expect_paths("\"libraryfolders\"\r\n{\r\n\t\"0\"\r\n\t{\r\n\t\t\"path\"\t\t\"D:"
                 "\\\\SteamLibrary\"\r\n\t}\r\n}\r\n",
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
    expect_error("\"libraryfolders\"\n{\n\"0\"\n{\n\"path\" \"/a\"\n}\n",
                 {2, "the block that opens here has no }"});
    expect_error("\"libraryfolders\" { }\n}", {2, "a } that closes no block"});
    expect_error("\"libraryfolders\" {\n\"0\" { \"path\" }\n}", {2, "\"path\" has no value"});
    expect_error("\"libraryfolders\"", {1, "\"libraryfolders\" has no value"});
    expect_error("{ \"0\" { \"path\" \"/a\" } }", {1, "a { where a name belongs"});
    expect_error("\"libraryfolders\" {\n\"0\" [$WIN32 {\n}\n}",
                 {2, "a [ condition that does not close on its line"});
    // A byte order mark only counts at the start.
    expect_error("\"libraryfolders\" \xEF\xBB\xBF{ }", {1, "a { where a name belongs"});
    expect_error("", {1, "no \"libraryfolders\" block: not Steam's list of libraries"});
    expect_error("\"libraryfolders\"\n{\n\"0\"\n{\n\"path\" \"D:\\\\Caf\xe9\"\n}\n}\n",
                 {5, "not UTF-8 text, as Steam writes this file"});
    expect_error("\"AppState\" { \"appid\" \"1716740\" }",
                 {1, "no \"libraryfolders\" block: not Steam's list of libraries"});
    expect_error("\"libraryfolders\" \"/a\"",
                 {1, "no \"libraryfolders\" block: not Steam's list of libraries"});
    std::string deep;
    for (int level = 0; level < 40; ++level) {
        deep += "\"libraryfolders\" {\n";
    }
    expect_error(deep, {32, "blocks nested too deep"});
}

// Starfield's record as Steam writes it, with `flags` and `dir`.
std::string manifest(std::string_view flags = "4", std::string_view dir = "Starfield") {
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"1716740\"\n\t\"universe\"\t\t\"1\"\n"
           "\t\"LauncherPath\"\t\t\"C:\\\\Program Files (x86)\\\\Steam\\\\steam.exe\"\n"
           "\t\"name\"\t\t\"Starfield\"\n\t\"StateFlags\"\t\t\"" +
           std::string(flags) + "\"\n\t\"installdir\"\t\t\"" + std::string(dir) +
           "\"\n\t\"LastUpdated\"\t\t\"1718063011\"\n\t\"SizeOnDisk\"\t\t\"125829120000\"\n"
           "\t\"buildid\"\t\t\"14776215\"\n\t\"InstalledDepots\"\n\t{\n\t\t\"1716741\"\n\t\t{\n"
           "\t\t\t\"manifest\"\t\t\"5265106436372146432\"\n\t\t\t\"size\"\t\t\"125829120000\"\n"
           "\t\t}\n\t}\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"english\"\n\t}\n}\n";
}

void expect_manifest(std::string_view text, std::string_view install_dir, std::uint64_t flags,
                     std::source_location where = std::source_location::current()) {
    const Row row(where, text);
    const check::AppManifest read = check::ParseAppManifest(text);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.install_dir, install_dir);
    EXPECT_EQ(read.state_flags, flags);
}

TEST(ParsingAppManifests, ReadsTheGamesFolderAndStateAsSteamAndOtherToolsWriteThem) {
    expect_manifest(manifest(), "Starfield", 4);
    expect_manifest(manifest("1026", "starfield"), "starfield", 1026);
    // A byte order mark, CR LF, keys in another case, bare words, comments.
    expect_manifest("\xEF\xBB\xBF\"appstate\"\r\n{\r\n\"AppID\" \"1716740\"\r\n\"INSTALLDIR\" "
                    "\"Starfield\"\r\n\"stateflags\" \"6\"\r\n}\r\n",
                    "Starfield", 6);
    expect_manifest("AppState { appid 1716740 // Starfield\n installdir Starfield StateFlags 4 }",
                    "Starfield", 4);
    // A folder name with what Windows allows in it.
    expect_manifest(manifest("4", "Starfield (Old) \\'s"), "Starfield (Old) 's", 4);
}

void expect_no_manifest(std::string_view text, std::string_view error,
                        std::source_location where = std::source_location::current()) {
    const Row row(where, text);
    const check::AppManifest read = check::ParseAppManifest(text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error, error);
    EXPECT_EQ(read.install_dir, "");
}

TEST(ParsingAppManifests, SaysWhyATextIsNotStarfieldsRecord) {
    expect_no_manifest("", "no \"AppState\" block: not Steam's record of an installed game");
    expect_no_manifest(two_libraries,
                       "no \"AppState\" block: not Steam's record of an installed game");
    expect_no_manifest("\"AppState\" \"4\"",
                       "no \"AppState\" block: not Steam's record of an installed game");
    // Cut short while Steam wrote it.
    expect_no_manifest(manifest().substr(0, manifest().find("\t\"buildid\"")),
                       "not KeyValues text (line 2: the block that opens here has no })");
    expect_no_manifest("\"AppState\"\n{\n\"appid\" \"1716740\n}",
                       "not KeyValues text (line 3: a quoted text that starts here does not end)");
    expect_no_manifest("\"AppState\" { \"installdir\" \"Starfield\" \"StateFlags\" \"4\" }",
                       "no \"appid\" in its \"AppState\" block");
    expect_no_manifest("\"AppState\" { \"appid\" { } }", "no \"appid\" in its \"AppState\" block");
    // Another game's record under Starfield's name.
    expect_no_manifest("\"AppState\" { \"appid\" \"1716741\" \"installdir\" \"Starfield\" }",
                       "the record of app 1716741, not of Starfield (app 1716740)");
    expect_no_manifest("\"AppState\" { \"appid\" \"1716740\" \"StateFlags\" \"4\" }",
                       "no \"installdir\": the game's folder is not named");
    expect_no_manifest(manifest("4", ""), "no \"installdir\": the game's folder is not named");
    // Nothing that leads out of steamapps/common.
    for (const std::string_view dir : {"..", ".", "../../Games/Starfield", "a/b", "C:\\\\Games"}) {
        const std::string shown =
            std::string(dir) == "C:\\\\Games" ? "C:\\Games" : std::string(dir);
        expect_no_manifest(manifest("4", dir),
                           "its \"installdir\" \"" + shown + "\" is not the name of one folder");
    }
    expect_no_manifest("\"AppState\" { \"appid\" \"1716740\" \"installdir\" \"Starfield\" }",
                       "no \"StateFlags\": whether the game is installed is not said");
    for (const std::string_view flags : {"", "4x", "-4", "0x4", "18446744073709551616"}) {
        expect_no_manifest(manifest(flags),
                           "its \"StateFlags\" \"" + std::string(flags) + "\" is not a number");
    }
}

TEST(ParsingAppManifests, SaysWhatStateFlagsMeanWhenNotFullyInstalled) {
    const struct {
        std::uint64_t flags;
        bool installed;
        std::string_view meaning;
    } rows[] = {
        {4, true, ""},
        // Running, or a backup of it: the files are whole.
        {4 | 64, true, ""},
        {4 | 4096, true, ""},
        {0, false, "not fully installed"},
        {64, false, "not fully installed"},
        {1, false, "marked as not installed"},
        {6, false, "an update is required"},
        {1026, false, "an update is required, an update has started"},
        {4 | 256 | 1048576, false, "an update is running, downloading"},
        {4 | 512, false, "an update is paused"},
        {4 | 32 | 128, false, "files are missing, files are damaged"},
        {4 | 131072, false, "its files are being verified"},
        {4 | 2048, false, "being uninstalled"},
        // A bit Steam may add later: not taken for installed.
        {4 | (std::uint64_t{1} << 40), false, "flag 0x10000000000"},
        {std::uint64_t{1} << 63, false, "flag 0x8000000000000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flags);
        EXPECT_EQ(check::FullyInstalled(row.flags), row.installed);
        EXPECT_EQ(check::StateMeaning(row.flags), row.meaning);
    }
}

// Entry `number` of a list as Steam writes it, every key of it: the library
// at `path`, whose apps hold Starfield when `starfield`.
std::string library_entry(std::size_t number, std::string_view path, bool starfield) {
    return "\t\"" + std::to_string(number) + "\"\n\t{\n\t\t\"path\"\t\t\"" + std::string(path) +
           "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"6419238562717935489\"\n"
           "\t\t\"totalsize\"\t\t\"0\"\n\t\t\"update_clean_bytes_tally\"\t\t\"2174803392\"\n"
           "\t\t\"time_last_update_verified\"\t\t\"1700050321\"\n\t\t\"apps\"\n\t\t{\n" +
           (starfield ? "\t\t\t\"1716740\"\t\t\"125829120000\"\n" : "") + "\t\t}\n\t}\n";
}

// A home folder of its own for each test, removed after it.
class FindingSteamGames : public testing::Test {
protected:
    void SetUp() override {
        steam_ = home_ / ".local/share/Steam";
        fs::create_directories(steam_ / "steamapps");
    }

    // A library with `game` (as spelt) below steamapps/common.
    static void add_game(const fs::path& library, std::string_view game = "Starfield") {
        fs::create_directories(library / "steamapps/common" / game);
    }
    void write_list(std::string_view text) const {
        std::ofstream(steam_ / "steamapps/libraryfolders.vdf", std::ios::binary) << text;
    }
    // A list of these libraries as Steam writes it, each "path" or, with a '+'
    // first, one that lists Starfield.
    void write_list_of(const std::vector<fs::path>& libraries) const {
        std::string text = "\"libraryfolders\"\n{\n";
        for (std::size_t i = 0; i < libraries.size(); ++i) {
            const std::string path = libraries[i].string();
            const bool starfield = path.starts_with('+');
            text += library_entry(i, path.substr(starfield ? 1 : 0), starfield);
        }
        write_list(text + "}\n");
    }

    test_support::ScratchFolder scratch_{"steam"};
    fs::path home_{scratch_.path()};
    fs::path steam_;
};

TEST_F(FindingSteamGames, LooksInEveryListedLibraryOnceAndFindsTheGameInAnyCase) {
    // ~/.steam/steam links to the default library; the list names it too, by a
    // name of its own, then an SD card's library with the game in lower case.
    fs::create_directories(home_ / ".steam");
    fs::create_directory_symlink(steam_, home_ / ".steam/steam");
    const fs::path card = home_ / "run/media/deck/SD-64G";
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

    EXPECT_EQ(FindSteamGames(home_).games,
              (std::vector<FoundGame>{{steam_, steam_ / "steamapps/common/Starfield"},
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
    EXPECT_EQ(search.missing_with_game, std::vector<fs::path>{card});
    const std::string list = (steam_ / "steamapps/libraryfolders.vdf").string();
    EXPECT_EQ(search.problems,
              (std::vector<std::string>{
                  card.string() + " (a library that " + list +
                      " lists) is not there: is its drive or SD card mounted?",
                  emptied.string() + ": Steam lists Starfield (app 1716740) there, but there is no "
                                     "steamapps/common/Starfield"}));
}

TEST_F(FindingSteamGames, SearchesTheDefaultLibraryWithoutAUsableList) {
    // Through the link, the same library and the same list: each problem once.
    fs::create_directories(home_ / ".steam");
    fs::create_directory_symlink(steam_, home_ / ".steam/steam");
    add_game(steam_);
    const std::vector<FoundGame> found{{steam_, steam_ / "steamapps/common/Starfield"}};

    const check::SteamSearch without_list = FindSteamGames(home_);
    EXPECT_EQ(without_list.games, found);
    EXPECT_EQ(without_list.problems,
              std::vector<std::string>{steam_.string() +
                                       ": no steamapps/libraryfolders.vdf, so no other library "
                                       "of this Steam is searched"});

    write_list("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/elsewhere\n");
    const check::SteamSearch malformed = FindSteamGames(home_);
    EXPECT_EQ(malformed.libraries, std::vector<fs::path>{steam_});
    EXPECT_EQ(malformed.games, found);
    EXPECT_EQ(malformed.problems,
              std::vector<std::string>{
                  (steam_ / "steamapps/libraryfolders.vdf").string() +
                  ": line 5: a quoted text that starts here does not end, so no other library "
                  "of this Steam is searched"});
}

// A Linux Steam's list read by the Windows build under Wine: its libraries'
// Linux paths are opened as Wine names them (here a folder standing for
// drive Z:), and the game's prefixes are found there, the internal one first.
TEST_F(FindingSteamGames, OpensEachListedPathAsThisProgramSeesIt) {
    const fs::path drive_z = home_ / "z";
    const fs::path card = drive_z / "run/media/deck/SD";
    add_game(card);
    fs::create_directories(steam_ / "steamapps/compatdata/1716740/pfx");
    fs::create_directories(card / "steamapps/compatdata/1716740/pfx");
    write_list_of({"/stillfront-internal", "+/run/media/deck/SD"});
    const auto through_z = [&](const fs::path& listed) {
        return listed == "/stillfront-internal" ? steam_ : drive_z / listed.relative_path();
    };

    const check::SteamSearch search = check::FindSteamGamesIn(std::vector{steam_}, through_z);
    EXPECT_EQ(search.libraries, (std::vector<fs::path>{steam_, card}));
    EXPECT_EQ(search.games,
              (std::vector<FoundGame>{{card,
                                       card / "steamapps/common/Starfield",
                                       {steam_ / "steamapps/compatdata/1716740/pfx",
                                        card / "steamapps/compatdata/1716740/pfx"}}}));
    EXPECT_EQ(search.problems, std::vector<std::string>{});
}

TEST_F(FindingSteamGames, FindsNothingWithoutSteam) {
    fs::remove_all(home_ / ".local");
    const check::SteamSearch search = FindSteamGames(home_);
    EXPECT_TRUE(search.libraries.empty());
    EXPECT_TRUE(search.games.empty());
    EXPECT_TRUE(search.problems.empty());
}

// A home folder laid out as a row says, each entry relative to it: "PATH/" a
// folder, "PATH -> TARGET" a link to TARGET, "PATH | TEXT" a file; {home} in
// a text is the home folder.
void make_home(const fs::path& home, const std::vector<std::string>& entries) {
    const auto expand = [&home](std::string text) {
        for (std::size_t at = text.find("{home}"); at != std::string::npos;
             at = text.find("{home}", at)) {
            text.replace(at, 6, home.string());
        }
        return text;
    };
    for (const std::string& entry : entries) {
        if (const std::size_t bar = entry.find(" | "); bar != std::string::npos) {
            const fs::path file = home / entry.substr(0, bar);
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << expand(entry.substr(bar + 3));
        } else if (const std::size_t arrow = entry.find(" -> "); arrow != std::string::npos) {
            const fs::path link = home / entry.substr(0, arrow);
            fs::create_directories(link.parent_path());
            fs::create_directory_symlink(home / entry.substr(arrow + 4), link);
        } else {
            fs::create_directories(home / entry);
        }
    }
}

// A list in Steam's form of these libraries below {home}, each "PATH" or,
// with a '+' first, one whose apps hold Starfield.
std::string list_of(const std::vector<std::string>& libraries) {
    std::string text = "\"libraryfolders\"\n{\n";
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        const bool starfield = libraries[i].starts_with('+');
        text += library_entry(i, "{home}/" + libraries[i].substr(starfield ? 1 : 0), starfield);
    }
    return text + "}\n";
}

constexpr std::string_view internal = ".local/share/Steam";
constexpr std::string_view flatpak = ".var/app/com.valvesoftware.Steam/.local/share/Steam";
const std::string internal_list = std::string(internal) + "/steamapps/libraryfolders.vdf | ";
const std::string game = "/steamapps/common/Starfield/";
const std::string prefix = "/steamapps/compatdata/1716740/pfx/";

class SearchingHomes : public FindingSteamGames {
protected:
    // The search of a home made from `entries`: the libraries looked into,
    // each game as "LIBRARY: PREFIX-LIBRARY ..." with its prefixes' libraries
    // in the order found ("LIBRARY (NAME): ..." for a folder other than
    // steamapps/common/Starfield), the problems, with {home} for the home
    // folder, and the leftover copies' libraries.
    void expect_search(const std::vector<std::string>& entries,
                       const std::vector<std::string>& libraries,
                       const std::vector<std::string>& games,
                       const std::vector<std::string>& problems = {},
                       const std::vector<std::string>& leftovers = {},
                       std::source_location where = std::source_location::current()) {
        const Row row(where);
        const fs::path home = home_ / std::to_string(++homes_);
        make_home(home, entries);
        const check::SteamSearch search = FindSteamGames(home);
        const auto relative = [&home](const fs::path& path) {
            return path.lexically_relative(home).string();
        };
        std::vector<std::string> found_libraries;
        for (const fs::path& library : search.libraries) {
            found_libraries.push_back(relative(library));
        }
        EXPECT_EQ(found_libraries, libraries);
        std::vector<std::string> found_games;
        for (const FoundGame& found : search.games) {
            EXPECT_EQ(found.game_folder.parent_path().parent_path().parent_path(), found.library);
            std::string text = relative(found.library) +
                               (found.game_folder.filename() == "Starfield"
                                    ? ""
                                    : " (" + found.game_folder.filename().string() + ")") +
                               ":";
            for (const fs::path& pfx : found.prefixes) {
                EXPECT_EQ(pfx.filename(), "pfx");
                text += " " + relative(pfx.parent_path().parent_path().parent_path().parent_path());
            }
            found_games.push_back(text);
        }
        EXPECT_EQ(found_games, games);
        std::vector<std::string> found_problems;
        for (std::string problem : search.problems) {
            for (std::size_t at = problem.find(home.string()); at != std::string::npos;
                 at = problem.find(home.string())) {
                problem.replace(at, home.string().size(), "{home}");
            }
            found_problems.push_back(problem);
        }
        EXPECT_EQ(found_problems, problems);
        std::vector<std::string> found_leftovers;
        for (const FoundGame& found : search.leftovers) {
            EXPECT_EQ(found.game_folder, found.library / "steamapps/common/Starfield");
            found_leftovers.push_back(relative(found.library));
        }
        EXPECT_EQ(found_leftovers, leftovers);
        last_ = search;
    }

    check::SteamSearch last_;

private:
    int homes_{0};
};

TEST_F(SearchingHomes, FindsTheGamesPrefixWhereSteamPutIt) {
    const std::string list = internal_list + list_of({std::string(internal), "+card"});
    // Desktop Steam: beside the game on the card.
    expect_search({list, "card" + game, "card" + prefix}, {std::string(internal), "card"},
                  {"card: card"});
    // A Deck: on internal storage, for a game on the card.
    expect_search({list, "card" + game, std::string(internal) + prefix},
                  {std::string(internal), "card"}, {"card: .local/share/Steam"});
    // Both, internal storage's first; neither.
    expect_search({list, "card" + game, "card" + prefix, std::string(internal) + prefix},
                  {std::string(internal), "card"}, {"card: .local/share/Steam card"});
    expect_search({list, "card" + game}, {std::string(internal), "card"}, {"card:"});
    // A game on internal storage: its own library first, then any other.
    const std::string plain = internal_list + list_of({std::string(internal), "card"});
    expect_search(
        {plain, std::string(internal) + game, "card" + prefix, std::string(internal) + prefix},
        {std::string(internal), "card"}, {".local/share/Steam: .local/share/Steam card"});
    expect_search({plain, std::string(internal) + game, "card" + prefix},
                  {std::string(internal), "card"}, {".local/share/Steam: card"});
}

TEST_F(SearchingHomes, FindsTheGameOnADecksCardThroughAListAnotherToolRewrote) {
    // A byte order mark and escapes that Steam itself does not write; the
    // card mounted at /run/media/deck/<label>, the prefix on internal storage.
    const std::string card = "run/media/deck/SD-64G";
    const std::string list = list_of({std::string(internal), "+" + card});
    expect_search(
        {internal_list + "\xEF\xBB\xBF" + list, card + game, std::string(internal) + prefix},
        {std::string(internal), card}, {card + ": .local/share/Steam"});
    std::string escaped = list;
    escaped.replace(escaped.find("SD-64G"), 6, "SD\\'s \\?");
    expect_search(
        {internal_list + escaped, "run/media/deck/SD's ?" + game, std::string(internal) + prefix},
        {std::string(internal), "run/media/deck/SD's ?"},
        {"run/media/deck/SD's ?: .local/share/Steam"});
}

TEST_F(SearchingHomes, FindsSteamWhereverItIsInstalled) {
    // Flatpak's, and its older builds'.
    expect_search(
        {std::string(flatpak) + game, std::string(flatpak) + prefix}, {std::string(flatpak)},
        {std::string(flatpak) + ": " + std::string(flatpak)},
        {"{home}/" + std::string(flatpak) +
         ": no steamapps/libraryfolders.vdf, so no other library of this Steam is searched"});
    expect_search({".var/app/com.valvesoftware.Steam/data/Steam" + game},
                  {".var/app/com.valvesoftware.Steam/data/Steam"},
                  {".var/app/com.valvesoftware.Steam/data/Steam:"},
                  {"{home}/.var/app/com.valvesoftware.Steam/data/Steam: no "
                   "steamapps/libraryfolders.vdf, so no other library of this Steam is searched"});
    // Ubuntu's snap.
    expect_search({"snap/steam/common/.local/share/Steam" + game},
                  {"snap/steam/common/.local/share/Steam"},
                  {"snap/steam/common/.local/share/Steam:"},
                  {"{home}/snap/steam/common/.local/share/Steam: no steamapps/libraryfolders.vdf, "
                   "so no other library of this Steam is searched"});
    // Debian's and Ubuntu's packaged Steam, with both links to it: one Steam,
    // its list naming its folder by its real name.
    expect_search({".steam/debian-installation/steamapps/libraryfolders.vdf | " +
                       list_of({".steam/debian-installation"}),
                   ".steam/debian-installation" + game,
                   ".steam/steam -> .steam/debian-installation",
                   ".steam/root -> .steam/debian-installation"},
                  {".steam/steam"}, {".steam/steam:"});
    // Only one of the links' names, as a folder of its own.
    for (const std::string only : {".steam/root", ".steam/steam"}) {
        expect_search(
            {only + "/steamapps/libraryfolders.vdf | " + list_of({only, "+card"}), "card" + game},
            {only, "card"}, {"card:"});
    }
    // Two Steams, each with its own libraries and its own folder for the prefix.
    expect_search({internal_list + list_of({std::string(internal)}),
                   std::string(flatpak) + "/steamapps/libraryfolders.vdf | " +
                       list_of({std::string(flatpak), "card"}),
                   "card" + game, std::string(flatpak) + prefix},
                  {std::string(internal), std::string(flatpak), "card"},
                  {"card: " + std::string(flatpak)});
}

TEST_F(SearchingHomes, ReadsSteamsCopyOfAListThatIsMissingOrBroken) {
    const std::string copy =
        std::string(internal) + "/config/libraryfolders.vdf | " + list_of({"card"});
    expect_search({copy, std::string(internal) + "/steamapps/", "card" + game},
                  {std::string(internal), "card"}, {"card:"});
    expect_search(
        {copy, internal_list + "\"libraryfolders\"\n{\n\t\"0\"\n", "card" + game},
        {std::string(internal), "card"}, {"card:"},
        {"{home}/.local/share/Steam/steamapps/libraryfolders.vdf: line 3: \"0\" has no value, "
         "so Steam's copy {home}/.local/share/Steam/config/libraryfolders.vdf is read instead"});
    // Both broken: each said.
    expect_search(
        {std::string(internal) + "/config/libraryfolders.vdf | {", internal_list + "{"},
        {std::string(internal)}, {},
        {"{home}/.local/share/Steam/steamapps/libraryfolders.vdf: line 1: a { where a name "
         "belongs, so no "
         "other library of this Steam is searched",
         "{home}/.local/share/Steam/config/libraryfolders.vdf: line 1: a { where a name belongs"});
}

TEST_F(SearchingHomes, TakesEachLibraryOnceAsTheListsHaveIt) {
    // An empty entry of the older form is no library (not the current folder, not "not there").
    expect_search(
        {internal_list + "\"LibraryFolders\" { \"1\" \"\" \"2\" \"{home}/card\" }", "card" + game},
        {std::string(internal), "card"}, {"card:"});
    // A library listed twice lists Starfield when either entry does.
    expect_search({internal_list + list_of({"card", "+card"}), "card/steamapps/common/"},
                  {std::string(internal), "card"}, {},
                  {"{home}/card: Steam lists Starfield (app 1716740) there, but there is no "
                   "steamapps/common/Starfield"});
}

// A log a start wrote in a prefix's "My Games/Starfield": `path` below it,
// written `hour` hours after 2026-12-01 00:00 UTC.
struct StartLog {
    std::string prefix; // "internal" or "card"
    std::string path;
    int hour;
};

class ChoosingThePrefix : public FindingSteamGames {
protected:
    void SetUp() override {
        FindingSteamGames::SetUp();
        // The line gives the logs' times in local time.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    // A Deck's two prefixes, the internal one first as Steam orders them,
    // each with its Documents and `logs` made in their order (so that each
    // one's change time is later than the one's before, whatever its write
    // time); the prefix chosen and the line's words after the prefixes'.
    void expect_choice(const std::vector<StartLog>& logs, std::string_view chosen,
                       std::string_view why,
                       std::source_location where = std::source_location::current()) {
        const Row row(where);
        const fs::path deck = home_ / std::to_string(++decks_);
        const auto pfx = [&deck](std::string_view library) {
            return deck / library / "steamapps/compatdata/1716740/pfx";
        };
        const auto documents = [&pfx](std::string_view library) {
            return pfx(library) / "drive_c/users/steamuser/Documents";
        };
        for (const std::string_view library : {"internal", "card"}) {
            fs::create_directories(documents(library) / "My Games/Starfield");
        }
        constexpr auto base = std::chrono::sys_days{std::chrono::year{2026} / 12 / 1};
        for (const StartLog& log : logs) {
            const fs::path file = documents(log.prefix) / "My Games/Starfield" / log.path;
            fs::create_directories(file.parent_path());
            std::ofstream(file) << "a line\n";
            const std::chrono::sys_seconds written = base + std::chrono::hours(log.hour);
            fs::last_write_time(file, std::chrono::file_clock::from_sys(written));
        }
        const std::vector<fs::path> prefixes{pfx("internal"), pfx("card")};
        const check::Documents found =
            check::FindDocuments(std::nullopt, deck / "card/steamapps/common/Starfield", prefixes,
                                 [] { return std::nullopt; });
        ASSERT_TRUE(found.starfield);
        EXPECT_EQ(*found.starfield, documents(chosen) / "My Games/Starfield");
        const std::string listed = "prefix: the game has Proton prefixes in " +
                                   pfx("internal").string() + " and " + pfx("card").string() + "; ";
        ASSERT_TRUE(found.chosen);
        std::string line = *found.chosen;
        EXPECT_TRUE(line.starts_with(listed)) << line;
        line.erase(0, std::min(line.size(), listed.size()));
        for (const std::string_view library : {"internal", "card"}) {
            for (std::size_t at = line.find(pfx(library).string()); at != std::string::npos;
                 at = line.find(pfx(library).string())) {
                line.replace(at, pfx(library).string().size(), library);
            }
        }
        EXPECT_EQ(line, why);
    }

private:
    int decks_{0};
};

constexpr std::string_view plugin_log = "SFSE/Logs/stillfront.log";
constexpr std::string_view extender_log = "SFSE/Logs/sfse.txt";

TEST_F(ChoosingThePrefix, TakesTheOneWhoseNewestLogIsNewest) {
    // The last start in the internal prefix was refused by the extender and
    // wrote no plugin's log; the card's prefix has an older start's.
    expect_choice(
        {{"internal", std::string(extender_log), 3}, {"card", std::string(plugin_log), 2}},
        "internal",
        "the one of the newest start, internal (its script extender's log of 2026-12-01 03:00:00), "
        "is "
        "the game's, not card (its plugin's log of 2026-12-01 02:00:00)");
    // Two plugin's logs, as before: the newer one's prefix.
    expect_choice({{"card", std::string(plugin_log), 5}, {"internal", std::string(plugin_log), 4}},
                  "card",
                  "the one of the newest start, card (its plugin's log of 2026-12-01 05:00:00), is "
                  "the game's, not "
                  "internal (its plugin's log of 2026-12-01 04:00:00)");
    // Each prefix's newest log counts, whichever it is.
    expect_choice({{"internal", std::string(plugin_log), 1},
                   {"internal", std::string(extender_log), 6},
                   {"card", std::string(extender_log), 4},
                   {"card", std::string(plugin_log), 5}},
                  "internal",
                  "the one of the newest start, internal (its script extender's log of 2026-12-01 "
                  "06:00:00), is "
                  "the game's, not card (its plugin's log of 2026-12-01 05:00:00)");
    // The extender's log beside Logs, under names in another letter case; a
    // newer file that is no log of a start counts for nothing.
    expect_choice({{"card", "sfse/SFSE_Loader.TXT", 4},
                   {"internal", std::string(plugin_log), 3},
                   {"internal", "SFSE/Logs/notes.txt", 9},
                   {"internal", "SFSE/Logs/sfse-crash.ini", 9}},
                  "card",
                  "the one of the newest start, card (its script extender's log of 2026-12-01 "
                  "04:00:00), is the "
                  "game's, not internal (its plugin's log of 2026-12-01 03:00:00)");
}

TEST_F(ChoosingThePrefix, TakesAPrefixWithoutALogForTheOlder) {
    expect_choice({{"card", std::string(plugin_log), -24 * 365}}, "card",
                  "the one of the newest start, card (its plugin's log of 2025-12-01 00:00:00), is "
                  "the game's, not "
                  "internal (no log of a start)");
    // None anywhere: the first where Steam keeps it, as before.
    expect_choice({{"card", "SFSE/Logs/readme.txt", 1}}, "internal",
                  "none has a log of a start (the script extender's or the plugin's), so the first "
                  "where Steam "
                  "keeps it, internal, is taken as the game's");
}

// Starfield's record in a library, as Steam writes it.
std::string record(std::string_view library, std::string_view flags = "4",
                   std::string_view dir = "Starfield") {
    return std::string(library) + "/steamapps/appmanifest_1716740.acf | " + manifest(flags, dir);
}

TEST_F(SearchingHomes, ChecksTheCopySteamRecordsAndNoOtherAsTheGame) {
    const std::string in = std::string(internal);
    const std::string list = internal_list + list_of({in, "card"});
    // An old copy on internal storage, the game Steam starts on the card.
    expect_search({list, in + game, "card" + game, record("card")}, {in, "card"}, {"card:"}, {},
                  {in});
    // The record in any letter case, and its folder as Proton finds it.
    expect_search({list, in + game, "card/SteamApps/common/starfield/",
                   "card/SteamApps/AppManifest_1716740.ACF | " + manifest("4", "STARFIELD")},
                  {in, "card"}, {"card (starfield):"}, {}, {in});
    // The record names another folder: the library's steamapps/common/Starfield is left over too.
    expect_search({list, "card" + game, "card/steamapps/common/Starfield Beta/",
                   record("card", "4", "Starfield Beta")},
                  {in, "card"}, {"card (Starfield Beta):"}, {}, {"card"});
    // The record wins over a list that holds the game elsewhere.
    expect_search(
        {internal_list + list_of({"+" + in, "card"}), in + game, "card" + game, record("card")},
        {in, "card"}, {"card:"}, {}, {in});
    // An update in progress: still the copy Steam starts, and said.
    expect_search(
        {list, in + game, "card" + game, record("card", "1026")}, {in, "card"}, {"card:"},
        {"{home}/card/steamapps/appmanifest_1716740.acf: Starfield is not fully installed there "
         "(StateFlags 1026: an update is required, an update has started); let Steam finish it, on "
         "its Downloads page, before the game starts"},
        {in});
    // The folder the record names is not there: no game, and the other copy is still left over.
    expect_search({list, in + game, "card/steamapps/common/", record("card")}, {in, "card"}, {},
                  {"{home}/card: Steam's record of Starfield there names "
                   "steamapps/common/Starfield, which is "
                   "not there"},
                  {in});
    EXPECT_EQ(last_.steam_starts,
              "Steam's game is " +
                  (home_ / std::to_string(6) / "card/steamapps/common/Starfield").string() +
                  ", which is not there");
}

TEST_F(SearchingHomes, ChecksTheCopySteamListsWithoutARecord) {
    const std::string in = std::string(internal);
    // The list's apps, without a record anywhere.
    expect_search({internal_list + list_of({in, "+card"}), in + game, "card" + game}, {in, "card"},
                  {"card:"}, {}, {in});
    // A record that is not one says so, and the list decides.
    expect_search(
        {internal_list + list_of({"+" + in, "card"}), in + game, "card" + game,
         "card/steamapps/appmanifest_1716740.acf | \"AppState\" { \"appid\" \"1716740\" }"},
        {in, "card"}, {".local/share/Steam:"},
        {"{home}/card/steamapps/appmanifest_1716740.acf: no \"installdir\": the game's folder is "
         "not "
         "named, so it does not tell which copy Steam starts"},
        {"card"});
    // A Deck with the card out: no game at all, the copy on internal storage left over.
    const std::string missing_card = internal_list + list_of({in, "+card"});
    expect_search({missing_card, in + game}, {in}, {},
                  {"{home}/card (a library that "
                   "{home}/.local/share/Steam/steamapps/libraryfolders.vdf lists) is "
                   "not there: is its drive or SD card mounted?"},
                  {in});
    const fs::path home = home_ / "3";
    EXPECT_EQ(last_.missing_with_game, std::vector<fs::path>{home / "card"});
    EXPECT_EQ(check::SearchLines(last_).back(),
              "steam: a leftover copy that Steam does not start: " +
                  (home / internal / "steamapps/common/Starfield").string() +
                  "; Steam lists the game in the library " + (home / "card").string() +
                  ", which is not there");
}

TEST_F(SearchingHomes, SaysOfANamedLeftoverWhichCopySteamStarts) {
    const std::string in = std::string(internal);
    expect_search({internal_list + list_of({in, "card"}), in + game, "card" + game, record("card")},
                  {in, "card"}, {"card:"}, {}, {in});
    const fs::path home = home_ / "1";
    const fs::path started = home / "card/steamapps/common/Starfield";
    EXPECT_EQ(check::LeftoverNoteFor(last_, started), std::nullopt);
    const std::optional<check::LeftoverNote> note =
        check::LeftoverNoteFor(last_, home / internal / "steamapps/common/Starfield");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->line,
              "steam: " + (home / internal / "steamapps/common/Starfield").string() +
                  " is a leftover copy that Steam does not start; Steam starts the one in " +
                  started.string());
    EXPECT_EQ(note->fix, "run stillfront-check on the copy Steam starts, " + started.string());

    // The card out: the fix is to put it in.
    expect_search({internal_list + list_of({in, "+card"}), in + game}, {in}, {},
                  {"{home}/card (a library that "
                   "{home}/.local/share/Steam/steamapps/libraryfolders.vdf lists) is "
                   "not there: is its drive or SD card mounted?"},
                  {in});
    const fs::path second = home_ / "2";
    const auto out = check::LeftoverNoteFor(last_, second / in / "steamapps/common/Starfield");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->fix, check::MountFix(last_));
}

} // namespace
