#pragma once

// Finding the game's files the way the game finds them: on Windows names
// compare without regard to letter case, and Wine (Proton) does the same on a
// Linux file system, segment by segment. One implementation serves every
// system: each folder's listing is asked, so the name found is the one on
// disk. Platform-free.

#include "NearMisses.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// A path as the report prints it: UTF-8, whatever the system's own encoding.
[[nodiscard]] std::string Utf8(const std::filesystem::path& path);

/// `relative` below `base` as the game would find it, in the letter case it
/// has on disk: each segment's exact name when its folder lists it, else the
/// first entry of its folder whose name differs only in letter case. Where a
/// segment is not listed at all (or its folder cannot be listed), the rest is
/// kept as given.
[[nodiscard]] std::filesystem::path FindIgnoringCase(const std::filesystem::path& base,
                                                     const std::filesystem::path& relative);

/// The folders along `relative` below `base` that have a sibling differing
/// only in letter case (Data and data): one line for each such set, naming
/// what each of them holds, for example
/// "Data (holds SFSE) and data (holds sfse) differ only in letter case".
[[nodiscard]] std::vector<std::string> CaseTwins(const std::filesystem::path& base,
                                                 const std::filesystem::path& relative);

/// A path as the report names it: UTF-8, with the system's own separators.
[[nodiscard]] std::string Shown(std::filesystem::path path);

/// Whether anything is at `path` (a broken link or an unreadable entry counts).
[[nodiscard]] bool Present(const std::filesystem::path& path);

/// Whether `path` is a folder (false when it cannot be examined).
[[nodiscard]] bool IsFolder(const std::filesystem::path& path);

/// Whether the game's file at `file` may open on Windows, where the plugin
/// reads it: a folder never does there, while Linux opens one and reads
/// nothing from it. For Config::Load, which then fails such a file as the
/// plugin's own load does.
[[nodiscard]] bool OpensOnWindows(const std::filesystem::path& file);

/// The entries of `folder`, sorted by name (none when it cannot be listed).
[[nodiscard]] std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder);

/// What the system's error number `error` says, in words.
[[nodiscard]] std::string ErrnoText(int error);

/// The lines of a text file, without their line ends (none when it cannot be
/// read, or is no file: a named pipe is not waited for).
[[nodiscard]] std::vector<std::string> TextLines(const std::filesystem::path& file);
/// The lines of `text`, without their line ends.
[[nodiscard]] std::vector<std::string> TextLines(std::string_view text);

} // namespace check
