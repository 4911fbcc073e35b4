// The files the game sees, over folders made by the test: the game's own
// folder alone, and with a mod manager's mods laid over its Data folder; the
// Mod Organizer 2 instance that gives those mods, found and read.

#include "GameFiles.h"
#include "GameView.h"
#include "ManagedGame.h"
#include "ModManagers.h"
#include "Row.h"
#include "ScratchFolder.h"
#include "VortexStaging.h"

#include <fstream>
#include <gtest/gtest.h>
#include <source_location>
#include <string>

namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed after it.
class SeeingTheGame : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::create_directories(root_ / "game/Data/SFSE/Plugins")); }
    void make(const fs::path& relative) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }
    // Where `view` reads `relative` from: the path below the test's folder, and its origin.
    std::string seen(const check::GameView& view, const fs::path& relative) const {
        const check::SeenFile file = view.find(relative);
        return file.path.lexically_relative(root_).generic_string() + check::Origin(file);
    }
    void expect_seen(const check::GameView& view, const fs::path& relative,
                     std::string_view expected,
                     std::source_location where = std::source_location::current()) const {
        const Row row(where, "relative ", relative.generic_string());
        EXPECT_EQ(seen(view, relative), expected);
    }

    test_support::ScratchFolder scratch_{"view"};
    fs::path root_{scratch_.path()};
};

TEST_F(SeeingTheGame, AHigherModWinsAFileTheOverwriteFolderHighestTheGameLast) {
    make("game/Data/SFSE/Plugins/sfse-stillfront.toml");
    make("game/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin");
    make("game/Starfield.exe");
    make("mods/high/SFSE/Plugins/sfse-stillfront.toml");
    make("mods/low/SFSE/Plugins/sfse-stillfront.toml");
    make("mods/low/SFSE/Plugins/Sfse-Stillfront.DLL");
    make("overwrite/SFSE/Plugins/sfse-stillfront_custom.toml");
    make("mods/high/SFSE/Plugins/sfse-stillfront_custom.toml");
    make("mods/off/SFSE/Plugins/versionlib-1-7-23-0-1.bin");
    make("mods/off/SFSE/Plugins/only-here.bin");
    const check::GameView view(root_ / "game",
                               {{"overwrite", root_ / "overwrite", true},
                                {"high", root_ / "mods/high", false},
                                {"low", root_ / "mods/low", false}},
                               {{"off", root_ / "mods/off", false}});
    expect_seen(view, "data/sfse/plugins/sfse-stillfront.toml",
                R"(mods/high/SFSE/Plugins/sfse-stillfront.toml (mod "high"))");
    expect_seen(view, "Data/SFSE/Plugins/sfse-stillfront.dll",
                R"(mods/low/SFSE/Plugins/Sfse-Stillfront.DLL (mod "low"))");
    expect_seen(view, "Data/SFSE/Plugins/sfse-stillfront_custom.toml",
                "overwrite/SFSE/Plugins/sfse-stillfront_custom.toml (the overwrite folder of Mod "
                "Organizer 2)");
    // The game's own files; a disabled mod's are not seen, and only Data is a mod's.
    expect_seen(view, "Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin",
                "game/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin");
    expect_seen(view, "data/sfse/plugins/only-here.bin", "game/Data/SFSE/Plugins/only-here.bin");
    expect_seen(view, "starfield.exe", "game/Starfield.exe");
    expect_seen(view, "SFSE/Plugins/sfse-stillfront.toml",
                "game/SFSE/Plugins/sfse-stillfront.toml");
    // The mod that would give a missing file, once enabled.
    const auto disabled = view.in_disabled("Data/SFSE/Plugins/only-here.bin");
    ASSERT_TRUE(disabled);
    EXPECT_EQ(disabled->mod->name, "off");
    EXPECT_FALSE(view.in_disabled("Data/SFSE/Plugins/sfse-stillfront.dll"));
}

TEST_F(SeeingTheGame, WithoutModsIsTheGamesFolderInAnyLetterCase) {
    make("game/Data/SFSE/Plugins/SFSE-Stillfront.dll");
    const check::GameView view(root_ / "game");
    EXPECT_FALSE(view.has_mods());
    expect_seen(view, "Data/SFSE/Plugins/sfse-stillfront.dll",
                "game/Data/SFSE/Plugins/SFSE-Stillfront.dll");
    // Not there: the path the game would ask for, in the case found so far.
    expect_seen(view, "data/sfse/plugins/none.bin", "game/Data/SFSE/Plugins/none.bin");
}

