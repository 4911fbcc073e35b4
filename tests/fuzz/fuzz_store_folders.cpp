// The registry's values for Steam's folder, any bytes: HKCU's SteamPath in
// Steam's own spelling or HKLM's InstallPath, or anything a hand or another
// program left there. A folder made of one is on a drive, in backslashes,
// with no blank around it, no doubled separator and none at its end but a
// root's; it is made of the value's own bytes; it reads back as itself; and
// the value in Steam's spelling (lower case, forward slashes) gives the same
// folder but for letter case.

#include "FuzzCheck.h"
#include "SFSE/AsciiCase.h"
#include "StoreFolders.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> folder = check::SteamFolderFromRegistry(value);

    std::string steam_spelling = SFSE::ascii_folded(value);
    std::replace(steam_spelling.begin(), steam_spelling.end(), '\\', '/');
    const std::optional<std::string> from_steam = check::SteamFolderFromRegistry(steam_spelling);
    FUZZ_CHECK(folder.has_value() == from_steam.has_value());
    if (!folder) {
        return 0;
    }
    FUZZ_CHECK(SFSE::equal_ignoring_ascii_case(*folder, *from_steam));

    const std::string& f = *folder;
    FUZZ_CHECK(f.size() >= 3 && f[0] >= 'A' && f[0] <= 'Z' && f[1] == ':' && f[2] == '\\');
    FUZZ_CHECK(f.find('/') == std::string::npos);
    FUZZ_CHECK(f.find("\\\\") == std::string::npos);
    FUZZ_CHECK(f.size() == 3 || f.back() != '\\');
    constexpr std::string_view blanks = " \t\r\n";
    FUZZ_CHECK(blanks.find(f.back()) == std::string_view::npos);
    for (const char c : f) {
        FUZZ_CHECK(c == '\\' || value.find(c) != std::string_view::npos ||
                   value.find(SFSE::ascii_lower(c)) != std::string_view::npos);
    }
    FUZZ_CHECK(check::SteamFolderFromRegistry(f) == folder);
    FUZZ_CHECK(check::XboxGamesFolder(f[0]).starts_with(f.substr(0, 3)));
    return 0;
}
