#pragma once

// Mod Organizer 2's own files, read as text: an instance's ModOrganizer.ini
// (the game it manages, the profile selected, where its folders are) and a
// profile's modlist.txt (the mods, highest priority first, each enabled or
// not). Pure functions of the text: a file that is not what it should be
// gives an error line, never a guess. Platform-free.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// What ModOrganizer.ini says, its paths as written (UTF-8, Qt's escapes undone).
struct ModOrganizerIni {
    std::string game_name;        // [General] gameName
    std::string game_path;        // [General] gamePath, "" when absent
    std::string selected_profile; // [General] selected_profile, "Default" when absent
    std::string base_directory; // [Settings] base_directory, "" when absent: the instance's folder
    // [Settings] mod_directory, profiles_directory, overwrite_directory, as
    // written ("%BASE_DIR%/mods"); "" when absent: that name in the base directory.
    std::string mod_directory;
    std::string profiles_directory;
    std::string overwrite_directory;
    std::optional<std::string> error; // "line N: WHAT"
};

/// The settings of a ModOrganizer.ini text. Values in Qt's form:
/// `@ByteArray(...)` around the bytes, `\\` for a backslash and `\"` for a
/// quote, `\xHH` for a byte in a byte array and `\xHHHH` for a UTF-16 unit
/// elsewhere (a character past the BMP is a pair of them, `\xd83d\xde80`);
/// a value in quotes has them removed. An error for a `@ByteArray(` that
/// does not close, a surrogate not in a pair, a value that is not UTF-8 once
/// read, or a text without gamePath.
[[nodiscard]] ModOrganizerIni ParseModOrganizerIni(std::string_view text);

/// One line of modlist.txt.
struct ModListEntry {
    enum class State : std::uint8_t {
        enabled,   // +name
        disabled,  // -name
        unmanaged, // *name: a DLC or files Mod Organizer 2 does not manage
    };
    std::string name;
    State state{State::enabled};
    bool separator{false}; // a name ending in "_separator": a heading in the list, no mod

    friend bool operator==(const ModListEntry&, const ModListEntry&) = default;
};

struct ModList {
    /// As listed: the first line is the highest priority (the bottom of the
    /// manager's own list). None on an error.
    std::vector<ModListEntry> entries;
    std::optional<std::string> error; // "line N: WHAT"
};

/// The entries of a modlist.txt text: `#` lines are comments, blank lines
/// are skipped, CR before LF dropped; any other line starts with +, - or *
/// and a name in UTF-8. A line that does not is an error.
[[nodiscard]] ModList ParseModList(std::string_view text);

/// A profile's settings.ini says the profile keeps game INI files of its own
/// ([General] LocalSettings=true).
[[nodiscard]] bool HasLocalSettings(std::string_view settings_ini);

} // namespace check
