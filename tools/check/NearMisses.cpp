/*
 * Judges the names in a folder listing against the name a file should have, and plans how to clear
 * up those that miss it. FileKind holds the rules for one file name, built on the small helpers
 * before it; FindNearMisses and PluginCopies both apply it to a listing. PlanNearMissFixes takes
 * the misses with change times and uses matched to them by index, so a caller must not reorder one
 * without the others. FindDownloads and FindBackslashNames are separate scans of the same kind of
 * listing. Nothing here reads the disk or keeps state between calls.
 */
#include "NearMisses.h"

#include "SFSE/AsciiCase.h"
#include "SFSE/AsciiDigits.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace check {
namespace {

bool EndsWith(std::string_view text, std::string_view end) noexcept {
    // The size test goes first: without it the subtraction would wrap and substr would throw out
    // of a noexcept function.
    return text.size() >= end.size() &&
           SFSE::equal_ignoring_ascii_case(text.substr(text.size() - end.size()), end);
}

bool StartsWith(std::string_view text, std::string_view start) noexcept {
    return text.size() >= start.size() &&
           SFSE::equal_ignoring_ascii_case(text.substr(0, start.size()), start);
}

bool Contains(std::string_view text, std::string_view part) {
    return SFSE::ascii_folded(text).find(SFSE::ascii_folded(part)) != std::string::npos;
}

// `name` split before its last dot ("" for no extension, and for a name that
// is only an extension, such as ".txt").
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) noexcept {
    // Both parts are views into name and joined give it back: "x.dll.bak" splits into "x.dll" and
    // ".bak".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {name, {}};
    }
    return {name.substr(0, dot), name.substr(dot)};
}

// `stem` without a trailing " (N)" or "(N)" (a browser's second download),
// or nothing when it has none.
std::optional<std::string_view> WithoutNumber(std::string_view stem) noexcept {
    if (!stem.ends_with(')')) {
        return std::nullopt;
    }
    const std::size_t open = stem.rfind('(');
    // Empty brackets: "x()" has size 3 and open 1. As the last character is ')', open is at most
    // size - 2, so the length below cannot wrap: "x (12)" has size 6 and open 2, which leaves 2
    // digits.
    if (open == std::string_view::npos || open + 2 == stem.size()) {
        return std::nullopt;
    }
    const std::string_view digits = stem.substr(open + 1, stem.size() - open - 2);
    if (!SFSE::all_ascii_digits(digits)) {
        return std::nullopt;
    }
    stem = stem.substr(0, open);
    return stem.ends_with(' ') ? stem.substr(0, stem.size() - 1) : stem;
}

// `name` without a second download's mark before its extension: " (N)",
// " - Copy" or " - Copy (N)" (Explorer's copies); or nothing when it has none.
std::optional<std::string> WithoutCopyMark(std::string_view name) {
    const auto [stem, extension] = SplitExtension(name);
    std::string_view base = stem;
    const std::optional<std::string_view> numbered = WithoutNumber(base);
    if (numbered) {
        base = *numbered;
    }
    // The number is peeled first because Explorer writes it last: "x - Copy (2).dll" becomes "x -
    // Copy", then "x", then "x.dll". Marks in the other order are not both peeled: "x (1) -
    // Copy.dll" yields "x (1).dll".
    if (EndsWith(base, " - Copy")) {
        base.remove_suffix(std::string_view(" - Copy").size());
    } else if (!numbered) {
        return std::nullopt;
    }
    return std::string(base) + std::string(extension);
}

// Whether `name` is `wanted` with a dash or a space for each of some of its
// underscores (at least one).
bool SeparatorFor(std::string_view name, std::string_view wanted) noexcept {
    if (name.size() != wanted.size()) {
        return false;
    }
    bool replaced = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (wanted[i] == '_' && (name[i] == '-' || name[i] == ' ')) {
            replaced = true;
        } else if (SFSE::ascii_lower(name[i]) != SFSE::ascii_lower(wanted[i])) {
            return false;
        }
    }
    // Without a swap the names are the same but for letter case, which is no separator miss.
    return replaced;
}

