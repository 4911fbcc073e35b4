#pragma once

// The game's Documents folder ("Documents/My Games/Starfield") and the logs
// in it: the plugin's of the last start, and the script extender's lines
// about the plugin. Under Proton or Wine the Documents are the game's
// prefix's, never the tool's own.

#include "REL/Version.h"
#include "Report.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

/// What decides the next start: the files (the DLL, the library, the
/// configuration files, the game's and the extender's programs; those not
/// there are left out) and the game's version, when known.
struct NextStart {
    std::vector<std::filesystem::path> files;
    std::optional<REL::Version> game;
};

/// The "log:" lines, always: the plugin's log (when it was written, `note`:
/// why its lines are from an earlier start, else the first of `next.files`
/// changed since, then its lines), or where the tool looked and why there is
/// none; then each line of the script extender's own logs (sfse*.txt,
/// sfse*.log) that names the DLL `dll`: one written since every one of
/// `next.files` was that says the DLL did not load means the plugin will not
/// run (LastStart); an older one is said to be from an earlier start.
void ReportLog(const Documents& documents, std::string_view dll,
               const std::optional<std::string>& note, const NextStart& next, Report& report);

} // namespace check
