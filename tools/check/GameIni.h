#pragma once

// The game's own INI files, read for the four start-up settings that the
// plugin also edits, and the rule for which element an INI line already
// removes. Platform-free: the caller reads the files.
//
// How a line reads: `[Section]` opens a section; `key=value` is a setting,
// the key and the value trimmed of spaces and tabs; a line whose first
// non-blank character is `;` or `#` is a comment, and so is any other line
// without `=`. A `;` after a value stays part of it, as Windows' profile
// functions keep it, and quotes stay too: so `sIntroSequence= ; off` and
// `sIntroSequence=""` are not taken for an empty sequence. Where the game
// might read a line either way, the reader claims no removal. Section and key
// names compare without regard to ASCII letter case; where a setting occurs
// more than once the last occurrence wins, within a file and across the files
// in the order the game reads them.

#include "config/Keys.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// One `key=value` line as written, with its section's name as written ("" for
/// a line before any section), its line number, counting from 1, and its text
/// trimmed of spaces and tabs (how a player finds it in an editor).
struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
    std::size_t line{0};
    std::string text{};
};

/// The settings of an INI text, bytes as read: a UTF-8 byte order mark is
/// skipped; lines end at LF, a CR before it dropped. In file order. Never
/// fails: what does not read as a setting or a section is not one.
[[nodiscard]] std::vector<IniEntry> ParseIni(std::string_view text);

/// The entry that wins for `key` in `section` (the last one), or null.
[[nodiscard]] const IniEntry* FindIniEntry(std::span<const IniEntry> entries,
                                           std::string_view section, std::string_view key) noexcept;

/// The start-up settings the game reads from [General] and the plugin edits,
/// in the order of the plugin's element table (Elements.h), which names them.
enum class IniSetting : std::uint8_t {
    main_menu_delay,    // uMainMenuDelayBeforeAllowSkip
    preload_intro,      // bPreloadIntroSequence
    intro_sequence,     // sIntroSequence
    message_of_the_day, // bEnableMessageOfTheDay
};
inline constexpr std::array kIniSettings{IniSetting::main_menu_delay, IniSetting::preload_intro,
                                         IniSetting::intro_sequence,
                                         IniSetting::message_of_the_day};
inline constexpr std::string_view kIniSection = "General";

/// The setting's name as the game writes it, for example "sIntroSequence".
[[nodiscard]] std::string_view IniSettingName(IniSetting setting) noexcept;

/// One INI file as the caller read it: `name` is how the report names it
/// (a path, masked or not), `text` its bytes.
struct IniFile {
    std::string name;
    std::string text;
};

/// A setting's line: its file's name, its line number, its value and its text
/// as written.
struct IniLine {
    std::string file;
    std::size_t line{0};
    std::string value;
    std::string text{};

    bool operator==(const IniLine&) const = default;
};

/// Each start-up setting's winning line, indexed by IniSetting (empty where no
/// file sets it), and every line that sets it, in the order the game reads them.
struct GameIniSettings {
    std::array<std::optional<IniLine>, kIniSettings.size()> lines;
    std::array<std::vector<IniLine>, kIniSettings.size()> every;

    [[nodiscard]] const std::optional<IniLine>& operator[](IniSetting setting) const noexcept {
        return lines[static_cast<std::size_t>(setting)];
    }
};

/// Reads `files` in the order the game does (Starfield.ini in the game folder,
/// then StarfieldPrefs.ini and StarfieldCustom.ini in Documents\My Games\Starfield);
/// the caller leaves out a file that is not there.
[[nodiscard]] GameIniSettings ReadGameIni(std::span<const IniFile> files);

/// The winning line by which the game's INI already removes what `element`
/// governs, or nothing: Keys::Delay by uMainMenuDelayBeforeAllowSkip=0,
/// Keys::Intro by an empty sIntroSequence (the game skips the intro when the
/// sequence names nothing; bPreloadIntroSequence=0 only stops preloading it, so
/// alone it removes nothing), Keys::Motd by bEnableMessageOfTheDay=0. Only the
/// text "0" counts as zero: the words the game might also read so ("false",
/// "00") are not claimed. Nothing for any other key (the logos have no INI
/// setting).
[[nodiscard]] std::optional<IniLine> IniRemoval(const GameIniSettings& settings,
                                                const FlagKey& element);

/// The lines to delete so that the game's INI no longer removes what `element`
/// governs: with a winning line that removes it (IniRemoval), every line of
/// that setting whose value removes it, in the order the game reads them; the
/// earlier ones would win once the last is gone. Empty when nothing removes it.
[[nodiscard]] std::vector<IniLine> IniLinesToDelete(const GameIniSettings& settings,
                                                    const FlagKey& element);

/// The lines of the game's INI files that fixes delete, each fix's lines
/// numbered as they are once every line of the fixes before it is deleted,
/// so that fixes done in their order delete only the lines they name.
class IniDeletions {
public:
    /// `lines` (as IniLinesToDelete gives them), each with its number once
    /// the lines counted so far are deleted. Counts them as done for the next fix.
    [[nodiscard]] std::vector<IniLine> numbered(std::span<const IniLine> lines);

private:
    std::vector<IniLine> done_;
};

} // namespace check
