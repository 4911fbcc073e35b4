#pragma once

// Folders that this account may not enter or read: the check cannot see
// what they hold, so it says so, with the permission to give, rather than
// take them for empty (and give an all-clear that is not true) or fail as
// if the tool were at fault.

#include "Report.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace check {

/// Why this account may not list `folder` or look at what it holds, or
/// nothing when it may (or when `folder` is no folder at all).
[[nodiscard]] std::optional<std::string> WhyUnreadable(const std::filesystem::path& folder);

/// The finding for a folder that cannot be read: nothing of the game can be
/// checked, with the permission to give as its fix.
[[nodiscard]] Finding UnreadableFolder(const std::filesystem::path& folder, std::string_view why);

/// A finding for each of `folders` that this account may not read; whether
/// there was any.
bool AddUnreadableFolders(std::span<const std::filesystem::path> folders, Report& report);

} // namespace check
