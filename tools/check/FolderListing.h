#pragma once

// A folder's entries as the system lists them, behind one seam: on Windows
// the C runtime's listing stops at 260 characters (a game folder deep in a
// library is longer), so the Windows unit asks FindFirstFileExW with the
// long-path prefix; elsewhere the standard library lists.

#include "NearMisses.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace check {

/// The entries of `folder` (not "." or ".."), unsorted. None, and the
/// system's reason in `error`, when it cannot be listed.
[[nodiscard]] std::vector<FolderEntry> ListFolderEntries(const std::filesystem::path& folder,
                                                         std::error_code& error);

} // namespace check