// A folder as the game sees it merged: every enabled layer's entries, the
// highest first, each with its layer; a name that a higher layer has in any
// letter case is hidden; a disabled mod's are not there at all.
TEST_F(SeeingTheGame, ListsAFolderOfEveryLayerEachWithItsLayer) {
    make("game/Data/SFSE/Plugins/sfse-stillfront.dll");
    make("game/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin");
    make("mods/high/SFSE/Plugins/SFSE-Stillfront.DLL");
    make("mods/high/SFSE/Plugins/high-only.toml");
    make("mods/low/sfse/plugins/sfse-stillfront (1).dll");
    make("mods/low/sfse/plugins/high-only.TOML");
    make("mods/none/textures/sky.dds");
    make("mods/off/SFSE/Plugins/off.dll");
    const check::GameView view(root_ / "game",
                               {{"overwrite", root_ / "overwrite", true},
                                {"high", root_ / "mods/high", false},
                                {"none", root_ / "mods/none", false},
                                {"low", root_ / "mods/low", false}},
                               {{"off", root_ / "mods/off", false}});
    const auto listed = [&](const std::vector<check::SeenEntry>& entries) {
        std::vector<std::string> lines;
        for (const check::SeenEntry& entry : entries) {
            lines.push_back(entry.file.path.lexically_relative(root_).generic_string() +
                            check::Origin(entry.file) + (entry.hidden ? " hidden" : ""));
        }
        return lines;
    };
    EXPECT_EQ(listed(view.list("data/SFSE/plugins")),
              (std::vector<std::string>{
                  R"(mods/high/SFSE/Plugins/SFSE-Stillfront.DLL (mod "high"))",
                  R"(mods/high/SFSE/Plugins/high-only.toml (mod "high"))",
                  R"(mods/low/sfse/plugins/high-only.TOML (mod "low") hidden)",
                  R"(mods/low/sfse/plugins/sfse-stillfront (1).dll (mod "low"))",
                  "game/Data/SFSE/Plugins/sfse-stillfront.dll hidden",
                  "game/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin",
              }));
    EXPECT_EQ(listed(view.seen("Data/SFSE/Plugins")),
              (std::vector<std::string>{
                  R"(mods/high/SFSE/Plugins/SFSE-Stillfront.DLL (mod "high"))",
                  R"(mods/high/SFSE/Plugins/high-only.toml (mod "high"))",
                  R"(mods/low/sfse/plugins/sfse-stillfront (1).dll (mod "low"))",
                  "game/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin",
              }));
    // Only Data is a mod's: the game's folder itself is the game's alone.
    EXPECT_EQ(listed(view.list("")).size(), 1u);
    EXPECT_EQ(listed(check::GameView(root_ / "game").list("Data/SFSE/Plugins")),
              (std::vector<std::string>{"game/Data/SFSE/Plugins/sfse-stillfront.dll",
                                        "game/Data/SFSE/Plugins/versionlib-1-7-23-0-1.bin"}));
}

// The game's way of finding a name over listings made once: the exact name,
// else the first in other letter case; the rest as given from the first
// segment not there, and whether anything is at the path.
TEST_F(SeeingTheGame, FindsANameOverListingsAsTheGameDoes) {
    make("game/Data/SFSE/Plugins/sfse-stillfront.dll");
    make("game/Data/SFSE/Plugins/SFSE-Stillfront.DLL");
    make("game/Data/SFSE/Plugins/Other.TOML");
    make("game/Starfield.exe");
    check::FolderListings listings;
    const auto expect_found = [&](const fs::path& relative, std::string_view path, bool there,
                                  std::source_location where = std::source_location::current()) {
        const Row row(where, "relative ", relative.generic_string());
        const check::FolderListings::found found =
            listings.find_ignoring_case(root_ / "game", relative);
        EXPECT_EQ(found.path.lexically_relative(root_).generic_string(), path);
        EXPECT_EQ(found.there, there);
    };
    expect_found("data/sfse/plugins/sfse-stillfront.dll",
                 "game/Data/SFSE/Plugins/sfse-stillfront.dll", true);
    expect_found("DATA/SFSE/PLUGINS/SFSE-STILLFRONT.DLL",
                 "game/Data/SFSE/Plugins/SFSE-Stillfront.DLL", true);
    expect_found("Data/SFSE/Plugins/SFSE-Stillfront.DLL",
                 "game/Data/SFSE/Plugins/SFSE-Stillfront.DLL", true);
    expect_found("data/sfse/plugins/other.toml", "game/Data/SFSE/Plugins/Other.TOML", true);
    expect_found("data/sfse/plugins/none.bin", "game/Data/SFSE/Plugins/none.bin", false);
    expect_found("data/gone/sfse/x.dll", "game/Data/gone/sfse/x.dll", false);
    expect_found("starfield.exe/x", "game/Starfield.exe/x", false);
    expect_found("", "game", true);
    EXPECT_FALSE(listings.find_ignoring_case(root_ / "no game", "").there);
    // What `check::FindIgnoringCase` finds, afresh.
    EXPECT_EQ(check::FindIgnoringCase(root_ / "game", "DATA/SFSE/PLUGINS/SFSE-STILLFRONT.DLL"),
              root_ / "game/Data/SFSE/Plugins/SFSE-Stillfront.DLL");
}

} // namespace

