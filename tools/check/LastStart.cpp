/*
 * Reads two kinds of log line by line and decides whether what they say still holds for the files
 * as they are now. ReadExtenderLog matches each line against the known shapes and collects entries
 * about one plugin; DecidingEntry picks the one that counts, and NamedIn takes the versions from
 * it and from the start line. ReadPluginLog fills the same NamedVersions from the plugin's own
 * log. ChangedSince then compares those versions, or else the write time that LogWritten gives,
 * with each deciding file.
 */
#include "LastStart.h"

#include "SFSE/AsciiCase.h"
#include "SFSE/AsciiDigits.h"
#include "SFSE/Interfaces.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <system_error>
#include <utility>

namespace check {
namespace {

// Gives a view into `text`, not a copy, so it lives only as long as the text it was cut from. A
// text of nothing but blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

// Whether `text` starts with `prefix` (lower case) in any letter case.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           SFSE::equal_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

std::string_view FileName(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::optional<std::uint32_t> Hex8(std::string_view text) {
    // Eight digits of 4 bits fill the 32-bit value exactly, so the shifts below lose nothing.
    if (text.size() != 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : text) {
        const char lower = SFSE::ascii_lower(c);
        if (SFSE::is_ascii_digit(c)) {
            value = value << 4 | static_cast<std::uint32_t>(c - '0');
        } else if (lower >= 'a' && lower <= 'f') {
            value = value << 4 | static_cast<std::uint32_t>(lower - 'a' + 10);
        } else {
            return std::nullopt;
        }
    }
    return value;
}

// "A.B.C.D", four decimal parts of at most 65535 without leading zeros, as
// REL::Version::to_string writes them; nothing for any other text.
std::optional<REL::Version> DottedVersion(std::string_view text) {
    std::array<std::uint16_t, 4> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The last part takes all that remains, so "1.2.3.4.5" fails on the dot within "4.5" and
        // trailing text fails as well.
        const std::size_t end = i + 1 < parts.size() ? text.find('.') : text.size();
        const std::string_view part = text.substr(0, end);
        // At most five digits means at most 99999, which the 32-bit sum holds; the limit of 65535
        // is tested after it.
        if (end == std::string_view::npos || part.empty() || part.size() > 5 ||
            (part.size() > 1 && part.front() == '0') ||
            !std::all_of(part.begin(), part.end(),
                         [](char c) { return SFSE::is_ascii_digit(c); })) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (const char c : part) {
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        if (value > 0xFFFF) {
            return std::nullopt;
        }
        parts[i] = static_cast<std::uint16_t>(value);
        // Steps over the part and its dot. For the last part `end + 1` lies beyond the text, and
        // the min keeps the removal within it.
        text.remove_prefix(std::min(text.size(), end + 1));
    }
    return REL::Version{parts[0], parts[1], parts[2], parts[3]};
}

// "... runtime: initialize (version = X.Y.Z HHHHHHHH ...)".
std::optional<ExtenderStart> ReadStart(std::string_view line) {
    constexpr std::string_view marker = "runtime: initialize (version = ";
    // The offset found in the folded copy is used on `line` itself, which relies on folding
    // keeping every character in its place.
    const std::size_t at = SFSE::ascii_folded(line).find(marker);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = line.substr(at + marker.size());
    const std::size_t space = rest.find(' ');
    const std::string_view version = rest.substr(0, space);
    if (space == std::string_view::npos || version.empty() ||
        !std::all_of(version.begin(), version.end(),
                     [](char c) { return c == '.' || SFSE::is_ascii_digit(c); })) {
        return std::nullopt;
    }
    const std::string_view after = rest.substr(space + 1);
    const auto packed = Hex8(after.substr(0, 8));
    // The digits must end here: a ninth one would mean a longer number, of which the first eight
    // say nothing.
    if (!packed || (after.size() > 8 && after[8] != ' ' && after[8] != ')')) {
        return std::nullopt;
    }
    // Fields of 8, 8, 12 and 4 bits from the top: 010A07E0 splits into 01, 0A, 07E and 0, which is
    // 1.10.126.0.
    return ExtenderStart{std::string(version),
                         {static_cast<std::uint16_t>(*packed >> 24),
                          static_cast<std::uint16_t>(*packed >> 16 & 0xFF),
                          static_cast<std::uint16_t>(*packed >> 4 & 0xFFF),
                          static_cast<std::uint16_t>(*packed & 0xF)}};
}

// The views point into the log line that was read, so they must not outlive it; Result copies the
// text that an entry keeps.
struct PluginLine {
    std::string_view path;
    std::string_view name; // the record's
    std::string_view result;
    std::optional<REL::Version> version{}; // the record's, where it names one
};

// "plugin PATH (HHHHHHHH NAME HHHHHHHH) RESULT (handle N)", RESULT possibly
// empty. The path may hold " (" itself ("sfse-stillfront (1).dll").
std::optional<PluginLine> ReadPluginLine(std::string_view line) {
    constexpr std::string_view prefix = "plugin ";
    if (!StartsWith(line, prefix)) {
        return std::nullopt;
    }
    // The record's version, " HHHHHHHH)": every place it may end, in order.
    std::vector<std::size_t> closes;
    // Starting at 9 keeps `close - 9` from wrapping: a space and eight digits must fit before the
    // parenthesis.
    for (std::size_t close = line.find(')', 9); close != std::string_view::npos;
         close = line.find(')', close + 1)) {
        if (line[close - 9] == ' ' && Hex8(line.substr(close - 8, 8))) {
            closes.push_back(close);
        }
    }
    auto close = closes.begin();
    for (std::size_t open = line.find(" (", prefix.size()); open != std::string_view::npos;
         open = line.find(" (", open + 1)) {
        const std::size_t layout = open + 2;
        // The length test comes first, since it is what keeps `layout + 8` within the line. A "
        // (1)" in the path fails the digit test, and the search goes on to the next parenthesis.
        if (layout + 9 > line.size() || !Hex8(line.substr(layout, 8)) || line[layout + 8] != ' ') {
            continue;
        }
        const std::size_t name = layout + 9;
        // Nine characters, the space and the version's digits, must lie between `name` and the
        // close. With an empty record name, as in "(00000000  00000000)", the close is at exactly
        // `name + 9`; any nearer one would make the record's length below wrap. `close` only moves
        // forward, because a later `open` needs a later close.
        close =
            std::find_if(close, closes.end(), [name](std::size_t at) { return at >= name + 9; });
        if (close == closes.end()) {
            // Every later `open` would need a close further on still, so none can match.
            break;
        }
        std::string_view result = Trimmed(line.substr(*close + 1));
        if (const std::size_t handle = SFSE::ascii_folded(result).rfind("(handle ");
            handle != std::string_view::npos && result.ends_with(')')) {
            // For "(handle 12)" the length is 11 - 1 - 0 - 8 = 2, giving "12". The text after the
            // last "(handle " ends with the closing parenthesis, so the length cannot go below
            // zero.
            const std::string_view number =
                result.substr(handle + 8, result.size() - 1 - handle - 8);
            if (!number.empty() && std::all_of(number.begin(), number.end(),
                                               [](char c) { return SFSE::is_ascii_digit(c); })) {
                // A result that was nothing but the handle becomes empty here, which tells
                // ReadExtenderLog to look for it on the next line.
                result = Trimmed(result.substr(0, handle));
            }
        }
        const std::string_view record = line.substr(name, *close - 9 - name);
        // `closes` holds only places where Hex8 succeeded, so there is a value to take.
        const std::uint32_t packed = *Hex8(line.substr(*close - 8, 8));
        // No record read: "(00000000  00000000)".
        const bool named = !record.empty() || packed != 0;
        return PluginLine{Trimmed(line.substr(prefix.size(), open - prefix.size())), record, result,
                          named ? std::optional(SFSE::UnpackPluginVersion(packed)) : std::nullopt};
    }
    return std::nullopt;
}

// "couldn't load plugin PATH (Last Error: N)": Windows' loader refused the DLL.
std::optional<PluginLine> ReadLoaderRefusal(std::string_view line) {
    constexpr std::string_view prefix = "couldn't load plugin ";
    constexpr std::string_view error = " (last error: ";
    // The last match is taken, so a path that holds the same words stays whole. The space that
    // ends the prefix can also be the one that starts `error`; then no path lies between them, and
    // `at < prefix.size()` refuses the line.
    const std::size_t at = SFSE::ascii_folded(line).rfind(error);
    if (!StartsWith(line, prefix) || at == std::string_view::npos || at < prefix.size() ||
        !line.ends_with(')')) {
        return std::nullopt;
    }
    // The result keeps its "(Last Error: N)" text, in which Meaning finds the number. There is no
    // record, so name and version stay empty.
    return PluginLine{
        Trimmed(line.substr(prefix.size(), at - prefix.size())), {}, line.substr(at + 1)};
}

// Whether `text` holds `number` as a number of its own ("(Last Error: 126)",
// not "1.10.126" or "x126"); `text` in lower case.
bool HoldsNumber(std::string_view text, std::string_view number) {
    const auto part_of_word = [](char c) {
        return SFSE::is_ascii_digit(c) || c == '.' || (c >= 'a' && c <= 'z');
    };
    for (std::size_t at = text.find(number); at != std::string_view::npos;
         at = text.find(number, at + 1)) {
        const std::size_t end = at + number.size();
        if ((at == 0 || !part_of_word(text[at - 1])) &&
            (end == text.size() || !part_of_word(text[end]))) {
            return true;
        }
    }
    return false;
}

// Words of a result that blame a version (the game's, the extender's).
constexpr std::array<std::string_view, 10> kVersionWords{
    "runtime",     "version",       "incompatible", "not compatible", "outdated",
    "unsupported", "not supported", "too old",      "too new",        "mismatch"};

// The order decides. The loader's error numbers come before any words, and "no version data" must
// be tested before kVersionWords, whose "version" it contains and which would turn it into
// game_version.
Refusal Meaning(std::string_view result) {
    const std::string text = SFSE::ascii_folded(result);
    if (HoldsNumber(text, "126")) {
        return Refusal::dll_missing;
    }
    if (HoldsNumber(text, "193")) {
        return Refusal::damaged_dll;
    }
    if (text.find("no version data") != std::string::npos) {
        return Refusal::no_version_data;
    }
    const bool blames =
        std::any_of(kVersionWords.begin(), kVersionWords.end(), [&text](std::string_view word) {
            return text.find(word) != std::string::npos;
        });
    return blames ? Refusal::game_version : Refusal::unknown;
}

// Turns a result text into an entry, the same way whether it stood on the plugin's line or on the
// one after. Anything that does not start with "loaded correctly" is a refusal, even when Meaning
// finds no reason in it.
PluginEntry Result(std::size_t line, std::string_view result,
                   const std::optional<REL::Version>& version) {
    if (StartsWith(result, "loaded correctly")) {
        return {PluginEntry::Says::loaded, line, {}, Refusal::unknown, version};
    }
    return {PluginEntry::Says::refused, line, std::string(result), Meaning(result), version};
}

// Whether a line of no known shape names the DLL (as a path's last part) or
// the record by its name as a word of its own; a word between two that hold
// a separator is taken for a folder's, inside a path with spaces.
bool Names(std::string_view line, std::string_view dll, std::string_view record_name) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        std::string_view word = line.substr(at, end - at);
        const std::size_t first = word.find_first_not_of("([{<'\"");
        word = first == std::string_view::npos ? std::string_view{} : word.substr(first);
        // When nothing but closing marks is left, find_last_not_of gives npos, and npos + 1 is 0,
        // so the word becomes empty and is dropped.
        word = word.substr(0, word.find_last_not_of(")]}>'\",;:.!?") + 1);
        if (!word.empty()) {
            words.push_back(word);
        }
        at = end + 1;
    }
    // The first and the last word that hold a separator.
    std::size_t first = words.size();
    // With no separator in the line, `first` stays at the word count and `last` at 0, so no word
    // is taken for part of a path.
    std::size_t last = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].find_first_of("\\/") != std::string_view::npos) {
            first = std::min(first, i);
            last = i;
        }
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (SFSE::equal_ignoring_ascii_case(FileName(words[i]), dll)) {
            return true;
        }
        // In "C:\My Foo Files\x.dll" words 0 and 2 hold separators, so "Foo" at 1 is a folder's
        // and does not count as the record's name.
        const bool in_path = first < i && i < last;
        if (!record_name.empty() && !in_path &&
            SFSE::equal_ignoring_ascii_case(words[i], record_name)) {
            return true;
        }
    }
    return false;
}

} // namespace

