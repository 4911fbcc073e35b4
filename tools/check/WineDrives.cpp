/*
 * Translates Windows paths into Linux ones by reading the symbolic links in a prefix's dosdevices
 * folder. MapThroughDrives does it for one prefix: it normalizes the spelling, resolves the link
 * of the drive or share, then looks up the remaining segments below that root. MapThroughPrefixes
 * repeats this over a list of prefixes, such as the one UsualPrefixes collects, while
 * PrefixHolding finds a single prefix from a folder inside it.
 */
#include "WineDrives.h"

#include "Documents.h"
#include "GameFiles.h"
#include "PathIdentity.h"
#include "SteamLibraries.h"

#include <algorithm>
#include <system_error>

namespace check {
namespace fs = std::filesystem;
namespace {

// The folder that `link` (a drive's entry in dosdevices) leads to: its
// target, a relative one from the dosdevices folder; nothing when it is no
// link there.
std::optional<fs::path> LinkTarget(const fs::path& link) {
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    if (error) {
        return std::nullopt;
    }
    // For pfx/dosdevices/c: with the target ../drive_c this gives pfx/drive_c. The normalizing
    // works on the path's text alone.
    return target.is_absolute() ? target.lexically_normal()
                                : (link.parent_path() / target).lexically_normal();
}

} // namespace

bool IsWindowsAbsolute(std::string_view text) {
    const std::string spelling = WindowsSpelling(text);
    // The size is tested before the characters are read. "C:" and "C:Mods" are refused: without
    // the separator they do not start at the drive's root.
    return spelling.starts_with(R"(\\)") ||
           (spelling.size() >= 3 && spelling[1] == ':' && spelling[2] == '\\');
}

std::optional<fs::path> PrefixHolding(const fs::path& folder) {
    for (fs::path at = folder;; at = at.parent_path()) {
        if (IsFolder(at / "dosdevices")) {
            return at;
        }
        // The root is its own parent, so without this test the climb would never end. It comes
        // after the folder test, so the topmost folder is looked at too.
        if (!at.has_relative_path()) {
            return std::nullopt;
        }
    }
}

std::optional<fs::path> MapThroughDrives(std::string_view windows_path, const fs::path& prefix) {
    if (!IsWindowsAbsolute(windows_path)) {
        return std::nullopt;
    }
    const std::string spelling = WindowsSpelling(windows_path);
    const fs::path dosdevices = prefix / "dosdevices";
    std::string_view rest = spelling;
    std::optional<fs::path> root;
    if (rest.starts_with(R"(\\)")) {
        // \\server\share: Wine's dosdevices/unc/server/share.
        rest.remove_prefix(2);
        const std::size_t server_end = rest.find('\\');
        if (server_end == std::string_view::npos) {
            return std::nullopt;
        }
        // For \\srv\share\a, `rest` is now srv\share\a, server_end is 3 and share_end is 9, which
        // leaves \a for the loop below. With nothing after the share, the minimum turns npos into
        // the size and `rest` ends up empty.
        const std::size_t share_end = std::min(rest.find('\\', server_end + 1), rest.size());
        const fs::path share = fs::path("unc") / fs::u8path(rest.substr(0, server_end)) /
                               fs::u8path(rest.substr(server_end + 1, share_end - server_end - 1));
        root = LinkTarget(FindIgnoringCase(dosdevices, share));
        rest.remove_prefix(share_end);
    } else {
        // Wine names the links in lower case; a player may not have.
        root = LinkTarget(FindIgnoringCase(dosdevices, fs::u8path(rest.substr(0, 2))));
        rest.remove_prefix(2);
    }
    if (!root) {
        return std::nullopt;
    }
    fs::path relative;
    // At each turn `rest` starts with a separator or is empty; IsWindowsAbsolute ensures it for a
    // drive, the cut at share_end for a share. \Mods\MO2 yields Mods, then MO2. For "C:\" the one
    // segment is empty, `relative` stays empty and the root itself is returned.
    while (!rest.empty()) {
        rest.remove_prefix(1); // the separator
        const std::size_t end = std::min(rest.find('\\'), rest.size());
        relative /= fs::u8path(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    return relative.empty() ? *root : FindIgnoringCase(*root, relative);
}

std::optional<fs::path> MapThroughPrefixes(std::string_view windows_path,
                                           std::span<const fs::path> prefixes) {
    std::optional<fs::path> first;
    for (const fs::path& prefix : prefixes) {
        std::optional<fs::path> mapped = MapThroughDrives(windows_path, prefix);
        if (mapped && Present(*mapped)) {
            return mapped;
        }
        // A prefix without a link for the drive leaves `first` empty, so a later one can still
        // fill it.
        if (!first) {
            first = std::move(mapped);
        }
    }
    return first;
}

std::vector<fs::path> UsualPrefixes(const fs::path& home) {
    std::vector<fs::path> prefixes;
    const auto add = [&](const fs::path& prefix) {
        if (IsFolder(prefix / "dosdevices") &&
            std::none_of(prefixes.begin(), prefixes.end(),
                         [&](const fs::path& known) { return SameFolder(known, prefix); })) {
            prefixes.push_back(prefix);
        }
    };
    // The order of the calls is the order of the result, which MapThroughPrefixes takes as
    // preference. A game's prefix can turn up again in the compatdata listing below; `add` then
    // keeps its earlier place, and drops app folders that have no pfx/dosdevices.
    add(home / ".wine");
    const SteamSearch steam = FindSteamGames(home);
    for (const FoundGame& game : steam.games) {
        for (const fs::path& prefix : game.prefixes) {
            add(prefix);
        }
    }
    for (const fs::path& library : steam.libraries) {
        for (const FolderEntry& app :
             ListFolder(FindIgnoringCase(library, fs::path("steamapps") / "compatdata"))) {
            add(FindIgnoringCase(library, fs::path("steamapps") / "compatdata" /
                                              fs::u8path(app.name) / "pfx"));
        }
    }
    return prefixes;
}

} // namespace check