namespace {

// Mod Organizer 2's instance found from where the tool starts, and read.
TEST_F(SeeingTheGame, FindsTheInstanceFromItsFoldersOrFromTheGameItNames) {
    const std::string ini = "[General]\ngamePath=@ByteArray(" + (root_ / "game").string() + ")\n";
    fs::create_directories(root_ / "portable/mods/stillfront/SFSE/Plugins");
    std::ofstream(root_ / "portable/modorganizer.ini") << ini;
    fs::create_directories(root_ / "global/profiles/Default");
    std::ofstream(root_ / "global/ModOrganizer.ini") << ini;
    std::ofstream(root_ / "global/profiles/Default/modlist.txt") << "+stillfront\n";
    fs::create_directories(root_ / "elsewhere");
    const std::vector<fs::path> globals{root_ / "unrelated", root_ / "global"};
    using check::FindModOrganizerInstance;
    EXPECT_EQ(FindModOrganizerInstance(root_ / "portable/mods/stillfront/SFSE/Plugins", {}),
              root_ / "portable");
    EXPECT_EQ(FindModOrganizerInstance(root_ / "portable", globals), root_ / "portable");
    EXPECT_EQ(FindModOrganizerInstance(root_ / "game", globals), root_ / "global");
    EXPECT_EQ(FindModOrganizerInstance(root_ / "game", {}), std::nullopt);
    EXPECT_EQ(FindModOrganizerInstance(root_ / "elsewhere", globals), std::nullopt);
}

// A global instance that names its game by another path to the same folder
// (here a link; on Windows an 8.3 short name or \\?\) is that game's, as
// the system sees it; a link's sibling is not.
TEST_F(SeeingTheGame, FindsTheGlobalInstanceOfTheGameByAnotherPathToIt) {
    std::error_code error;
    fs::create_directory_symlink(root_ / "game", root_ / "link", error);
    if (error) {
        GTEST_SKIP() << "cannot make a link to a folder here: " << error.message();
    }
    fs::create_directories(root_ / "global/profiles/Default");
    std::ofstream(root_ / "global/ModOrganizer.ini")
        << "[General]\ngamePath=@ByteArray(" << (root_ / "link").string() << ")\n";
    std::ofstream(root_ / "global/profiles/Default/modlist.txt") << "+stillfront\n";
    fs::create_directories(root_ / "other");
    const std::vector<fs::path> globals{root_ / "global"};
    EXPECT_EQ(check::FindModOrganizerInstance(root_ / "game", globals), root_ / "global");
    EXPECT_EQ(check::FindModOrganizerInstance(root_ / "game/Data/SFSE/Plugins", globals),
              root_ / "global");
    EXPECT_EQ(check::FindModOrganizerInstance(root_ / "other", globals), std::nullopt);
}

TEST_F(SeeingTheGame, TheInstancesSettingsMoveItsFolders) {
    // The base directory moves the profiles and the overwrite folder; the
    // mods have a folder of their own below it.
    fs::create_directories(root_ / "mo2");
    std::ofstream(root_ / "mo2/ModOrganizer.ini")
        << "[General]\ngamePath=" << (root_ / "game").string()
        << "\n[Settings]\nbase_directory=" << (root_ / "data").string()
        << "\nmod_directory=%BASE_DIR%/my mods\n";
    fs::create_directories(root_ / "data/profiles/Default");
    std::ofstream(root_ / "data/profiles/Default/modlist.txt") << "+stillfront\n-old\n";
    const check::ModOrganizerInstance instance = check::ReadModOrganizerInstance(root_ / "mo2");
    ASSERT_TRUE(instance.errors.empty()) << instance.errors.front();
    ASSERT_EQ(instance.enabled.size(), 2u);
    EXPECT_EQ(instance.enabled[0].folder, root_ / "data/overwrite");
    EXPECT_EQ(instance.enabled[1].folder, root_ / "data/my mods/stillfront");
    ASSERT_EQ(instance.disabled.size(), 1u);
    EXPECT_EQ(instance.disabled[0].folder, root_ / "data/my mods/old");
    EXPECT_EQ(instance.game_folder, root_ / "game");
}

TEST_F(SeeingTheGame, AnInstanceThatCannotBeReadSaysWhyAndHasNoMods) {
    fs::create_directories(root_ / "mo2/profiles/Default");
    std::ofstream(root_ / "mo2/ModOrganizer.ini")
        << "[General]\ngamePath=C:/Games/Starfield\nselected_profile=@ByteArray(Gone)\n";
    const check::ModOrganizerInstance instance = check::ReadModOrganizerInstance(root_ / "mo2");
    EXPECT_EQ(instance.errors,
              (std::vector<std::string>{"no folder for the selected profile \"Gone\": " +
                                        (root_ / "mo2/profiles/Gone").string()}));
    EXPECT_TRUE(instance.enabled.empty());
    // Qt's escapes may spell a line break in the name; the error stays one line.
    std::ofstream(root_ / "mo2/ModOrganizer.ini")
        << "[General]\ngamePath=C:/Games/Starfield\nselected_profile=a\\x000ab\n";
    EXPECT_EQ(check::ReadModOrganizerInstance(root_ / "mo2").errors,
              (std::vector<std::string>{"no folder for the selected profile \"a\\nb\": " +
                                        (root_ / "mo2/profiles/a").string() + "\\nb"}));
}

// Global instances, in %LOCALAPPDATA%\ModOrganizer\<instance>: the one whose
// game or mods the start folder lies in, in any letter case, with its
// folders wherever its base_directory puts them; a broken one passed over.
TEST_F(SeeingTheGame, FindsTheGlobalInstanceThatHoldsTheStartFolder) {
    const fs::path global = root_ / "AppData/Local/ModOrganizer";
    const auto write = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    };
    // Broken: no gamePath; a ModOrganizer.ini that is a folder; no selected profile's folder.
    write(global / "Broken/ModOrganizer.ini", "[General]\r\ngameName=Starfield\r\n");
    fs::create_directories(global / "Folder/ModOrganizer.ini");
    write(global / "NoProfile/ModOrganizer.ini", "[General]\r\ngamePath=@ByteArray(" +
                                                     (root_ / "game").string() +
                                                     ")\r\nselected_profile=@ByteArray(Gone)\r\n");
    // Its name in other letter case, its folders on another drive.
    write(global / "Starfield/MODORGANIZER.INI",
          "[General]\r\ngameName=Starfield\r\ngamePath=@ByteArray(" + (root_ / "GAME").string() +
              ")\r\n[Settings]\r\nbase_directory=" + (root_ / "D/MO2 Starfield").string() + "\r\n");
    write(root_ / "D/MO2 Starfield/Profiles/Default/ModList.txt", "+stillfront\r\n-old\r\n");
    const std::vector<fs::path> instances{global / "Broken", global / "Folder",
                                          global / "NoProfile", global / "Starfield"};
    using check::FindModOrganizerInstance;
    EXPECT_EQ(FindModOrganizerInstance(root_ / "game/Data/SFSE/Plugins", instances),
              global / "Starfield");
    EXPECT_EQ(FindModOrganizerInstance(root_ / "d/mo2 starfield/MODS/stillfront/SFSE", instances),
              global / "Starfield");
    EXPECT_EQ(FindModOrganizerInstance(root_ / "D/MO2 Starfield/mods/old", instances),
              global / "Starfield");
    EXPECT_EQ(FindModOrganizerInstance(root_ / "D/MO2 Starfield/mods/other", instances),
              std::nullopt);
    EXPECT_EQ(FindModOrganizerInstance(root_ / "D/MO2 Starfield/mods/other", {}), std::nullopt);