// Why the file `name` is a near miss of `wanted`, peeling the outermost mark
// first; nothing when it is not one or is `wanted` itself.
std::optional<NearMissKind> FileKind(std::string_view name, std::string_view wanted) {
    if (name == wanted) {
        return std::nullopt;
    }
    if (SFSE::equal_ignoring_ascii_case(name, wanted)) {
        return NearMissKind::other_case;
    }
    // The order of the tests decides the kind when several fit: "x.dll.txt" would also pass as
    // more_appended, so this test must come before that one. When wanted is itself a .txt file,
    // the ending is no mark.
    if (EndsWith(name, ".txt") && !EndsWith(wanted, ".txt")) {
        const std::string_view inner = name.substr(0, name.size() - 4);
        const std::optional<std::string> copied = WithoutCopyMark(inner);
        if (SFSE::equal_ignoring_ascii_case(inner, wanted) ||
            (copied && SFSE::equal_ignoring_ascii_case(*copied, wanted))) {
            return NearMissKind::txt_appended;
        }
    }
    if (const std::optional<std::string> copied = WithoutCopyMark(name)) {
        // The second test catches two marks at once: for a wanted "a_b.toml", "a-b (1).toml" is
        // peeled to "a-b.toml" and counts as second_download.
        if (SFSE::equal_ignoring_ascii_case(*copied, wanted) || SeparatorFor(*copied, wanted)) {
            return NearMissKind::second_download;
        }
    }
    if (SeparatorFor(name, wanted)) {
        return NearMissKind::separator;
    }
    // At least one character must follow the dot, so "x.dll." is left out; the size test also
    // keeps the index in range.
    if (name.size() > wanted.size() + 1 && StartsWith(name, wanted) && name[wanted.size()] == '.') {
        return NearMissKind::more_appended;
    }
    return std::nullopt;
}

bool IsArchive(std::string_view name) noexcept {
    return EndsWith(name, ".zip") || EndsWith(name, ".7z") || EndsWith(name, ".rar");
}

bool NamedLikeAFile(std::string_view name) noexcept {
    return EndsWith(name, ".dll") || EndsWith(name, ".toml") || EndsWith(name, ".bin");
}

bool IsPluginDownload(std::string_view name) {
    return Contains(name, "stillfront") && !Contains(name, "stillfront-tools") &&
           !Contains(name, "stillfront-check");
}

bool IsLibraryDownload(std::string_view name) noexcept {
    return StartsWith(name, "versionlib");
}

} // namespace

std::vector<NearMiss> FindNearMisses(std::span<const FolderEntry> folder, std::string_view wanted,
                                     std::span<const std::string> alternatives) {
    std::vector<NearMiss> misses;
    for (const FolderEntry& entry : folder) {
        std::optional<NearMissKind> kind;
        // A folder is a miss even when spelled exactly as wanted, since it takes the file's place.
        // For files, alternatives are asked before FileKind, so a name that fits both is never
        // planned for a rename.
        if (entry.is_folder) {
            if (SFSE::equal_ignoring_ascii_case(entry.name, wanted)) {
                kind = NearMissKind::folder_at_name;
            }
        } else if (std::any_of(alternatives.begin(), alternatives.end(),
                               [&](const std::string& other) {
                                   return SFSE::equal_ignoring_ascii_case(entry.name, other);
                               })) {
            kind = NearMissKind::alternative;
        } else {
            kind = FileKind(entry.name, wanted);
        }
        if (kind) {
            misses.push_back({entry.name, *kind});
        }
    }
    return misses;
}

// Gives each miss exactly one fix: one pass chooses the rename, then the groups are added in turn.
// With a folder "x.dll", "x (1).dll" changed at 10 and "x (2).dll" at 20, the result is
// remove_folder, remove "x (1).dll", rename "x (2).dll".
std::vector<NearMissFix> PlanNearMissFixes(std::span<const NearMiss> misses,
                                           std::span<const std::filesystem::file_time_type> changed,
                                           std::span<const NearMissUse> uses) {
    const auto renamable = [](const NearMiss& miss) {
        return miss.kind != NearMissKind::folder_at_name && miss.kind != NearMissKind::alternative;
    };
    const auto use = [&](std::size_t i) { return i < uses.size() ? uses[i] : NearMissUse::serves; };
    // A miss with no time given is older than any.
    const auto changed_at = [&](std::size_t i) {
        return i < changed.size() ? changed[i] : std::filesystem::file_time_type::min();
    };
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < misses.size(); ++i) {
        // The strict comparison keeps the earlier entry on equal times: 10, 30, 30 choose index 1.
        if (renamable(misses[i]) && use(i) == NearMissUse::serves &&
            (!chosen || changed_at(i) > changed_at(*chosen))) {
            chosen = i;
        }
    }
    const std::string renamed = chosen ? misses[*chosen].name : std::string();
    const auto fix = [&](const NearMiss& miss, NearMissAction action) {
        NearMissFix planned;
        planned.miss = miss;
        planned.action = action;
        if (action == NearMissAction::remove || action == NearMissAction::remove_folder) {
            planned.renamed = renamed;
        }
        return planned;
    };
    // A folder at the name first, then what is deleted, the rename, and the alternatives.
    std::vector<NearMissFix> fixes;
    for (const NearMiss& miss : misses) {
        if (miss.kind == NearMissKind::folder_at_name) {
            // The folder has to be gone before a rename can take its name. With no file to rename,
            // replace_folder asks for one from elsewhere as well.
            fixes.push_back(
                fix(miss, chosen ? NearMissAction::remove_folder : NearMissAction::replace_folder));
        }
    }
    for (std::size_t i = 0; i < misses.size(); ++i) {
        // An empty chosen is unequal to any index, so when no file serves, all the renamable ones
        // are handled here and none is skipped.
        if (renamable(misses[i]) && i != chosen) {
            fixes.push_back(fix(misses[i], use(i) == NearMissUse::other_file
                                               ? NearMissAction::none
                                               : NearMissAction::remove));
        }
    }
    if (chosen) {
        fixes.push_back(fix(misses[*chosen], NearMissAction::rename));
    }
    for (const NearMiss& miss : misses) {
        if (miss.kind == NearMissKind::alternative) {
            fixes.push_back(fix(miss, NearMissAction::none));
        }
    }
    return fixes;
}

