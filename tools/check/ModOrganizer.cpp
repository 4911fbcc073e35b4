#include "ModOrganizer.h"

#include "GameIni.h"
#include "SFSE/AsciiCase.h"
#include "SFSE/AsciiDigits.h"
#include "SFSE/Utf8.h"
#include "TextEncoding.h"

#include <fmt/format.h>
#include <optional>

namespace check {
namespace {

int HexDigit(char c) {
    if (SFSE::is_ascii_digit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsHighSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A surrogate not in a pair stands for no character: a name with it is no
// folder's on the disk.
std::string LoneSurrogate(unsigned unit) {
    return fmt::format("\\x{:x}: half of a character (a lone UTF-16 surrogate), no character",
                       unit);
}

// The hex digits of a \x escape whose x is at value[i], at most `most`;
// `i` left on the last digit. Nothing for none.
std::optional<unsigned> HexEscape(std::string_view value, std::size_t& i, std::size_t most) {
    unsigned unit = 0;
    std::size_t digits = 0;
    while (digits < most && i + 1 < value.size() && HexDigit(value[i + 1]) >= 0) {
        unit = unit * 16 + static_cast<unsigned>(HexDigit(value[++i]));
        ++digits;
    }
    return digits == 0 ? std::nullopt : std::optional<unsigned>(unit);
}

// A value as Qt's QSettings writes it, or an error.
std::optional<std::string> QtValue(std::string_view value, std::string& out) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    constexpr std::string_view byte_array = "@ByteArray(";
    const bool bytes = value.starts_with(byte_array);
    if (bytes) {
        if (!value.ends_with(')')) {
            return "a @ByteArray( that does not close";
        }
        value = value.substr(byte_array.size(), value.size() - byte_array.size() - 1);
    }
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        if (next == 'x') {
            // In a byte array \x gives a byte (two hex digits); in text, a
            // UTF-16 unit (up to four), which is written here in UTF-8: a
            // character past the BMP is two units, a surrogate pair, each
            // its own \x.
            const std::optional<unsigned> unit = HexEscape(value, i, bytes ? 2 : 4);
            if (!unit) {
                return "a \\x without hex digits";
            }
            if (bytes) {
                out += static_cast<char>(*unit);
                continue;
            }
            unsigned code = *unit;
            if (IsHighSurrogate(code)) {
                std::size_t low_at = i + 2;
                const std::optional<unsigned> low = value.substr(i + 1).starts_with("\\x")
                                                        ? HexEscape(value, low_at, 4)
                                                        : std::nullopt;
                if (!low || !IsLowSurrogate(*low)) {
                    return LoneSurrogate(code);
                }
                code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
                i = low_at;
            } else if (IsLowSurrogate(code)) {
                return LoneSurrogate(code);
            }
            SFSE::append_utf8(out, code);
        } else {
            out += next; // \\ and \" stand for the character itself
        }
    }
    return std::nullopt;
}

// Whether `text` is UTF-8, as every name and path Mod Organizer 2 writes is:
// what is not cannot name a file on Windows.
bool IsUtf8(std::string_view text) {
    return CheckTextEncoding(text).encoding == TextEncoding::utf8;
}

} // namespace

ModOrganizerIni ParseModOrganizerIni(std::string_view text) {
    ModOrganizerIni ini;
    ini.selected_profile = "Default";
    const std::vector<IniEntry> entries = ParseIni(text);
    const auto read = [&](std::string_view section, std::string_view key, std::string& into) {
        const IniEntry* entry = FindIniEntry(entries, section, key);
        if (entry == nullptr || ini.error) {
            return;
        }
        if (auto error = QtValue(entry->value, into)) {
            ini.error = fmt::format("line {}: {}: {}", entry->line, entry->key, *error);
        } else if (!IsUtf8(into)) {
            ini.error = fmt::format("line {}: {}: not UTF-8 text", entry->line, entry->key);
        }
    };
    read("General", "gameName", ini.game_name);
    read("General", "gamePath", ini.game_path);
    read("General", "selected_profile", ini.selected_profile);
    read("Settings", "base_directory", ini.base_directory);
    read("Settings", "mod_directory", ini.mod_directory);
    read("Settings", "profiles_directory", ini.profiles_directory);
    read("Settings", "overwrite_directory", ini.overwrite_directory);
    if (!ini.error && ini.game_path.empty()) {
        ini.error = "no gamePath in [General]: not an instance's ModOrganizer.ini";
    }
    return ini;
}

ModList ParseModList(std::string_view text) {
    ModList list;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        ModListEntry entry;
        switch (line.front()) {
        case '+':
            entry.state = ModListEntry::State::enabled;
            break;
        case '-':
            entry.state = ModListEntry::State::disabled;
            break;
        case '*':
            entry.state = ModListEntry::State::unmanaged;
            break;
        default:
            return {
                {},
                fmt::format("line {}: starts with neither +, - nor *: not a mod's line", number)};
        }
        entry.name = std::string(line.substr(1));
        if (entry.name.empty()) {
            return {{}, fmt::format("line {}: a mod's line without a name", number)};
        }
        if (!IsUtf8(entry.name)) {
            return {{}, fmt::format("line {}: the mod's name is not UTF-8 text", number)};
        }
        entry.separator = SFSE::ascii_folded(entry.name).ends_with("_separator");
        list.entries.push_back(std::move(entry));
    }
    return list;
}

bool HasLocalSettings(std::string_view settings_ini) {
    const std::vector<IniEntry> entries = ParseIni(settings_ini);
    const IniEntry* entry = FindIniEntry(entries, "General", "LocalSettings");
    return entry != nullptr && SFSE::equal_ignoring_ascii_case(entry->value, "true");
}

} // namespace check