    EXPECT_EQ(
        check::ReadModOrganizerInstance(global / "Broken").errors,
        std::vector<std::string>{(global / "Broken/ModOrganizer.ini").string() +
                                 ": no gamePath in [General]: not an instance's ModOrganizer.ini"});
}

TEST_F(SeeingTheGame, AModWhoseNameEndsInSeparatorIsAModASeparatorIsNone) {
    fs::create_directories(root_ / "mo2/profiles/Default");
    std::ofstream(root_ / "mo2/ModOrganizer.ini")
        << "[General]\ngamePath=" << (root_ / "game").string() << "\n";
    std::ofstream(root_ / "mo2/profiles/Default/modlist.txt")
        << "# This file was automatically generated by Mod Organizer.\r\n+UI_separator\r\n+Menu "
           "Separator\r\n"
           "+Fonts_Separator\r\n-Old_separator\r\n";
    make("mo2/mods/Menu Separator/SFSE/Plugins/sfse-stillfront.dll");
    const check::ModOrganizerInstance instance = check::ReadModOrganizerInstance(root_ / "mo2");
    ASSERT_TRUE(instance.errors.empty()) << instance.errors.front();
    std::vector<std::string> enabled;
    for (const check::ModLayer& mod : instance.enabled) {
        enabled.push_back(mod.name);
    }
    EXPECT_EQ(enabled, (std::vector<std::string>{"overwrite", "Menu Separator"}));
    EXPECT_TRUE(instance.disabled.empty());
    EXPECT_TRUE(instance.notes.empty()) << instance.notes.front();
    expect_seen(
        check::ViewThrough(instance), "Data/SFSE/Plugins/sfse-stillfront.dll",
        R"(mo2/mods/Menu Separator/SFSE/Plugins/sfse-stillfront.dll (mod "Menu Separator"))");
}

