#pragma once

// What the logs of the game's last start say of the plugin, and whether they
// still count for the next: the script extender's log read by its structure
// (its first line, then per plugin "checking plugin FILE" and "plugin FILE
// (LAYOUT NAME VERSION) RESULT (handle N)", as shared/PLAYERS.md describes
// the family's logs), the versions the plugin's own log names, a log whose
// judged files changed in content since, which is from an earlier start,
// and when a log was written. Platform-free.

#include "REL/Version.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// The extender's first line, "... runtime: initialize (version = X.Y.Z
/// HHHHHHHH ...)": its own version and the game's it ran for.
struct ExtenderStart {
    std::string extender; // as written, "0.2.17"
    REL::Version game;    // the 8 hex digits unpacked: major, minor, 12 bits of patch, 4 of build
};

/// What a refused result means, where this tool knows it.
enum class Refusal : std::uint8_t {
    unknown,         // a reason this tool does not know
    game_version,    // made for another game version or extender release
    dll_missing,     // Windows' error 126: a DLL it needs is missing
    damaged_dll,     // Windows' error 193: damaged, or not a 64-bit DLL
    no_version_data, // no version record that the extender could read
};

/// One thing the log says of the plugin.
struct PluginEntry {
    enum class Says : std::uint8_t {
        loaded,        // the result starts with "loaded correctly"
        refused,       // any other result
        unknown_shape, // a line about the plugin in a shape this reader does not know
    } says{Says::unknown_shape};
    std::size_t line{0}; // the index of the line that says it (the result's own)
    std::string result;  // for refused: the result as written, without "(handle N)"
    Refusal refusal{Refusal::unknown};
    /// The record's version that the entry names ("plugin FILE (LAYOUT NAME
    /// VERSION)"); none where it names no record ("(00000000  00000000)").
    std::optional<REL::Version> version{};
};

/// The log as read for the plugin.
struct ExtenderLog {
    std::optional<ExtenderStart> start;
    /// Each line that belongs to the plugin's entries or names it, in order.
    std::vector<std::size_t> plugin_lines;
    std::vector<PluginEntry> entries;
};

/// `lines` (a whole log) read for the plugin whose DLL's file name is `dll`
/// and whose version record is named `record_name` (both compared in any
/// letter case). An entry starts at "checking plugin PATH" (PATH a full path
/// or the file alone) or at its "plugin PATH (...) RESULT" line, the next
/// line after it; a result left empty there is the next line. A
/// "checking plugin" line with no line after it, or another plugin's after
/// it, says nothing. A line that names the DLL (as a path's last part) or
/// the record in another shape, or stands where the result belongs in one,
/// is unknown_shape. Words are read only in a result, where no path is:
/// folder names never decide.
[[nodiscard]] ExtenderLog ReadExtenderLog(std::span<const std::string> lines, std::string_view dll,
                                          std::string_view record_name);

/// The entry that decides what the log says of the plugin: the first
/// refusal when none loaded; else the first unknown_shape (a line not
/// understood is never an all-clear); else the first loaded; null when the
/// log has no entry of the plugin's.
[[nodiscard]] const PluginEntry* DecidingEntry(const ExtenderLog& log);

/// The versions a log of the last start names of what it judged, where it
/// names them.
struct NamedVersions {
    std::optional<REL::Version> plugin; // the plugin's record's
    std::optional<REL::Version> game;
};

/// What the extender's log names: the record's version of the entry that
/// decides (DecidingEntry), the game's version of its first line. The
/// extender's own version there is not among them: its runtime's file names
/// only the game version it is for.
[[nodiscard]] NamedVersions NamedIn(const ExtenderLog& log);

/// What the plugin's own log names, its lines laid out "[TIME] [THREAD] [I]
/// MESSAGE": the start-up line "NAME vA.B.C.D" (`name` the record's) and
/// the detailed log's "game A.B.C.D on PLATFORM, address library PATH".
[[nodiscard]] NamedVersions ReadPluginLog(std::span<const std::string> lines,
                                          std::string_view name);

/// Which version of a deciding file a log may name.
enum class Judged : std::uint8_t {
    plugin_dll, // the record's
    game,       // Starfield.exe's
    other,      // none: its write time decides
};

/// A file that decides what the next start does, as the report names it:
/// when its data was last written (never its entry's change, which a copy
/// of the same bytes or a change of its attributes makes) and, where it can
/// be read, its version now.
struct DecidingFile {
    std::string shown;
    std::filesystem::file_time_type written;
    Judged judged{Judged::other};
    std::optional<REL::Version> version{};
};

/// When the log at `log` was last written: its data's write time, never its
/// entry's change time, which a copy or a move of a whole prefix makes new
/// for every file in it. Nothing when it is not a file or cannot be examined.
[[nodiscard]] std::optional<std::filesystem::file_time_type>
LogWritten(const std::filesystem::path& log);

/// `written` as the log's own lines give times, in local time:
/// "2026-12-30 21:04:11".
[[nodiscard]] std::string WrittenText(std::filesystem::file_time_type written);

/// The first of `files` that changed in content since a log written at
/// `log_written` that names `named`: one whose version the log names and
/// that has one now, where the two differ (in the fields the extender packs
/// them to); any other where it was written after the log. Why that log is
/// from an earlier start and decides nothing; null when none changed.
[[nodiscard]] const DecidingFile* ChangedSince(std::filesystem::file_time_type log_written,
                                               const NamedVersions& named,
                                               std::span<const DecidingFile> files);

} // namespace check