ExtenderLog ReadExtenderLog(std::span<const std::string> lines, std::string_view dll,
                            std::string_view record_name) {
    ExtenderLog log;
    // The entry open at the line before: after "checking plugin PATH" its
    // plugin line belongs to it; after the plugin's line with no result,
    // its result.
    enum class Open : std::uint8_t { none, checking, result } open{Open::none};
    bool ours = false;
    std::size_t opened_at = 0;
    std::string_view checked;            // the file of the last "checking plugin" line
    std::optional<REL::Version> pending; // the version of the plugin line awaiting its result
    const auto is_ours = [dll](std::string_view path) {
        return SFSE::equal_ignoring_ascii_case(FileName(path), dll);
    };
    // Adds a line's index once and keeps the list ascending. An index at or below the last one is
    // dropped, so an earlier line must be added before a later one.
    const auto belongs = [&log](std::size_t line) {
        if (log.plugin_lines.empty() || log.plugin_lines.back() < line) {
            log.plugin_lines.push_back(line);
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty()) {
            continue;
        }
        // Whatever was open lasts for one line that is not blank: it is closed here before the
        // line is read, and only the branches below open anew. So a "checking plugin" line
        // followed by another one leaves no entry.
        const Open before = std::exchange(open, Open::none);
        const bool was_ours = std::exchange(ours, false);
        if (!log.start) {
            if ((log.start = ReadStart(line))) {
                continue;
            }
        }
        if (StartsWith(line, "checking plugin ")) {
            open = Open::checking;
            // 16 is the length of "checking plugin " with its space.
            checked = FileName(Trimmed(line.substr(16)));
            ours = is_ours(checked);
            opened_at = i;
            if (ours) {
                belongs(i);
            }
            continue;
        }
        const auto plugin = ReadPluginLine(line);
        const auto refusal = plugin ? std::nullopt : ReadLoaderRefusal(line);
        if (plugin || refusal) {
            const PluginLine& read = plugin ? *plugin : *refusal;
            // A plugin line also counts by its record's name, so a renamed DLL is still found. A
            // loader refusal names no record and can match by file alone.
            if (!is_ours(read.path) && (!plugin || record_name.empty() ||
                                        !SFSE::equal_ignoring_ascii_case(read.name, record_name))) {
                continue;
            }
            if (before == Open::checking &&
                SFSE::equal_ignoring_ascii_case(checked, FileName(read.path))) {
                // The "checking plugin" line could not be known as ours when it was read, as only
                // the record's name shows it. It goes in before line `i`, or `belongs` would drop
                // it; if it is already there, nothing is added.
                belongs(opened_at); // a copy's, named by its file alone
            }
            belongs(i);
            if (plugin && read.result.empty()) {
                // No entry is made yet: the next line supplies the result and the index, `pending`
                // the version. If the log ends here, this start has no entry.
                open = Open::result;
                ours = true;
                pending = read.version;
            } else {
                log.entries.push_back(Result(i, read.result, read.version));
            }
            continue;
        }
        // This line names a folder, not a plugin. Without the skip, a directory such as "C:\My
        // Foo" would let Names find the record "Foo" in it and report an unknown shape.
        if (StartsWith(line, "plugin directory = ")) {
            continue;
        }
        // The known shapes were tried first, so a "checking plugin" or plugin line that follows an
        // empty result is read as itself and not as the missing result.
        if (before == Open::result && was_ours) {
            belongs(i);
            log.entries.push_back(Result(i, line, pending));
        } else if ((before == Open::checking && was_ours) || Names(line, dll, record_name)) {
            belongs(i);
            log.entries.push_back({PluginEntry::Says::unknown_shape, i, {}, Refusal::unknown});
        }
    }
    return log;
}