// Vortex's staging folders in %APPDATA% and in each user's AppData of a Wine
// or Proton prefix, in the letter case Vortex or Wine wrote them; a mod holds
// a file below its own Data folder or at its top, as Vortex takes either.
TEST_F(SeeingTheGame, FindsAFileInVortexsStagingFolders) {
    make("AppData/Roaming/Vortex/starfield/mods/Address Library-1/SFSE/Plugins/versionlib.bin");
    make("pfx/drive_c/users/steamuser/AppData/Roaming/vortex/Starfield/Mods/stillfront-1/data/"
         "SFSE/Plugins/sfse-stillfront.dll");
    make("pfx/drive_c/users/deck/AppData/Roaming/readme.txt");
    fs::create_directories(root_ / "pfx/drive_c/users/Public");
    // A folder at the file's name is no file of the mod's.
    fs::create_directories(root_ / "AppData/Roaming/Vortex/starfield/mods/a/SFSE/Plugins/x.toml");
    const std::vector<fs::path> app_data{root_ / "AppData/Roaming"};
    const std::vector<fs::path> prefixes{root_ / "pfx"};
    const std::vector<fs::path> staging = check::VortexStagingFolders(app_data, prefixes);
    EXPECT_EQ(staging,
              (std::vector<fs::path>{
                  root_ / "AppData/Roaming/Vortex/starfield/mods",
                  root_ / "pfx/drive_c/users/steamuser/AppData/Roaming/vortex/Starfield/Mods"}));
    const auto staged = [&](const fs::path& relative) {
        const std::optional<check::StagedFile> file = check::FindInVortexStaging(staging, relative);
        return file ? file->path.lexically_relative(root_).generic_string() : std::string("none");
    };
    EXPECT_EQ(staged("Data/SFSE/Plugins/sfse-stillfront.dll"),
              "pfx/drive_c/users/steamuser/AppData/Roaming/vortex/Starfield/Mods/stillfront-1/data/"
              "SFSE/Plugins/sfse-stillfront.dll");
    EXPECT_EQ(
        staged("Data/SFSE/Plugins/versionlib.bin"),
        "AppData/Roaming/Vortex/starfield/mods/Address Library-1/SFSE/Plugins/versionlib.bin");
    EXPECT_EQ(staged("Data/SFSE/Plugins/x.toml"), "none");
    EXPECT_EQ(staged("Data/SFSE/Plugins/sfse-stillfront.toml"), "none");
    EXPECT_TRUE(check::VortexStagingFolders({}, std::vector<fs::path>{root_ / "none"}).empty());
}

