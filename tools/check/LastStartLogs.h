#pragma once

// The logs in the game's Documents folder (found as Documents.h says): the
// plugin's of the last start, and the script extender's lines about the
// plugin.

#include "Documents.h"
#include "REL/Version.h"
#include "Report.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// What decides the next start: the files (the DLL, the library, the
/// configuration files, the game's and the extender's programs; those not
/// there are left out), the game's version, when known, the DLL where the
/// extender looks, for the fixes that replace it, and the game's executable.
struct NextStart {
    std::vector<std::filesystem::path> files;
    std::optional<REL::Version> game;
    std::filesystem::path dll;
    std::filesystem::path executable{};
};

/// The "log:" lines, always: the plugin's log (when it was written, `note`:
/// why its lines are from an earlier start, else the first of `next.files`
/// changed in content since (LastStart's ChangedSince, over the versions
/// its lines name), then its lines), or where the tool looked and why there
/// is none; then each line of the script extender's own logs (sfse*.txt,
/// sfse*.log) that belongs to the entries of the DLL `dll` or of the
/// plugin's record (LastStart), after the extender's versions: in a log
/// that none of `next.files` changed since (the DLL's record against the
/// version its entry names, the game against its first line's, the others
/// by their write times), a refusal means the plugin will not run, and a
/// line about it in a form not known (or a log this account may not read)
/// that whether it runs is unknown; an older log is said to be from an
/// earlier start.
void ExamineLastStartLogs(const Documents& documents, std::string_view dll,
                          const std::optional<std::string>& note, const NextStart& next,
                          Report& report);

} // namespace check
