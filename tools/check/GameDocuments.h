#pragma once

// The game's Documents folder ("Documents/My Games/Starfield") and the logs
// in it: the plugin's of the last start, and the script extender's lines
// about the plugin. Under Proton or Wine the Documents are the game's
// prefix's, never the tool's own.

#include "Report.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace check {

struct Documents {
    std::optional<std::filesystem::path> starfield; // "Documents/My Games/Starfield"
    std::string none;                               // why there is none
    std::optional<std::string> chosen{};            // the "prefix:" line when two prefixes were there
};

/// The `given` Documents; else, for a game in a Proton library or a Wine
/// prefix, that prefix's; else the user's. Nothing, and why, where there is
/// none (a prefix without Documents is not replaced by the tool's own).
/// `prefixes` are the game's Proton prefixes that Steam's libraries hold (in
/// the order Steam uses them), in place of the one in the game's library:
/// the first, or of two or more the one whose plugin's log is newer, said in
/// `chosen`.
[[nodiscard]] Documents FindDocuments(const std::optional<std::filesystem::path>& given,
                                      const std::filesystem::path& game_folder,
                                      std::span<const std::filesystem::path> prefixes = {});

/// The "log:" lines, always: the plugin's log (when it was written, `note`:
/// why its lines are from an earlier start, then its lines), or where the
/// tool looked and why there is none; then each line of the script
/// extender's own logs (sfse*.txt, sfse*.log) that names the DLL `dll`.
void ReportLog(const Documents& documents, std::string_view dll,
               const std::optional<std::string>& note, Report& report);

} // namespace check