// The pointer leads into `log.entries` and holds only while the log lives unchanged. A refusal
// followed by a load gives the load, a refusal with an unknown shape gives the refusal, and a load
// with an unknown shape gives the unknown one.
const PluginEntry* DecidingEntry(const ExtenderLog& log) {
    const auto first = [&log](PluginEntry::Says says) -> const PluginEntry* {
        const auto found = std::find_if(log.entries.begin(), log.entries.end(),
                                        [says](const PluginEntry& e) { return e.says == says; });
        return found == log.entries.end() ? nullptr : &*found;
    };
    const PluginEntry* loaded = first(PluginEntry::Says::loaded);
    if (const PluginEntry* refused = first(PluginEntry::Says::refused); refused && !loaded) {
        return refused;
    }
    if (const PluginEntry* unknown = first(PluginEntry::Says::unknown_shape)) {
        return unknown;
    }
    return loaded;
}

NamedVersions NamedIn(const ExtenderLog& log) {
    const PluginEntry* entry = DecidingEntry(log);
    return {entry ? entry->version : std::nullopt,
            log.start ? std::optional(log.start->game) : std::nullopt};
}

// The first line that yields a valid version wins for each of the two. A version that
// DottedVersion cannot read leaves its field empty, so a later line may still fill it.
NamedVersions ReadPluginLog(std::span<const std::string> lines, std::string_view name) {
    NamedVersions named;
    for (const std::string& whole : lines) {
        const std::string_view line = Trimmed(whole);
        constexpr std::string_view level = " [I] ";
        const std::size_t at = line.find(level);
        if (!line.starts_with('[') || at == std::string_view::npos) {
            continue;
        }
        const std::string_view message = line.substr(at + level.size());
        const std::string start_up = std::string(name) + " v";
        if (!named.plugin && message.starts_with(start_up)) {
            named.plugin = DottedVersion(message.substr(start_up.size()));
        } else if (constexpr std::string_view game = "game ";
                   !named.game && message.starts_with(game)) {
            const std::string_view rest = message.substr(game.size());
            const std::size_t on = rest.find(" on ");
            if (on != std::string_view::npos) {
                named.game = DottedVersion(rest.substr(0, on));
            }
        }
    }
    return named;
}

