/*
 * Works out the folders where Steam and Xbox games may be from registry values and per-drive data
 * handed in. Steam gets at most one folder, brought to one spelling; each fixed drive adds its
 * Xbox folders in letter order.
 */
#include "StoreFolders.h"

#include "GamingRoot.h"

#include <algorithm>

namespace check {

std::optional<std::string> SteamFolderFromRegistry(std::string_view value) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = value.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // A non-blank character exists here, so the search from the end finds one too.
    std::string folder(value.substr(first, value.find_last_not_of(blanks) - first + 1));
    std::replace(folder.begin(), folder.end(), '/', '\\');
    const bool on_drive =
        folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\' &&
        ((folder[0] >= 'a' && folder[0] <= 'z') || (folder[0] >= 'A' && folder[0] <= 'Z'));
    // Relative and network paths end here; what follows relies on a letter, a colon and a
    // backslash in front.
    if (!on_drive) {
        return std::nullopt;
    }
    if (folder[0] >= 'a') {
        folder[0] = static_cast<char>(folder[0] - 'a' + 'A');
    }
    // "d:/steam /": the blanks before a separator at the end go with it.
    while (folder.size() > 3 &&
           (folder.back() == '\\' || blanks.find(folder.back()) != std::string_view::npos)) {
        folder.pop_back();
    }
    // Doubled separators inside, as a hand-edited value may have.
    const auto doubled = std::unique(folder.begin() + 2, folder.end(),
                                     [](char a, char b) { return a == '\\' && b == '\\'; });
    // With the trimming above, "d:/steam//x /" comes out as "D:\steam\x", while a bare "d:/" keeps
    // its separator as "D:\".
    folder.erase(doubled, folder.end());
    return folder;
}

std::string XboxGamesFolder(char letter) {
    return std::string(1, letter) + ":\\XboxGames";
}

StoreFolderNames StoreFoldersFrom(const std::optional<std::string>& steam_path,
                                  const std::optional<std::string>& install_path,
                                  const Drives& drives, const GamingRoots& gaming_roots) {
    StoreFolderNames names;
    names.steam = steam_path ? SteamFolderFromRegistry(*steam_path) : std::nullopt;
    // The second value is tried also when the first is present but rejected.
    if (!names.steam && install_path) {
        names.steam = SteamFolderFromRegistry(*install_path);
    }
    // Index 0 is drive A, in both arrays.
    for (std::size_t letter = 0; letter < drives.size(); ++letter) {
        if (drives[letter] != DriveKind::fixed) {
            continue;
        }
        const char drive = static_cast<char>('A' + letter);
        std::vector<std::string> folders = GamingRootFolders(drive, gaming_roots[letter]);
        // The default folder stands in only when the drive's gaming root yields none.
        if (folders.empty()) {
            folders.push_back(XboxGamesFolder(drive));
        }
        names.xbox_games.insert(names.xbox_games.end(), folders.begin(), folders.end());
    }
    return names;
}

} // namespace check
