// Steam's folder on Windows from the registry's value, in each form it takes.

#include "Row.h"
#include "StoreFolders.h"

#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <string>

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

} // namespace
