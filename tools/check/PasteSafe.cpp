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

// Whether the segment that ends just before `at` (at a separator) is one
// below which an account's folder is named: "Users", "home" or "media", or a
// drive's root (D:\<name>\Games, a folder a player named after themselves),
// but for Z:, which under Wine and Proton is the Linux root, whose top
// folders are the system's (Z:\root, Z:\home), not the player's.
bool AfterAccountsFolder(std::string_view text, std::size_t at) noexcept {
    std::size_t start = at;
    while (start > 0 && !IsSeparator(text[start - 1]) &&
           std::string_view(" \t\n\"'([=,").find(text[start - 1]) == std::string_view::npos) {
        --start;
    }
    const std::string_view segment = text.substr(start, at - start);
    if (segment.size() == 2 && segment[1] == ':' &&
        ((segment[0] >= 'A' && segment[0] < 'Z') || (segment[0] >= 'a' && segment[0] < 'z'))) {
        return true;
    }
    constexpr std::array<std::string_view, 3> parents{"users", "home", "media"};
    return std::any_of(parents.begin(), parents.end(), [&](std::string_view parent) {
        return SFSE::equal_ignoring_ascii_case(segment, parent);
    });
}

std::string HideNames(std::string_view text, const std::vector<std::string>& names) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        bool hidden = false;
        if (at > 0 && IsSeparator(text[at - 1]) && AfterAccountsFolder(text, at - 1)) {
            for (const std::string& name : names) {
                if (!name.empty() && text.size() - at >= name.size() &&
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
