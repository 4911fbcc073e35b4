/*
 * Turns a game folder, an optional given folder and a list of prefixes into one "My
 * Games/Starfield" path, or into the text that says why there is none. FindDocuments drives it: it
 * tries its sources in a fixed order and returns from the first that settles the matter, success
 * or failure. The path builders below it put candidates together from path text alone, in order of
 * preference, and FirstFolder then asks the disk which of them is there. Where two or more
 * prefixes compete, NewestPrefix compares the write times of their logs, found through the same
 * ExtenderLogs and PluginLog that the header offers.
 */
#include "Documents.h"

#include "GameFiles.h"
#include "LastStart.h"
#include "Plugin/Version.h"
#include "SFSE/AsciiCase.h"
#include "SteamLibraries.h"

#include <algorithm>
#include <system_error>

namespace check {
namespace fs = std::filesystem;
namespace {

// `path`'s segments (its root included as the first, where it has one; a
// trailing separator's empty one left out: "/a/b/" is "/", "a", "b").
std::vector<fs::path> Segments(const fs::path& path) {
    std::vector<fs::path> segments{path.begin(), path.end()};
    // Callers count segments from the end, so an empty last one would shift them:
    // "/lib/steamapps/common/Starfield/" would put "common" where "steamapps" is looked for.
    if (segments.size() > 1 && segments.back().empty()) {
        segments.pop_back();
    }
    return segments;
}

// Joins the first `count` segments, which must not be more than there are; a root kept as the
// first segment makes the result absolute again. Zero gives an empty path.
fs::path Joined(const std::vector<fs::path>& segments, std::size_t count) {
    fs::path joined;
    for (std::size_t i = 0; i < count; ++i) {
        joined /= segments[i];
    }
    return joined;
}

constexpr std::string_view kProtonUser = "steamuser";

// The order counts: FirstFolder takes the first that is there, so "My Documents" is used just
// where "Documents" is not a folder.
void AddDocuments(const fs::path& user_folder, std::vector<fs::path>& candidates) {
    candidates.push_back(user_folder / "Documents");
    candidates.push_back(user_folder / "My Documents");
}

// The first of `candidates` that is a folder.
std::optional<fs::path> FirstFolder(std::span<const fs::path> candidates) {
    // The path is returned as a copy, since callers pass candidates that are temporaries and gone
    // after the call.
    const auto found = std::find_if(candidates.begin(), candidates.end(), IsFolder);
    return found == candidates.end() ? std::nullopt : std::optional(*found);
}

// A prefix's last start as its logs tell it: the newest of the logs a start
// writes there, the script extender's and the plugin's (the plugin writes
// none when the extender refuses it), by their write times. None without a log.
struct LastStartIn {
    std::optional<fs::file_time_type> written{};
    // A view of a string literal, so it needs no owner; it is empty as long as `written` is.
    std::string_view whose{};
};

// Finds the Documents folder in the prefix, then keeps the newest write time among the logs below
// it. A prefix without a Documents folder gives an empty start, which NewestPrefix ranks below one
// with a log.
LastStartIn StartIn(const fs::path& prefix) {
    LastStartIn start;
    const auto documents = FirstFolder(PrefixDocuments(prefix));
    if (!documents) {
        return start;
    }
    const fs::path starfield = FindIgnoringCase(*documents, fs::path("My Games") / "Starfield");
    const auto consider = [&start](const fs::path& log, std::string_view whose) {
        const auto written = LogWritten(log);
        // A log whose time cannot be had is passed over. The comparison is strict, so at equal
        // times the log considered earlier stays: the extender's, as the plugin's comes last.
        if (written && (!start.written || *written > *start.written)) {
            start = {written, whose};
        }
    };
    for (const fs::path& log : ExtenderLogs(starfield)) {
        consider(log, "its script extender's log");
    }
    consider(PluginLog(starfield), "its plugin's log");
    return start;
}

// "its plugin's log of 2026-12-30 21:04:11", or that there is none.
std::string Told(const LastStartIn& start) {
    return start.written ? std::string(start.whose) + " of " + WrittenText(*start.written)
                         : "no log of a start";
}

// "A", "A and B", "A, B and C".
std::string Listed(std::span<const std::string> names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes before each name: for three names it is nothing, then ", ", then "
        // and ". No names give an empty text.
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

// Of the game's Proton prefixes, the one of the newest start (the first of
// them, where Steam keeps it, when none has a log), and the line that says
// why, naming the others with their last starts.
std::pair<fs::path, std::string> NewestPrefix(std::span<const fs::path> prefixes) {
    // Needs at least one prefix, as `prefixes[newest]` is read even when no log was found;
    // FindDocuments calls it with two or more. `starts`, `all` and `prefixes` share their indices.
    std::vector<LastStartIn> starts;
    std::size_t newest = 0;
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        starts.push_back(StartIn(prefixes[i]));
        // `starts[newest]` may still be without a log, so that is tested before its time is read.
        // With no log, 10:00 and 10:00, `newest` goes from 0 to 1 and stays there: on a tie the
        // prefix listed first wins.
        if (starts[i].written &&
            (!starts[newest].written || *starts[i].written > *starts[newest].written)) {
            newest = i;
        }
    }
    std::vector<std::string> all;
    std::vector<std::string> others;
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        all.push_back(Shown(prefixes[i]));
        if (i != newest) {
            others.push_back(Shown(prefixes[i]) + " (" + Told(starts[i]) + ")");
        }
    }
    return {prefixes[newest],
            "prefix: the game has Proton prefixes in " + Listed(all) + "; " +
                (starts[newest].written
                     ? "the one of the newest start, " + all[newest] + " (" + Told(starts[newest]) +
                           "), is the game's, not " + Listed(others)
                     : "none has a log of a start (the script extender's or the plugin's), so the "
                       "first where Steam keeps it, " +
                           all[newest] + ", is taken as the game's")};
}

} // namespace