std::optional<std::filesystem::file_time_type> LogWritten(const std::filesystem::path& log) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(log, error)) {
        return std::nullopt;
    }
    const auto written = std::filesystem::last_write_time(log, error);
    // The overload with an error code does not throw; its returned time means nothing when `error`
    // is set, for instance when the file vanished after the check above.
    return error ? std::nullopt : std::optional(written);
}

std::string WrittenText(std::filesystem::file_time_type written) {
    // The file clock may count from another epoch and in other ticks than the system clock, while
    // to_time_t takes the system clock's own time point; hence the conversion and then the cast.
    const auto system = std::chrono::file_clock::to_sys(written);
    return fmt::format(
        "{:%Y-%m-%d %H:%M:%S}",
        fmt::localtime(std::chrono::system_clock::to_time_t(
            std::chrono::time_point_cast<std::chrono::system_clock::duration>(system))));
}

// Returns a pointer into `files`, whose order decides which of several changed files is named.
const DecidingFile* ChangedSince(std::filesystem::file_time_type log_written,
                                 const NamedVersions& named, std::span<const DecidingFile> files) {
    const auto changed = [&](const DecidingFile& file) {
        const std::optional<REL::Version>& then = file.judged == Judged::plugin_dll ? named.plugin
                                                  : file.judged == Judged::game     ? named.game
                                                                                    : std::nullopt;
        // With both versions known they settle it alone, whatever the write times: a DLL written
        // again after the log with the same version counts as unchanged. A missing version on
        // either side falls through to the time.
        if (then && file.version) {
            // The extender's log holds versions packed, parts cut to their fields.
            return SFSE::PackPluginVersion(*then) != SFSE::PackPluginVersion(*file.version);
        }
        // A file written at the very moment of the log counts as unchanged.
        return file.written > log_written;
    };
    const auto first = std::find_if(files.begin(), files.end(), changed);
    return first == files.end() ? nullptr : &*first;
}

} // namespace check
