/*
 * Resolves names against folder listings as the game would see them, whatever their letter case on
 * disk. A path is walked segment by segment: each folder reached is listed once, sorted and kept,
 * and the spelling of the entry found there is appended. The binary search needs that sort, so
 * both compare names with the same operator.
 */
#include "FolderListing.h"

#include "GameFiles.h"
#include "SFSE/AsciiCase.h"

#include <algorithm>

namespace check {
namespace fs = std::filesystem;

const FolderEntry* FindInListing(std::span<const FolderEntry> sorted, std::string_view name) {
    const auto exact = std::lower_bound(
        sorted.begin(), sorted.end(), name,
        [](const FolderEntry& entry, std::string_view wanted) { return entry.name < wanted; });
    if (exact != sorted.end() && exact->name == name) {
        return &*exact;
    }
    // Scanned from the front, so the first in sort order wins: "data" among "DATA" and "Data"
    // gives "DATA".
    const auto other_case =
        std::find_if(sorted.begin(), sorted.end(), [&](const FolderEntry& entry) {
            return SFSE::equal_ignoring_ascii_case(entry.name, name);
        });
    return other_case == sorted.end() ? nullptr : &*other_case;
}

const FolderListings::listing& FolderListings::list(const fs::path& folder) {
    // A folder that failed to list stays in the map as empty and is not asked again. The reference
    // returned stays valid as more folders are added, since std::map does not move its elements.
    const auto [at, inserted] = listed_.try_emplace(folder);
    if (inserted) {
        std::error_code error;
        at->second.entries = ListFolderEntries(folder, error);
        at->second.listed = !error;
        std::sort(at->second.entries.begin(), at->second.entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    }
    return at->second;
}

const std::vector<FolderEntry>& FolderListings::entries(const fs::path& folder) {
    return list(folder).entries;
}

FolderListings::found FolderListings::find_ignoring_case(const fs::path& base,
                                                         const fs::path& relative) {
    found result{base, true};
    bool lost = false;
    bool unlisted = false;
    for (const fs::path& segment : relative) {
        // Asked of the folder's listing, not of the path: Windows finds a name
        // in any case and would give back the case asked for.
        if (!lost) {
            const listing& folder = list(result.path);
            if (const FolderEntry* entry = FindInListing(folder.entries, Utf8(segment))) {
                result.path /= fs::u8path(entry->name);
                continue;
            }
            lost = true;
            // A name missing from a complete listing is not there; a failed listing proves
            // nothing, so Present is asked about the whole path below.
            unlisted = !folder.listed;
        }
        result.path /= segment;
    }
    if (lost) {
        result.there = unlisted && Present(result.path);
    } else if (relative.empty()) {
        result.there = Present(base);
    }
    return result;
}

} // namespace check
