// A Windows path that a program under Wine or Proton wrote, as the Linux path
// it names through the prefix's drive links (pfx/dosdevices), made here as
// Wine makes them: symbolic links, relative or absolute.

#include "Row.h"
#include "ScratchFolder.h"
#include "WineDrives.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A prefix with drive_c, a second drive and a network share, removed after the test.
class MappingWineDrives : public testing::Test {
protected:
    void SetUp() override {
        pfx_ = root_ / "compatdata/1716740/pfx";
        ASSERT_TRUE(fs::create_directories(pfx_ / "dosdevices/unc/nas"));
        fs::create_directories(pfx_ / "drive_c/Modding/MO2");
        fs::create_directories(root_ / "card/SteamLibrary");
        fs::create_directories(root_ / "share/mods");
        fs::create_directory_symlink("../drive_c", pfx_ / "dosdevices/c:");
        fs::create_directory_symlink("/", pfx_ / "dosdevices/z:");
        // A drive the player added, its link named in upper case.
        fs::create_directory_symlink(root_ / "card", pfx_ / "dosdevices/D:");
        fs::create_directory_symlink(root_ / "share", pfx_ / "dosdevices/unc/nas/games");
    }

    void expect_mapped(std::string_view windows, std::optional<fs::path> expected,
                       std::source_location where = std::source_location::current()) const {
        const Row row(where, "path ", windows);
        EXPECT_EQ(check::MapThroughDrives(windows, pfx_), expected);
    }

    test_support::ScratchFolder scratch_{"wine"};
    fs::path root_{scratch_.path()};
    fs::path pfx_;
};

TEST_F(MappingWineDrives, MapsEachDriveThroughItsLink) {
    const fs::path mo2 = pfx_ / "drive_c/Modding/MO2";
    // A relative link, the drive letter in either case, each segment in the
    // letter case on disk as Wine finds it.
    expect_mapped(R"(C:\Modding\MO2)", mo2);
    expect_mapped(R"(c:\modding\mo2\)", mo2);
    expect_mapped("C:/Modding/MO2", mo2);
    expect_mapped(R"(\\?\C:\Modding\.\MO2)", mo2);
    expect_mapped(R"(C:\Modding\MO2\mods\new)", mo2 / "mods/new");
    // z: is the Linux root; an absolute link leads where it says.
    expect_mapped(R"(Z:\)", fs::path("/"));
    expect_mapped(R"(Z:\run\media\deck\card)", fs::path("/run/media/deck/card"));
    expect_mapped(R"(d:\SteamLibrary)", root_ / "card/SteamLibrary");
    expect_mapped(R"(\\nas\games\mods)", root_ / "share/mods");
    expect_mapped(R"(\\?\UNC\nas\games)", root_ / "share");
}

TEST_F(MappingWineDrives, NamesNothingForWhatNoLinkLeadsTo) {
    expect_mapped(R"(E:\Games)", std::nullopt);
    expect_mapped(R"(\\nas\music\x)", std::nullopt);
    expect_mapped(R"(\\nas)", std::nullopt);
    expect_mapped(R"(Modding\MO2)", std::nullopt);
    expect_mapped("C:Modding", std::nullopt);
    expect_mapped("/home/deck/MO2", std::nullopt);
    // A prefix without drive links maps nothing.
    EXPECT_EQ(check::MapThroughDrives(R"(C:\Modding)", root_), std::nullopt);
}

TEST_F(MappingWineDrives, FindsThePrefixThatHoldsAFolder) {
    EXPECT_EQ(check::PrefixHolding(pfx_ / "drive_c/Modding/MO2"), pfx_);
    EXPECT_EQ(check::PrefixHolding(pfx_), pfx_);
    EXPECT_EQ(check::PrefixHolding(root_ / "card/SteamLibrary"), std::nullopt);
}

TEST_F(MappingWineDrives, TakesThePrefixWhereThePathIsThere) {
    const fs::path other = root_ / "other-pfx";
    fs::create_directories(other / "dosdevices");
    fs::create_directories(other / "drive_c/Games/Starfield");
    fs::create_directory_symlink("../drive_c", other / "dosdevices/c:");
    const std::vector<fs::path> both{pfx_, other};
    EXPECT_EQ(check::MapThroughPrefixes(R"(C:\Games\Starfield)", both),
              other / "drive_c/Games/Starfield");
    // Where it is in none, the first prefix's mapping names where it would be.
    EXPECT_EQ(check::MapThroughPrefixes(R"(C:\Gone)", both), pfx_ / "drive_c/Gone");
    EXPECT_EQ(check::MapThroughPrefixes(R"(E:\Gone)", both), std::nullopt);
    EXPECT_EQ(check::MapThroughPrefixes(R"(C:\Gone)", {}), std::nullopt);
    EXPECT_TRUE(check::IsWindowsAbsolute(R"(\\?\UNC\nas\games)"));
    EXPECT_FALSE(check::IsWindowsAbsolute("/run/media/deck"));
}

} // namespace
