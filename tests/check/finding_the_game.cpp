// Finding the game from where the check tool was started, and the game's
// Documents under Proton or Wine, over made-up folder layouts.

#include "Documents.h"
#include "GameLocation.h"
#include "Row.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Found = check::GameSearch::Found;

// A made-up file system: the folders that hold Starfield.exe, and those that
// hold SFSE/Plugins at their top.
struct Layout {
    std::vector<fs::path> games;
    std::vector<fs::path> sfse_plugins;
};

// The search from `start` over `layout`, as "game <folder>", "mod folder
// <folder>" or "nothing"; every folder asked about is recorded in `asked`.
std::string searched(const Layout& layout, const fs::path& start,
                     std::vector<fs::path>* asked = nullptr) {
    const auto in = [&](const std::vector<fs::path>& folders) {
        return [&folders, asked](const fs::path& folder) {
            if (asked) {
                asked->push_back(folder);
            }
            return std::find(folders.begin(), folders.end(), folder) != folders.end();
        };
    };
    const check::GameSearch found =
        check::FindGame(start, in(layout.games), in(layout.sfse_plugins));
    switch (found.found) {
    case Found::game:
        return "game " + found.folder.generic_string();
    case Found::mod_folder:
        return "mod folder " + found.folder.generic_string();
    case Found::nothing:
        return found.folder.empty() ? "nothing" : "nothing, yet " + found.folder.generic_string();
    }
    return "?";
}

// Paths as text, which gtest can print (it would walk a path as a range of paths).
std::vector<std::string> generic(const std::vector<fs::path>& paths) {
    std::vector<std::string> texts;
    for (const fs::path& path : paths) {
        texts.push_back(path.generic_string());
    }
    return texts;
}

std::string prefix_of(const fs::path& game) {
    const std::optional<fs::path> prefix = check::WinePrefix(game);
    return prefix ? prefix->generic_string() : "none";
}

void expect_search(const Layout& layout, const fs::path& start, std::string_view expected,
                   std::source_location where = std::source_location::current()) {
    const Row row(where, "start ", start.generic_string());
    EXPECT_EQ(searched(layout, start), expected);
}

TEST(FindingTheGame, WalksUpToTheFolderThatHoldsTheGame) {
    const Layout steam{{"/steam/steamapps/common/Starfield"},
                       {"/steam/steamapps/common/Starfield/Data"}};
    expect_search(steam, "/steam/steamapps/common/Starfield",
                  "game /steam/steamapps/common/Starfield");
    expect_search(steam, "/steam/steamapps/common/Starfield/",
                  "game /steam/steamapps/common/Starfield");
    expect_search(steam, "/steam/steamapps/common/Starfield/Data/SFSE/Plugins",
                  "game /steam/steamapps/common/Starfield");
    expect_search(steam,
                  "/steam/steamapps/common/Starfield/Data/SFSE/Plugins/sfse-stillfront-0.3.2/Data/"
                  "SFSE/Plugins",
                  "game /steam/steamapps/common/Starfield");
    expect_search(steam, "/steam/steamapps/common", "nothing");
    expect_search(steam, "/", "nothing");

    // The nearest game wins: a copy of the game inside another.
    const Layout nested{{"/games/Starfield", "/games/Starfield/backup"}, {}};
    expect_search(nested, "/games/Starfield/backup/Data", "game /games/Starfield/backup");
}

TEST(FindingTheGame, AModManagersModFolderIsToldApart) {
    const Layout mo2{{}, {"/MO2/mods/stillfront", "/Downloads/sfse-stillfront-0.3.2/Data"}};
    expect_search(mo2, "/MO2/mods/stillfront/SFSE/Plugins", "mod folder /MO2/mods/stillfront");
    expect_search(mo2, "/MO2/mods/stillfront", "mod folder /MO2/mods/stillfront");
    // An extracted archive's Data, with no game above, is no mod manager's.
    expect_search(mo2, "/Downloads/sfse-stillfront-0.3.2/Data/SFSE/Plugins", "nothing");
    const Layout data_lower{{}, {"/x/data"}};
    expect_search(data_lower, "/x/data/SFSE/Plugins", "nothing");

    // A game above wins over a mod folder below it (MO2 kept inside the game folder).
    const Layout inside{{"/Starfield"}, {"/Starfield/MO2/mods/stillfront"}};
    expect_search(inside, "/Starfield/MO2/mods/stillfront/SFSE/Plugins", "game /Starfield");
}

TEST(FindingTheGame, AsksAboutEachFolderUpToTheRootOnly) {
    std::vector<fs::path> asked;
    EXPECT_EQ(searched({}, "/a/b", &asked), "nothing");
    EXPECT_EQ(generic(asked), (std::vector<std::string>{"/a/b", "/a", "/", "/a/b", "/a", "/"}));
}