// The instance that manages a game names that very game: one above it or
// a global one that names another game is not its manager.
TEST_F(SeeingTheGame, AnInstanceManagesTheGameItsSettingsName) {
    const auto instance = [this](const fs::path& folder, const fs::path& game) {
        fs::create_directories(root_ / folder / "profiles/Default");
        std::ofstream(root_ / folder / "ModOrganizer.ini")
            << "[General]\ngamePath=@ByteArray(" << game.string() << ")\n";
        std::ofstream(root_ / folder / "profiles/Default/modlist.txt") << "+stillfront\n";
    };
    make("game/Starfield.exe");
    make("other/Starfield.exe");
    instance("global", root_ / "game");
    const std::vector<fs::path> globals{root_ / "global"};
    const auto managed = check::ManagedGame(root_ / "game", globals, std::nullopt);
    ASSERT_TRUE(managed);
    EXPECT_EQ(managed->first, root_ / "global");
    EXPECT_EQ(managed->second.game_folder, root_ / "game");
    EXPECT_EQ(check::ManagedGame(root_ / "other", globals, std::nullopt), std::nullopt);
    // A portable instance above a game that names another one.
    instance("mo2", root_ / "other");
    make("mo2/game/Starfield.exe");
    EXPECT_EQ(check::ManagedGame(root_ / "mo2/game", {}, std::nullopt), std::nullopt);
    instance("mo2", root_ / "mo2/game");
    EXPECT_EQ(check::ManagedGame(root_ / "mo2/game", {}, std::nullopt).value().first,
              root_ / "mo2");
}

// Off Windows, an instance's Windows paths through the usual prefixes of the
// home (Wine's ~/.wine here), unless a prefix holds the instance.
TEST_F(SeeingTheGame, AnInstancesWindowsPathsMapThroughTheHomesPrefixes) {
    const fs::path wine = root_ / "home/.wine";
    fs::create_directories(wine / "dosdevices");
    fs::create_directories(wine / "drive_c/Games/Starfield");
    fs::create_directory_symlink("../drive_c", wine / "dosdevices/c:");
    fs::create_directories(root_ / "mo2/profiles/Default");
    std::ofstream(root_ / "mo2/ModOrganizer.ini")
        << "[General]\ngamePath=@ByteArray(C:\\\\Games\\\\Starfield)\n";
    std::ofstream(root_ / "mo2/profiles/Default/modlist.txt") << "+stillfront\n";
    const check::ModOrganizerInstance mapped =
        check::ReadInstance(root_ / "mo2", std::optional(root_ / "home"));
    EXPECT_TRUE(mapped.unmapped.empty());
    EXPECT_EQ(mapped.game_folder, wine / "drive_c/Games/Starfield");
    // No home known: no prefix to map through.
    EXPECT_FALSE(check::ReadInstance(root_ / "mo2", std::nullopt).unmapped.empty());
}

// Vortex's staging folders for a game without a manager's view; none for a
// game that a manager shows.
TEST_F(SeeingTheGame, VortexsFoldersAreLookedForWhereNoManagerShowsTheGame) {
    make("AppData/Roaming/Vortex/starfield/mods/a/SFSE/Plugins/versionlib.bin");
    make("home/.wine/drive_c/users/deck/AppData/Roaming/Vortex/starfield/mods/b/SFSE/x.dll");
    fs::create_directories(root_ / "home/.wine/dosdevices"); // what makes it a prefix
    const check::GameView alone(root_ / "game");
    EXPECT_EQ(check::VortexStagingOf(alone, root_ / "AppData/Roaming", root_ / "home"),
              (std::vector<fs::path>{
                  root_ / "AppData/Roaming/Vortex/starfield/mods",
                  root_ / "home/.wine/drive_c/users/deck/AppData/Roaming/Vortex/starfield/mods"}));
    EXPECT_EQ(check::VortexStagingOf(alone, std::nullopt, root_ / "home"),
              (std::vector<fs::path>{
                  root_ / "home/.wine/drive_c/users/deck/AppData/Roaming/Vortex/starfield/mods"}));
    EXPECT_TRUE(check::VortexStagingOf(alone, std::nullopt, std::nullopt).empty());
    const check::GameView managed(root_ / "game", {{"a", root_ / "mods/a", false}}, {});
    EXPECT_TRUE(check::VortexStagingOf(managed, root_ / "AppData/Roaming", root_ / "home").empty());
}

} // namespace