std::vector<NearMiss> FindDownloads(std::span<const FolderEntry> folder) {
    std::vector<NearMiss> downloads;
    for (const FolderEntry& entry : folder) {
        const bool plugin = IsPluginDownload(entry.name);
        if (!plugin && !IsLibraryDownload(entry.name)) {
            continue;
        }
        if (entry.is_folder && !NamedLikeAFile(entry.name)) {
            downloads.push_back(
                {entry.name, plugin ? NearMissKind::plugin_folder : NearMissKind::library_folder});
        } else if (!entry.is_folder && IsArchive(entry.name)) {
            downloads.push_back({entry.name, plugin ? NearMissKind::plugin_archive
                                                    : NearMissKind::library_archive});
        }
    }
    return downloads;
}

std::vector<std::string> PluginCopies(std::span<const FolderEntry> folder, std::string_view dll) {
    std::vector<std::string> copies;
    for (const FolderEntry& entry : folder) {
        if (entry.is_folder) {
            continue;
        }
        const std::optional<NearMissKind> kind = FileKind(entry.name, dll);
        // FileKind gives nothing for the exact name, so that is compared apart. Names such as
        // "x.dll.txt" or "x.dll.bak" are not counted, as they no longer end in .dll.
        if (entry.name == dll || kind == NearMissKind::other_case ||
            kind == NearMissKind::second_download) {
            copies.push_back(entry.name);
        }
    }
    return copies;
}

std::vector<BackslashName> FindBackslashNames(std::span<const FolderEntry> folder) {
    std::vector<BackslashName> found;
    for (const FolderEntry& entry : folder) {
        if (entry.is_folder || entry.name.find('\\') == std::string::npos ||
            entry.name.ends_with('\\')) {
            continue;
        }
        BackslashName name{entry.name, {}};
        bool above = false;
        std::string_view rest = entry.name;
        // For "Data\x.dll", end is 4 and part is "Data", which leaves "x.dll". There find returns
        // npos, the first min turns it into 5, and the second keeps remove_prefix from going past
        // the end, so rest is empty and the loop stops.
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find('\\'), rest.size());
            const std::string_view part = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            // Stays set once seen: a ".." at any place in the name drops it.
            above = above || part == "..";
            if (!part.empty() && part != ".") {
                name.meant.emplace_back(part);
            }
        }
        // meant can be empty although the name is not: "\." has only an empty part and a dot.
        if (!above && !name.meant.empty()) {
            found.push_back(std::move(name));
        }
    }
    return found;
}

std::string_view NearMissKindText(NearMissKind kind) {
    using enum NearMissKind;
    switch (kind) {
    case folder_at_name:
        return "a folder at the file's name";
    case other_case:
        return "the name in other letter case";
    case second_download:
        return "a second download's name";
    case txt_appended:
        return "the name with .txt after it (Windows hides known extensions)";
    case separator:
        return "a dash or a space where the name has an underscore";
    case more_appended:
        return "the name with more after it";
    case alternative:
        return "the name for the other platform";
    case plugin_archive:
        return "the plugin's archive, not extracted";
    case library_archive:
        return "the address library's archive, not extracted";
    case plugin_folder:
        return "a folder extracted from the plugin's archive";
    case library_folder:
        return "a folder extracted from the address library's archive";
    }
    // The switch has no default, so a value outside the enumerators ends here with an empty text.
    // The texts are literals, so a caller may keep the view.
    return "";
}

} // namespace check
