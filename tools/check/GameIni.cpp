/*
 * Turns the text of INI files into line entries and works out which of them decide the start-up
 * settings. ParseIni splits one text; ReadGameIni runs it over the files in the caller's order and
 * gathers each setting's lines, the last one winning. IniRemoval and IniLinesToDelete then test
 * those lines against one table of removing values, so both agree on what counts as a removal. The
 * static assertions tie that table and IniSetting to the element table, since array positions link
 * the three. IniDeletions alone keeps state between calls: the lines already handed out.
 */
#include "GameIni.h"

#include "Elements.h"
#include "SFSE/AsciiCase.h"
#include "TextEncoding.h"

#include <algorithm>

namespace check {
namespace {

// Blank or empty text gives an empty view. A CR is not trimmed, so ParseIni drops it first.
std::string_view Trimmed(std::string_view text) noexcept {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The settings the plugin's setting elements change, "key:Section" each, in
// the table's order: the order of IniSetting.
constexpr auto kElementSettings = [] {
    // Filled at compile time: a change too many would write past the array and fail to compile,
    // and one too few would leave an empty name, which the assertion on ':' below rejects.
    std::array<std::string_view, Elements::kSettingChanges> names{};
    auto next = names.begin();
    for (const Element& element : Elements::Settings) {
        for (const SettingChange& change : element.settings) {
            *next++ = change.name;
        }
    }
    return names;
}();
static_assert(kElementSettings.size() == kIniSettings.size());
static_assert(std::ranges::all_of(kElementSettings, [](std::string_view name) {
    return name.find(':') != std::string_view::npos &&
           name.substr(name.find(':') + 1) == kIniSection;
}));

// The setting whose value removes what `element` governs, and whether a value does.
struct Removal {
    // Compared with FlagKey::path, so an element without a row here has no removal.
    std::string_view element;
    IniSetting setting;
    bool (*removes)(std::string_view value);
};
constexpr std::array kRemovals{
    Removal{Keys::Delay.path, IniSetting::main_menu_delay,
            [](std::string_view value) { return value == "0"; }},
    Removal{Keys::Intro.path, IniSetting::intro_sequence,
            [](std::string_view value) { return value.empty(); }},
    Removal{Keys::Motd.path, IniSetting::message_of_the_day,
            [](std::string_view value) { return value == "0"; }},
};

// Each removal's setting is one that its element changes in the table, so the
// order of IniSetting cannot drift from the table's.
static_assert(std::ranges::all_of(kRemovals, [](const Removal& removal) {
    const std::string_view setting = kElementSettings[static_cast<std::size_t>(removal.setting)];
    return std::ranges::any_of(Elements::Settings, [&](const Element& element) {
        return element.key.path == removal.element &&
               std::ranges::count(element.settings, setting, &SettingChange::name) == 1;
    });
}));

} // namespace

std::vector<IniEntry> ParseIni(std::string_view text) {
    std::vector<IniEntry> entries;
    std::string section;
    std::size_t number = 0;
    // The loop ends when nothing is left, so a final line feed adds no empty line: "a=1\n" is one
    // line.
    for (std::string_view rest = SkipUtf8Bom(text); !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Counted before any line is skipped, so comments, headers and blank lines keep the
        // numbers in step with an editor's.
        ++number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        line = Trimmed(line);
        if (line.starts_with(';') || line.starts_with('#')) {
            continue;
        }
        if (line.starts_with('[')) {
            // A header without ']' is skipped and the section before it stays open. Text after the
            // first ']' is ignored.
            if (const std::size_t close = line.find(']'); close != std::string_view::npos) {
                section = Trimmed(line.substr(1, close - 1));
            }
            continue;
        }
        // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        // A line such as "=5" names no key and gives no entry, while "key=" is kept with an empty
        // value, which is what an intro removal looks for.
        if (!key.empty()) {
            entries.push_back({section, std::string(key),
                               std::string(Trimmed(line.substr(equals + 1))), number,
                               std::string(line)});
        }
    }
    return entries;
}

const IniEntry* FindIniEntry(std::span<const IniEntry> entries, std::string_view section,
                             std::string_view key) noexcept {
    // Searched from the end, so the first match is the last occurrence. The pointer refers into
    // the caller's entries and lasts only as long as they do.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (SFSE::equal_ignoring_ascii_case(entry->key, key) &&
            SFSE::equal_ignoring_ascii_case(entry->section, section)) {
            return &*entry;
        }
    }
    return nullptr;
}

std::string_view IniSettingName(IniSetting setting) noexcept {
    // The static assertions guarantee a ':' in each name, so the cut always lands before the
    // section.
    const std::string_view name = kElementSettings[static_cast<std::size_t>(setting)];
    return name.substr(0, name.find(':'));
}

GameIniSettings ReadGameIni(std::span<const IniFile> files) {
    GameIniSettings settings;
    for (const IniFile& file : files) {
        const std::vector<IniEntry> entries = ParseIni(file.text);
        for (const IniSetting setting : kIniSettings) {
            const auto index = static_cast<std::size_t>(setting);
            for (const IniEntry& entry : entries) {
                if (SFSE::equal_ignoring_ascii_case(entry.key, IniSettingName(setting)) &&
                    SFSE::equal_ignoring_ascii_case(entry.section, kIniSection)) {
                    settings.every[index].push_back(
                        IniLine{file.name, entry.line, entry.value, entry.text});
                }
            }
            // `every` grows across files, so its last line is the winner so far. A file that does
            // not set the value leaves the earlier file's winner in place.
            if (!settings.every[index].empty()) {
                settings.lines[index] = settings.every[index].back();
            }
        }
    }
    return settings;
}

std::optional<IniLine> IniRemoval(const GameIniSettings& settings, const FlagKey& element) {
    for (const Removal& removal : kRemovals) {
        if (removal.element == element.path) {
            const std::optional<IniLine>& line = settings[removal.setting];
            // Only the winning line is tested: with uMainMenuDelayBeforeAllowSkip=0 in one file
            // and =5 in a later one, nothing is removed.
            if (line && removal.removes(line->value)) {
                return line;
            }
        }
    }
    return std::nullopt;
}

std::vector<IniLine> IniLinesToDelete(const GameIniSettings& settings, const FlagKey& element) {
    std::vector<IniLine> lines;
    // Without a winning removal there is nothing to undo, even if an overridden line holds a
    // removing value.
    if (!IniRemoval(settings, element)) {
        return lines;
    }
    for (const Removal& removal : kRemovals) {
        if (removal.element == element.path) {
            for (const IniLine& line : settings.every[static_cast<std::size_t>(removal.setting)]) {
                // Lines with other values stay: of 0, 5 and 0 the first and third are listed, and
                // 5 wins once they are gone.
                if (removal.removes(line.value)) {
                    lines.push_back(line);
                }
            }
        }
    }
    return lines;
}

std::vector<IniLine> IniDeletions::numbered(std::span<const IniLine> lines) {
    std::vector<IniLine> renumbered;
    for (const IniLine& line : lines) {
        // Each line deleted above it in the same file before it moves it up.
        const auto above = std::count_if(done_.begin(), done_.end(), [&](const IniLine& gone) {
            return gone.file == line.file && gone.line < line.line;
        });
        renumbered.push_back(line);
        renumbered.back().line -= static_cast<std::size_t>(above);
        // Stored with its original number, because the comparison above needs original numbers on
        // both sides. Lines of the same call count too: 3 and 7 of one file come out as 3 and 6,
        // and a later call with 10 gives 8.
        done_.push_back(line);
    }
    return renumbered;
}

} // namespace check
