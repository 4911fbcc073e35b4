#pragma once

// What the logs of the game's last start say of the plugin, and whether they
// still count for the next: the script extender's line about the plugin's
// DLL, read as a player reads it (its wording is the extender's and not
// documented), and a log written before a file that decides the next start
// changed, which is from an earlier start. Platform-free.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace check {

/// What a line of the script extender's log that names the plugin's DLL says.
struct ExtenderLine {
    enum class Says : std::uint8_t {
        nothing,    // neither (a line that only names it: "checking plugin ...")
        loaded,     // "loaded correctly", "loaded"
        not_loaded, // failed, could not load, refused, disabled, incompatible, an error...
    } says{Says::nothing};
    /// For not_loaded: the line blames a version (the game's, the extender's,
    /// the plugin's), so updating the plugin and the extender is the fix.
    bool blames_a_version{false};
};

/// `line` read for what it says of the DLL `dll` (its file name, compared
/// in any letter case; its path, the words before it that hold a separator,
/// is left out of the reading, so that a folder's name cannot decide). A line with any word of not
/// loading is not_loaded, even beside "loaded" ("not loaded", "loaded with errors").
[[nodiscard]] ExtenderLine ReadExtenderLine(std::string_view line, std::string_view dll);

/// A file that decides what the next start does, as the report names it,
/// and when it was last written.
struct DecidingFile {
    std::string shown;
    std::filesystem::file_time_type written;
};

/// The first of `files` written after `log_written`: why a log of that time
/// is from an earlier start and decides nothing. Null when none is newer.
[[nodiscard]] const DecidingFile* ChangedSince(std::filesystem::file_time_type log_written,
                                               std::span<const DecidingFile> files);

} // namespace check
