#pragma once

// `stillfront-check --fix` and `--undo`: the report's fixes done from their
// values (Fix.h). Only renames, moves, deletions and INI lines deleted, and
// only inside the game's folder and the game's Documents, never in a mod
// manager's folders, each checked on the real path, links followed; every
// other step (a download, a mod manager's, words for the player) is left
// to the player. Before a change, everything it removes
// or changes is copied into a backup folder with a manifest of what was
// done; the changes stop at the first that fails. `--undo` reads the newest
// backup's manifest and puts everything back, the files byte for byte, then
// removes the backup. Platform-free: the system's file operations are
// FixFiles (SystemFixFiles, FixFilesPosix.cpp and FixFilesWindows.cpp).

#include "Fix.h"
#include "NearMisses.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// The file system as the fix sees and changes it. Each change gives the
/// system's reason when it fails, nothing when it is done.
struct FixFiles {
    using Change = std::optional<std::string>;
    /// Anything at the path (a link itself counts, wherever it leads).
    std::function<bool(const std::filesystem::path&)> exists;
    /// A folder there (a link to one counts).
    std::function<bool(const std::filesystem::path&)> is_folder;
    /// The path with every link followed, as far as it exists.
    std::function<std::filesystem::path(const std::filesystem::path&)> resolved;
    /// Whether two paths name one file or folder as the system sees them.
    std::function<bool(const std::filesystem::path&, const std::filesystem::path&)> same;
    std::function<std::vector<FolderEntry>(const std::filesystem::path&)> list;
    /// Never over something at `to`, but the same file in another letter case.
    std::function<Change(const std::filesystem::path& from, const std::filesystem::path& to)>
        rename;
    /// A file's bytes into a new file.
    std::function<Change(const std::filesystem::path& from, const std::filesystem::path& to)> copy;
    std::function<Change(const std::filesystem::path&)> make_folder;
    /// A file, or a folder that is empty.
    std::function<Change(const std::filesystem::path&)> remove;
    std::function<Change(const std::filesystem::path&, std::string& bytes)> read;
    std::function<Change(const std::filesystem::path&, std::string_view bytes)> write;
};

/// This system's file operations, long paths and Unicode names included.
[[nodiscard]] FixFiles SystemFixFiles();

/// The operations that are the same on every system (`resolved`, `same`,
/// `list`), which SystemFixFiles starts from.
[[nodiscard]] FixFiles FixFilesOfEverySystem();

/// Where the fix may change things: below `inside` (the game's folder, the
/// game's Documents), but nothing below `managers` (a mod manager's
/// instance, mods and staging folders).
struct FixBounds {
    std::vector<std::filesystem::path> inside;
    std::vector<std::filesystem::path> managers;
};

/// A step of the report's fixes, and why the tool leaves it to the player
/// (nothing when it does it).
struct PlannedStep {
    FixStep step;
    std::optional<std::string> by_hand{};
};

/// The steps of `fixes` in their order, each either the tool's or the
/// player's: a download, a mod manager's step, words for the player, or a
/// step on a path outside `bounds` (its real path, links followed).
[[nodiscard]] std::vector<PlannedStep> PlanFixes(std::span<const Fix> fixes,
                                                 const FixBounds& bounds, const FixFiles& files);

/// The plan as a program reads it: Listing's lines, each after "tool" or
/// "hand" and a tab.
[[nodiscard]] std::string PlanListing(std::span<const PlannedStep> plan);

/// The name of a backup folder made at `time` ("2027-01-04 08-30-12",
/// local time): "stillfront-check backup 2027-01-04 08-30-12".
[[nodiscard]] std::string BackupName(std::string_view time);

/// What doing or undoing the fixes said, a line each, and whether all of it
/// was done.
struct FixOutcome {
    std::vector<std::string> lines;
    bool done{true};
};

/// The tool's steps of `plan` done in their order, what each removes or
/// changes kept in the new folder `backup` first (its manifest written
/// after every change); stops at the first that fails, saying what was done
/// and what was not.
[[nodiscard]] FixOutcome DoFixes(std::span<const PlannedStep> plan,
                                 const std::filesystem::path& backup, const FixFiles& files);

/// The newest backup folder in `places` (by its name's time), if any.
[[nodiscard]] std::optional<std::filesystem::path>
NewestBackup(std::span<const std::filesystem::path> places, const FixFiles& files);

/// Everything the backup's manifest says undone, the last change first:
/// files put back byte for byte, moves moved back, folders the fix made
/// removed; then the backup removed. Stops at the first that fails, the
/// backup kept.
[[nodiscard]] FixOutcome UndoFixes(const std::filesystem::path& backup, const FixFiles& files);

} // namespace check