fs::path PrefixInSteamapps() {
    // A relative path, to be appended to a steamapps folder.
    return fs::path("compatdata") / std::string(starfield_app_id) / "pfx";
}

std::vector<fs::path> ProtonDocuments(const fs::path& game_folder) {
    const std::vector<fs::path> segments = Segments(game_folder);
    const std::size_t count = segments.size();
    // The size is tested first because `count` is unsigned and `count - 3` would wrap. For
    // "/lib/steamapps/common/Starfield" there are five segments: index 2 must be steamapps and
    // index 3 common.
    if (count < 3 ||
        !SFSE::equal_ignoring_ascii_case(segments[count - 3].u8string(), u8"steamapps") ||
        !SFSE::equal_ignoring_ascii_case(segments[count - 2].u8string(), u8"common")) {
        return {};
    }
    // Dropping the last two segments leaves "/lib/steamapps" in the letter case it was given in,
    // which matters on a case-sensitive file system.
    return PrefixDocuments(Joined(segments, count - 2) / PrefixInSteamapps());
}

std::vector<fs::path> PrefixDocuments(const fs::path& pfx) {
    std::vector<fs::path> candidates;
    AddDocuments(pfx / "drive_c" / "users" / kProtonUser, candidates);
    return candidates;
}

std::optional<fs::path> WinePrefix(const fs::path& game_folder) {
    const std::vector<fs::path> segments = Segments(game_folder);
    const auto drive_c =
        std::find_if(segments.begin(), segments.end(), [](const fs::path& segment) {
            return SFSE::equal_ignoring_ascii_case(segment.u8string(), u8"drive_c");
        });
    // A path that begins with drive_c has no folder above it to name as the prefix. For
    // "/home/a/.wine/drive_c/Games" the match is at index 4, and the first four segments make
    // "/home/a/.wine".
    if (drive_c == segments.end() || drive_c == segments.begin()) {
        return std::nullopt;
    }
    return Joined(segments, static_cast<std::size_t>(drive_c - segments.begin()));
}

