#pragma once

// A folder's entries as the system lists them, behind one seam: on Windows
// the C runtime's listing stops at 260 characters (a game folder deep in a
// library is longer), so the Windows unit asks FindFirstFileExW with the
// long-path prefix; elsewhere the standard library lists. Over it, the
// listings of one picture of the game, each folder listed once: a mod
// manager's thousands of mods are looked up many times, and a listing per
// lookup made the check grow with the square of the mods.

#include "NearMisses.h"

#include <filesystem>
#include <map>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace check {

/// The entries of `folder` (not "." or ".."), unsorted. None, and the
/// system's reason in `error`, when it cannot be listed.
[[nodiscard]] std::vector<FolderEntry> ListFolderEntries(const std::filesystem::path& folder,
                                                         std::error_code& error);

/// The entry of `sorted` (entries sorted by name) named `name` as the game
/// finds a name: exactly, else the first whose name differs only in ASCII
/// letter case. Null for none.
[[nodiscard]] const FolderEntry* FindInListing(std::span<const FolderEntry> sorted,
                                               std::string_view name);

/// Each folder listed at its first use and kept: for reading one picture of
/// the game, which is taken not to change while it is read. Not for use by
/// two threads at once.
class FolderListings {
public:
    /// The entries of `folder`, sorted by name; none when it cannot be listed.
    [[nodiscard]] const std::vector<FolderEntry>& entries(const std::filesystem::path& folder);

    struct found {
        std::filesystem::path path; // in its letter case on disk as far as it is there
        bool there{false};          // something is at `path`
    };
    /// `relative` below `base` as the game finds it (GameFiles.h's
    /// FindIgnoringCase: each segment by FindInListing, the rest kept as
    /// given from the first segment not listed), and whether something is
    /// there: every segment listed, or, below a folder that cannot be
    /// listed, what the system says of the path.
    [[nodiscard]] found find_ignoring_case(const std::filesystem::path& base,
                                           const std::filesystem::path& relative);

private:
    struct listing {
        std::vector<FolderEntry> entries;
        bool listed{false};
    };
    const listing& list(const std::filesystem::path& folder);

    std::map<std::filesystem::path, listing> listed_;
};

} // namespace check
