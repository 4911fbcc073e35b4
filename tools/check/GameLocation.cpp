/*
 * Searches upward from a start folder for the game or a mod folder, and replaces the home folder
 * in report text. FindGame builds the list of folders once and puts the caller's two questions to
 * it in turn. HideHome copies the text from left to right, swapping the home only where the
 * characters on both sides show a whole path prefix.
 */
#include "GameLocation.h"

#include "SFSE/AsciiCase.h"

#include <algorithm>
#include <string>

namespace check {
namespace fs = std::filesystem;
namespace {

// `path` without a trailing separator ("/a/b/" is "/a/b"; a root stays).
fs::path WithoutTrailingSeparator(const fs::path& path) {
    return path.has_relative_path() && path.filename().empty() ? path.parent_path() : path;
}

// Every folder from `start` up to the root, `start` first.
std::vector<fs::path> FoldersUp(const fs::path& start) {
    // The trailing separator goes first, since the parent of "/a/b/" is "/a/b" and the same folder
    // would be listed twice. The loop stops at a root, which is its own parent, or at the empty
    // parent of a relative path.
    std::vector<fs::path> folders{WithoutTrailingSeparator(start)};
    for (fs::path parent = folders.back().parent_path();
         !parent.empty() && parent != folders.back(); parent = folders.back().parent_path()) {
        folders.push_back(parent);
    }
    return folders;
}

bool IsSeparator(char c, PathStyle style) noexcept {
    return c == '/' || (style == PathStyle::windows && c == '\\');
}

// Whether `text` at `at` begins with `home` as the style compares paths.
bool HomeAt(std::string_view text, std::size_t at, std::string_view home,
            PathStyle style) noexcept {
    // `at` must not exceed the text's size, or this unsigned subtraction wraps round.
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

// Closing quotes, brackets and punctuation end a path as a separator does, so a home quoted in a
// sentence is still hidden.
bool EndsASegment(char after, PathStyle style) noexcept {
    return IsSeparator(after, style) ||
           std::string_view(" \t\r\n\"'),;:]").find(after) != std::string_view::npos;
}

// `home` without trailing separators, or "" when it is empty or a root.
std::string_view HomeToHide(std::string_view home, PathStyle style) noexcept {
    while (!home.empty() && IsSeparator(home.back(), style)) {
        home.remove_suffix(1);
    }
    // The loop above has already cut "C:\" to "C:", so a drive root is recognised by its two
    // characters. "/" has become empty by itself.
    const bool drive_root = style == PathStyle::windows && home.size() == 2 && home[1] == ':';
    return drive_root ? std::string_view{} : home;
}

} // namespace

GameSearch FindGame(const fs::path& start, const FolderQuestion& holds_game,
                    const FolderQuestion& holds_sfse_plugins) {
    const std::vector<fs::path> folders = FoldersUp(start);
    // The whole way up is asked about the game before any folder is asked about plugins, so a game
    // further up wins over a nearer mod folder.
    for (const fs::path& folder : folders) {
        if (holds_game(folder)) {
            return {GameSearch::Found::game, folder};
        }
    }
    for (const fs::path& folder : folders) {
        if (!SFSE::equal_ignoring_ascii_case(folder.filename().u8string(), u8"Data") &&
            holds_sfse_plugins(folder)) {
            return {GameSearch::Found::mod_folder, folder};
        }
    }
    return {};
}

std::string HideHome(std::string_view text, std::string_view home, PathStyle style) {
    return HideHome(text, home, style, style == PathStyle::windows ? "%USERPROFILE%" : "~");
}

std::string HideHome(std::string_view text, std::string_view home, PathStyle style,
                     std::string_view shown) {
    home = HomeToHide(home, style);
    if (home.empty()) {
        return std::string(text);
    }
    std::string hidden;
    std::size_t at = 0;
    while (at < text.size()) {
        // Looks at the original text, not at the output, so an earlier replacement cannot affect
        // where a path starts.
        const bool starts = at == 0 || StartsAPath(text[at - 1]);
        const std::size_t end = at + home.size();
        // HomeAt must come first: only its success proves that `end` is within the text, so that
        // text[end] can be read.
        if (starts && HomeAt(text, at, home, style) &&
            (end == text.size() || EndsASegment(text[end], style))) {
            hidden += shown;
            // Continues at the separator after the home, which is copied as it stands:
            // C:\Users\bob\x becomes %USERPROFILE%\x.
            at = end;
        } else {
            hidden += text[at];
            ++at;
        }
    }
    return hidden;
}

} // namespace check