std::vector<fs::path> WineDocuments(const fs::path& prefix,
                                    std::span<const std::string> user_names) {
    const fs::path users = prefix / "drive_c" / "users";
    std::vector<fs::path> candidates;
    // Makes a predicate for one name. It holds a view, so the name must outlive it; the names
    // passed here are constants.
    const auto is = [](std::string_view name) {
        return
            [name](const std::string& user) { return SFSE::equal_ignoring_ascii_case(user, name); };
    };
    // The Proton user is added ahead of the loop, with its folder's own spelling from the list,
    // and the loop then skips that name so that it does not come twice.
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

fs::path ExtenderFolder(const fs::path& starfield) {
    return FindIgnoringCase(starfield, "SFSE");
}

fs::path PluginLog(const fs::path& starfield) {
    return FindIgnoringCase(starfield,
                            fs::path("SFSE") / "Logs" / (std::string(Plugin::NAME) + ".log"));
}

std::vector<fs::path> ExtenderLogs(const fs::path& starfield) {
    const fs::path sfse = ExtenderFolder(starfield);
    std::vector<fs::path> logs;
    // The extender's folder itself comes first, then its Logs folder; neither is searched deeper,
    // as folders among the entries are skipped.
    for (const fs::path& folder : {sfse, FindIgnoringCase(sfse, "Logs")}) {
        for (const FolderEntry& entry : ListFolder(folder)) {
            const std::string name = SFSE::ascii_folded(entry.name);
            if (!entry.is_folder && name.starts_with("sfse") &&
                (name.ends_with(".txt") || name.ends_with(".log"))) {
                // The folded name serves the test alone. The path takes the entry's own spelling,
                // without which "SFSE.txt" would not be found on a case-sensitive disk.
                logs.push_back(folder / fs::u8path(entry.name));
            }
        }
    }
    return logs;
}

// The sources in order: the given folder, the Proton prefix, the Wine prefix around the game, the
// user's own. A later one is reached when those before it do not apply, and a prefix that is there
// but lacks Documents ends the search.
Documents FindDocuments(const std::optional<fs::path>& given, const fs::path& game_folder,
                        std::span<const fs::path> prefixes, const OwnDocuments& own) {
    // Wine finds the folders in a prefix in any letter case, and the game
    // and the extender may have written them so.
    const auto in = [](const fs::path& documents) {
        // Sets `starfield` without testing that this folder is there; callers have tested just the
        // Documents folder above it.
        return Documents{FindIgnoringCase(documents, fs::path("My Games") / "Starfield"), ""};
    };
    if (given) {
        // A wrong folder from the user is an error, not a reason to look elsewhere: a fallback
        // would report on other files than those asked about.
        if (!IsFolder(*given)) {
            return {std::nullopt, Shown(*given) + ": no such folder (given to --documents)"};
        }
        return in(*given);
    }
    std::optional<std::string> chosen;
    std::vector<fs::path> proton = ProtonDocuments(game_folder);
    // Prefixes that were passed in replace the candidates made from the game's own library. With
    // none passed, those candidates stay, and they are empty for a game outside steamapps/common.
    if (prefixes.size() == 1) {
        proton = PrefixDocuments(prefixes.front());
    } else if (prefixes.size() > 1) {
        auto [prefix, line] = NewestPrefix(prefixes);
        proton = PrefixDocuments(prefix);
        chosen = std::move(line);
    }
    if (const auto found = FirstFolder(proton)) {
        Documents documents = in(*found);
        documents.chosen = std::move(chosen);
        return documents;
    }
    // pfx/drive_c/users/steamuser/Documents: the prefix is four folders up.
    const std::optional<fs::path> proton_prefix =
        proton.empty()
            ? std::nullopt
            : std::optional(proton.front().parent_path().parent_path().parent_path().parent_path());
    // The prefix is there but has no Documents, so the search stops with that reason. A prefix
    // folder that is missing lets it go on to Wine and the user's own.
    if (proton_prefix && IsFolder(*proton_prefix)) {
        return {std::nullopt,
                "no Documents folder in the game's Proton prefix " + Shown(*proton_prefix) +
                    " (the game has not been started through Steam yet)",
                std::move(chosen)};
    }
    if (const auto prefix = WinePrefix(game_folder)) {
        std::vector<std::string> users;
        for (const FolderEntry& entry : ListFolder(*prefix / "drive_c" / "users")) {
            users.push_back(entry.name);
        }
        if (const auto found = FirstFolder(WineDocuments(*prefix, users))) {
            return in(*found);
        }
        return {std::nullopt, "no Documents folder in the game's Wine prefix " + Shown(*prefix)};
    }
    // Asked last, after each prefix has been ruled out, since it may look at the system rather
    // than at the game's folder.
    if (auto users = own()) {
        return {std::move(users), ""};
    }
    // Reached when a Proton prefix was expected but is not on the disk, and the user has no folder
    // either; naming that prefix tells more than the general line below.
    if (proton_prefix) {
        return {std::nullopt, "the game's Proton prefix " + Shown(*proton_prefix) +
                                  " is not there (the game has not been started through "
                                  "Steam yet)"};
    }
    return {std::nullopt, "no Documents folder of this user (give --documents DIR)"};
}

} // namespace check
