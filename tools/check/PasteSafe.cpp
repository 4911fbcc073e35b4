#include "PasteSafe.h"

#include "SFSE/AsciiCase.h"
#include "SFSE/Escape.h"

#include <algorithm>
#include <array>

namespace check {
namespace {

bool IsSeparator(char c) noexcept {
    return c == '/' || c == '\\';
}

// Where a path's segment ends: the end of the text or of a line, a
// separator, what follows a path in a line, or a sentence's full stop (one
// that goes on is part of a name: bob.tables).
bool EndsASegment(std::string_view text, std::size_t at) noexcept {
    if (at == text.size() || IsSeparator(text[at]) ||
        std::string_view(" \t\n\"'),;:]").find(text[at]) != std::string_view::npos) {
        return true;
    }
    return text[at] == '.' &&
           (at + 1 == text.size() || text[at + 1] == ' ' || text[at + 1] == '\n');
}

// Folder names that the systems, Steam, Proton, Wine and the game give
// themselves, never a player's: a login of one of these names (root, home,
// games, steam) leaves them as they are (/root, ~/.steam/root, /home,
// Steam), where hiding them would garble the path and hide no one. Letter
// case is ignored, as it is for the names.
constexpr auto kSystemFolders = std::to_array<std::string_view>(
    {// The Linux root's, and the folders below it that the system names.
     "bin", "boot", "dev", "etc", "games", "home", "lib", "lib64", "local", "media", "mnt", "opt",
     "proc", "root", "run", "sbin", "share", "snap", "srv", "sys", "tmp", "usr", "var",
     // Steam's, Proton's and Wine's.
     "Steam", "steamapps", "common", "compatdata", "pfx", "drive_c", "dosdevices", "steamuser",
     "app", "data",
     // Windows' own and a profile's.
     "Users", "Public", "Default", "Windows", "ProgramData", "AppData", "Roaming", "Documents",
     "Desktop", "Downloads", "XboxGames",
     // The game's.
     "Content", "Starfield", "SFSE", "Plugins", "Logs"});

bool IsSystemFolder(std::string_view segment) noexcept {
    return std::any_of(kSystemFolders.begin(), kSystemFolders.end(), [&](std::string_view name) {
        return SFSE::equal_ignoring_ascii_case(segment, name);
    });
}

std::string HideNames(std::string_view text, const std::vector<std::string>& names) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        bool hidden = false;
        if (at > 0 && IsSeparator(text[at - 1])) {
            for (const std::string& name : names) {
                if (!name.empty() && !IsSystemFolder(name) && text.size() - at >= name.size() &&
                    SFSE::equal_ignoring_ascii_case(text.substr(at, name.size()), name) &&
                    EndsASegment(text, at + name.size())) {
                    // What a shell or cmd reads back as the login, so
                    // that a fix line typed as shown works.
                    out += text[at - 1] == '\\' ? "%USERNAME%" : "$USER";
                    at += name.size();
                    hidden = true;
                    break;
                }
            }
        }
        if (!hidden) {
            out += text[at++];
        }
    }
    return out;
}

} // namespace

std::string PasteSafe(std::string_view text, const Account& account, bool full_paths) {
    std::string safe;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        safe += SFSE::escape_control(text.substr(start, end - start));
        if (end < text.size()) {
            safe += '\n';
        }
        start = end + 1;
    }
    if (full_paths) {
        return safe;
    }
    std::vector<const Account::Home*> homes;
    for (const Account::Home& home : account.homes) {
        homes.push_back(&home);
    }
    std::stable_sort(homes.begin(), homes.end(),
                     [](const Account::Home* a, const Account::Home* b) {
                         return a->path.size() > b->path.size();
                     });
    for (const Account::Home* home : homes) {
        safe = HideHome(safe, home->path, home->style, home->shown);
    }
    return HideNames(safe, account.names);
}

} // namespace check
