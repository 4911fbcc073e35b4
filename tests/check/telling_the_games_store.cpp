// The store the game is from, over folders made by the test: Steam's copy
// by its steam_api64.dll, and the folder the Xbox app installs it in.

#include "GamePlatform.h"
#include "GameView.h"
#include "REL/LibraryName.h"
#include "ScratchFolder.h"
#include "XboxGame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;
using REL::database::microsoft_store_platform;
using REL::database::steam_platform;

namespace {

// A folder of its own for each test, removed after it.
class TellingTheGamesStore : public testing::Test {
protected:
    void make(const fs::path& relative) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }

    test_support::ScratchFolder scratch_{"store"};
    fs::path root_{scratch_.path()};
};

TEST_F(TellingTheGamesStore, SteamsCopyHasSteamApi64BesideTheGame) {
    make("steam/Starfield.exe");
    make("steam/steam_api64.dll");
    make("lower/Starfield.exe");
    make("lower/STEAM_API64.DLL");
    make("xbox/Starfield.exe");
    make("xbox/Data/steam_api64.dll"); // not beside the game
    EXPECT_EQ(check::GamePlatform(check::GameView(root_ / "steam")), steam_platform);
    EXPECT_EQ(check::GamePlatform(check::GameView(root_ / "lower")), steam_platform);
    EXPECT_EQ(check::GamePlatform(check::GameView(root_ / "xbox")), microsoft_store_platform);
    EXPECT_EQ(check::OtherPlatform(steam_platform), microsoft_store_platform);
    EXPECT_EQ(check::OtherPlatform(microsoft_store_platform), steam_platform);
}

TEST_F(TellingTheGamesStore, TheXboxAppsGameIsStarfieldContentWithTheGameInIt) {
    make("D/XboxGames/Starfield/Content/Starfield.exe");
    EXPECT_EQ(check::XboxGameIn(root_ / "D/XboxGames"), root_ / "D/XboxGames/Starfield/Content");
    // In the letter case it has on disk.
    make("E/Games/starfield/CONTENT/starfield.exe");
    EXPECT_EQ(check::XboxGameIn(root_ / "E/Games"), root_ / "E/Games/starfield/CONTENT");
    // The folder without the game, the game elsewhere in it, a folder at its name.
    fs::create_directories(root_ / "F/XboxGames/Starfield/Content");
    make("G/XboxGames/Starfield/Starfield.exe");
    fs::create_directories(root_ / "H/XboxGames/Starfield/Content/Starfield.exe");
    for (const char* drive : {"F", "G", "H", "none"}) {
        EXPECT_EQ(check::XboxGameIn(root_ / drive / "XboxGames"), std::nullopt) << drive;
    }
}

} // namespace
