#include "GameLocation.h"

#include "SFSE/AsciiCase.h"

#include <algorithm>
#include <string>

namespace check {
namespace fs = std::filesystem;
namespace {

bool SameName(const fs::path& segment, std::u8string_view name) {
    return SFSE::equal_ignoring_ascii_case<char8_t>(segment.u8string(), name);
}

// `path` without a trailing separator ("/a/b/" is "/a/b"; a root stays).
fs::path WithoutTrailingSeparator(const fs::path& path) {
    return path.has_relative_path() && path.filename().empty() ? path.parent_path() : path;
}

// Every folder from `start` up to the root, `start` first.
std::vector<fs::path> FoldersUp(const fs::path& start) {
    std::vector<fs::path> folders{WithoutTrailingSeparator(start)};
    for (fs::path parent = folders.back().parent_path(); !parent.empty() && parent != folders.back();
         parent = folders.back().parent_path()) {
        folders.push_back(parent);
    }
    return folders;
}

// `path`'s segments (its root included as the first, where it has one).
std::vector<fs::path> Segments(const fs::path& path) {
    return {path.begin(), path.end()};
}

fs::path Joined(const std::vector<fs::path>& segments, std::size_t count) {
    fs::path joined;
    for (std::size_t i = 0; i < count; ++i) {
        joined /= segments[i];
    }
    return joined;
}

constexpr std::string_view kProtonUser = "steamuser";

void AddDocuments(const fs::path& user_folder, std::vector<fs::path>& candidates) {
    candidates.push_back(user_folder / "Documents");
    candidates.push_back(user_folder / "My Documents");
}

bool IsSeparator(char c, PathStyle style) noexcept {
    return c == '/' || (style == PathStyle::windows && c == '\\');
}

// Whether `text` at `at` begins with `home` as the style compares paths.
bool HomeAt(std::string_view text, std::size_t at, std::string_view home, PathStyle style) noexcept {
    if (text.size() - at < home.size()) {
        return false;
    }
    for (std::size_t i = 0; i < home.size(); ++i) {
        const char a = text[at + i];
        const char b = home[i];
        const bool same = style == PathStyle::windows
                              ? (IsSeparator(a, style) && IsSeparator(b, style)) ||
                                    SFSE::ascii_lower(a) == SFSE::ascii_lower(b)
                              : a == b;
        if (!same) {
            return false;
        }
    }
    return true;
}

bool StartsAPath(char before) noexcept {
    return std::string_view(" \t\r\n\"'([=,").find(before) != std::string_view::npos;
}

bool EndsASegment(char after, PathStyle style) noexcept {
    return IsSeparator(after, style) || std::string_view(" \t\r\n\"'),;:]").find(after) != std::string_view::npos;
}

// `home` without trailing separators, or "" when it is empty or a root.
std::string_view HomeToHide(std::string_view home, PathStyle style) noexcept {
    while (!home.empty() && IsSeparator(home.back(), style)) {
        home.remove_suffix(1);
    }
    const bool drive_root = style == PathStyle::windows && home.size() == 2 && home[1] == ':';
    return drive_root ? std::string_view{} : home;
}

} // namespace

GameSearch FindGame(const fs::path& start, const FolderQuestion& holds_game, const FolderQuestion& holds_sfse_plugins) {
    const std::vector<fs::path> folders = FoldersUp(start);
    for (const fs::path& folder : folders) {
        if (holds_game(folder)) {
            return {GameSearch::Found::game, folder};
        }
    }
    for (const fs::path& folder : folders) {
        if (!SameName(folder.filename(), u8"Data") && holds_sfse_plugins(folder)) {
            return {GameSearch::Found::mod_folder, folder};
        }
    }
    return {};
}

std::vector<fs::path> ProtonDocuments(const fs::path& game_folder) {
    const std::vector<fs::path> segments = Segments(WithoutTrailingSeparator(game_folder));
    const std::size_t count = segments.size();
    if (count < 3 || !SameName(segments[count - 3], u8"steamapps") || !SameName(segments[count - 2], u8"common")) {
        return {};
    }
    return PrefixDocuments(Joined(segments, count - 2) / "compatdata" / "1716740" / "pfx");
}

std::vector<fs::path> PrefixDocuments(const fs::path& pfx) {
    std::vector<fs::path> candidates;
    AddDocuments(pfx / "drive_c" / "users" / kProtonUser, candidates);
    return candidates;
}

std::optional<fs::path> WinePrefix(const fs::path& game_folder) {
    const std::vector<fs::path> segments = Segments(game_folder);
    const auto drive_c = std::find_if(segments.begin(), segments.end(),
                                      [](const fs::path& segment) { return SameName(segment, u8"drive_c"); });
    if (drive_c == segments.end() || drive_c == segments.begin()) {
        return std::nullopt;
    }
    return Joined(segments, static_cast<std::size_t>(drive_c - segments.begin()));
}

std::vector<fs::path> WineDocuments(const fs::path& prefix, std::span<const std::string> user_names) {
    const fs::path users = prefix / "drive_c" / "users";
    std::vector<fs::path> candidates;
    const auto is = [](std::string_view name) {
        return [name](const std::string& user) { return SFSE::equal_ignoring_ascii_case(user, name); };
    };
    if (const auto proton = std::find_if(user_names.begin(), user_names.end(), is(kProtonUser));
        proton != user_names.end()) {
        AddDocuments(users / fs::u8path(*proton), candidates);
    }
    for (const std::string& user : user_names) {
        if (!is(kProtonUser)(user) && !is("Public")(user)) {
            AddDocuments(users / fs::u8path(user), candidates);
        }
    }
    return candidates;
}

std::string HideHome(std::string_view text, std::string_view home, PathStyle style) {
    return HideHome(text, home, style, style == PathStyle::windows ? "%USERPROFILE%" : "~");
}

std::string HideHome(std::string_view text, std::string_view home, PathStyle style, std::string_view shown) {
    home = HomeToHide(home, style);
    if (home.empty()) {
        return std::string(text);
    }
    std::string hidden;
    std::size_t at = 0;
    while (at < text.size()) {
        const bool starts = at == 0 || StartsAPath(text[at - 1]);
        const std::size_t end = at + home.size();
        if (starts && HomeAt(text, at, home, style) && (end == text.size() || EndsASegment(text[end], style))) {
            hidden += shown;
            at = end;
        } else {
            hidden += text[at];
            ++at;
        }
    }
    return hidden;
}

} // namespace check
