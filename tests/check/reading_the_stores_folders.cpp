// Steam's folder on Windows from the registry's value, in each form it
// takes, and the stores' folders from the registry and the drives.

#include "Row.h"
#include "StoreFolders.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace {

void expect_steam(std::string_view value, std::optional<std::string> expected,
                  std::source_location where = std::source_location::current()) {
    const Row row(where, "value '", value, "'");
    EXPECT_EQ(check::SteamFolderFromRegistry(value), expected);
}

TEST(ReadingSteamsFolderFromTheRegistry, GivesTheFolderInWindowsForm) {
    // HKCU's SteamPath as Steam writes it, and HKLM's InstallPath.
    expect_steam("c:/program files (x86)/steam", R"(C:\program files (x86)\steam)");
    expect_steam(R"(C:\Program Files (x86)\Steam)", R"(C:\Program Files (x86)\Steam)");
    // A separator at the end, doubled ones, spaces around, a drive's root.
    expect_steam("d:/games/steam/", R"(D:\games\steam)");
    expect_steam(R"(D:\Games\\Steam\\)", R"(D:\Games\Steam)");
    expect_steam("  e:/Steam \r\n", R"(E:\Steam)");
    expect_steam("f:/", R"(F:\)");
    expect_steam("d:/steam /", R"(D:\steam)");
    // Nothing Steam could run from.
    expect_steam("", std::nullopt);
    expect_steam("   ", std::nullopt);
    expect_steam("steam", std::nullopt);
    expect_steam("c:steam", std::nullopt);
    expect_steam(R"(\\server\share\Steam)", std::nullopt);
    expect_steam("1:/Steam", std::nullopt);
}

using check::DriveKind;

// Drives given as "LETTER KIND" pairs (every other letter has none).
check::Drives drives_of(const std::vector<std::pair<char, DriveKind>>& given) {
    check::Drives drives{};
    for (const auto& [letter, kind] : given) {
        drives[static_cast<std::size_t>(letter - 'A')] = kind;
    }
    return drives;
}

void expect_stores(const std::optional<std::string>& steam_path,
                   const std::optional<std::string>& install_path,
                   const std::vector<std::pair<char, DriveKind>>& drives,
                   const std::optional<std::string>& steam,
                   const std::vector<std::string>& xbox_games,
                   std::source_location where = std::source_location::current()) {
    const Row row(where);
    const check::StoreFolderNames names =
        check::StoreFoldersFrom(steam_path, install_path, drives_of(drives));
    EXPECT_EQ(names.steam, steam);
    EXPECT_EQ(names.xbox_games, xbox_games);
}

TEST(SearchingTheStoresFolders, SteamFromHKCUThenHKLMAndTheXboxAppsFolderOnEachFixedDrive) {
    const std::string hkcu = "c:/program files (x86)/steam";
    const std::string hklm = R"(D:\Steam)";
    // SteamPath first; InstallPath where SteamPath is missing, empty or names no folder.
    expect_stores(hkcu, hklm, {}, R"(C:\program files (x86)\steam)", {});
    expect_stores(std::nullopt, hklm, {}, R"(D:\Steam)", {});
    expect_stores("", hklm, {}, R"(D:\Steam)", {});
    expect_stores("steam", hklm, {}, R"(D:\Steam)", {});
    expect_stores(std::nullopt, std::nullopt, {}, std::nullopt, {});
    expect_stores(std::nullopt, "relative", {}, std::nullopt, {});
    // Every letter A to Z, Z: (Wine's Linux root) and A: included, fixed drives alone.
    expect_stores(std::nullopt, std::nullopt,
                  {{'A', DriveKind::fixed},
                   {'C', DriveKind::fixed},
                   {'D', DriveKind::removable},
                   {'E', DriveKind::network},
                   {'F', DriveKind::cd},
                   {'G', DriveKind::ram},
                   {'H', DriveKind::unknown},
                   {'Y', DriveKind::fixed},
                   {'Z', DriveKind::fixed}},
                  std::nullopt,
                  {R"(A:\XboxGames)", R"(C:\XboxGames)", R"(Y:\XboxGames)", R"(Z:\XboxGames)"});
    expect_stores(hkcu, std::nullopt, {{'Z', DriveKind::fixed}}, R"(C:\program files (x86)\steam)",
                  {R"(Z:\XboxGames)"});
}

// A .GamingRoot naming one folder "Games": "RGBX", a count of 1, the name in UTF-16 LE.
std::vector<std::byte> gaming_root_naming_games() {
    std::vector<std::byte> bytes;
    for (const char c : std::string_view("RGBX\1\0\0\0G\0a\0m\0e\0s\0\0\0", 20)) {
        bytes.push_back(static_cast<std::byte>(c));
    }
    return bytes;
}

TEST(SearchingTheStoresFolders, TheXboxAppsFoldersOnADriveAsItsMarkerNamesThem) {
    check::GamingRoots markers{};
    markers['D' - 'A'] = gaming_root_naming_games();
    markers['E' - 'A'] = gaming_root_naming_games(); // a drive that is not fixed: not looked into
    markers['F' - 'A'] = {std::byte{'R'}};           // a marker that names nothing: the default
    const check::StoreFolderNames names =
        check::StoreFoldersFrom(std::nullopt, std::nullopt,
                                drives_of({{'C', DriveKind::fixed},
                                           {'D', DriveKind::fixed},
                                           {'E', DriveKind::removable},
                                           {'F', DriveKind::fixed}}),
                                markers);
    EXPECT_EQ(names.xbox_games,
              (std::vector<std::string>{R"(C:\XboxGames)", R"(D:\Games)", R"(F:\XboxGames)"}));
}

} // namespace