void expect_documents(const fs::path& game, const std::vector<std::string>& expected,
                      std::source_location where = std::source_location::current()) {
    const Row row(where, "game ", game.generic_string());
    EXPECT_EQ(generic(check::ProtonDocuments(game)), expected);
}

TEST(FindingTheGame, ProtonDocumentsFollowFromTheSteamLibrary) {
    const std::vector<std::string> deck{"/home/deck/.local/share/Steam/steamapps/compatdata/"
                                        "1716740/pfx/drive_c/users/steamuser/Documents",
                                        "/home/deck/.local/share/Steam/steamapps/compatdata/"
                                        "1716740/pfx/drive_c/users/steamuser/My Documents"};
    expect_documents("/home/deck/.local/share/Steam/steamapps/common/Starfield", deck);
    expect_documents("/home/deck/.local/share/Steam/steamapps/common/Starfield/", deck);
    // The library's own letter case is kept, as it is on disk: a Deck's card
    // at /run/media/deck/<label>, and the link older Decks keep.
    expect_documents("/run/media/deck/SD-64G/SteamApps/Common/Starfield",
                     {"/run/media/deck/SD-64G/SteamApps/compatdata/1716740/pfx/drive_c/users/"
                      "steamuser/Documents",
                      "/run/media/deck/SD-64G/SteamApps/compatdata/1716740/pfx/drive_c/users/"
                      "steamuser/My Documents"});
    expect_documents(
        "/run/media/mmcblk0p1/steamapps/common/Starfield",
        {"/run/media/mmcblk0p1/steamapps/compatdata/1716740/pfx/drive_c/users/steamuser/Documents",
         "/run/media/mmcblk0p1/steamapps/compatdata/1716740/pfx/drive_c/users/steamuser/My "
         "Documents"});
    expect_documents("/games/Starfield", {});
    expect_documents("/steamapps/common", {});
    expect_documents("/steamapps/common/Starfield/Data", {});
    expect_documents("/steamapps/other/Starfield", {});
}

TEST(FindingTheGame, AWinePrefixIsTheFolderAboveDriveC) {
    EXPECT_EQ(prefix_of("/home/me/.wine/drive_c/Games/Starfield"), "/home/me/.wine");
    EXPECT_EQ(prefix_of("/home/me/Games/starfield/DRIVE_C/Program Files/Starfield"),
              "/home/me/Games/starfield");
    EXPECT_EQ(prefix_of("/home/me/Games/Starfield"), "none");
    EXPECT_EQ(prefix_of("/home/me/drive_cx/Starfield"), "none");
    EXPECT_EQ(prefix_of("drive_c/Starfield"), "none");

    const std::vector<std::string> users{"Public", "me", "steamuser"};
    const fs::path prefix = "/home/me/.wine";
    EXPECT_EQ(generic(check::WineDocuments(prefix, users)),
              (std::vector<std::string>{"/home/me/.wine/drive_c/users/steamuser/Documents",
                                        "/home/me/.wine/drive_c/users/steamuser/My Documents",
                                        "/home/me/.wine/drive_c/users/me/Documents",
                                        "/home/me/.wine/drive_c/users/me/My Documents"}));
    EXPECT_EQ(generic(check::WineDocuments(prefix, std::vector<std::string>{"Public"})),
              std::vector<std::string>{});
}

#ifdef _WIN32
// Under Wine the tool sees Linux paths through drive Z.
TEST(FindingTheGame, ReadsWinesWindowsViewOfLinuxPaths) {
    const Layout steam{{"Z:\\home\\deck\\Steam\\steamapps\\common\\Starfield"}, {}};
    expect_search(steam, "Z:\\home\\deck\\Steam\\steamapps\\common\\Starfield\\Data\\SFSE\\Plugins",
                  "game Z:/home/deck/Steam/steamapps/common/Starfield");
    expect_search(steam, "Z:\\", "nothing");
    expect_documents(
        "Z:\\home\\deck\\Steam\\steamapps\\common\\Starfield",
        {"Z:/home/deck/Steam/steamapps/compatdata/1716740/pfx/drive_c/users/steamuser/Documents",
         "Z:/home/deck/Steam/steamapps/compatdata/1716740/pfx/drive_c/users/steamuser/My "
         "Documents"});
    EXPECT_EQ(prefix_of("Z:\\home\\me\\.wine\\drive_c\\Games\\Starfield"), "Z:/home/me/.wine");
    // The tool's own prefix seen from inside it.
    EXPECT_EQ(prefix_of("C:\\Games\\Starfield"), "none");
}
#endif

} // namespace
