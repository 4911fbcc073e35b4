// The game's INI files, any bytes: up to three files split at zero bytes, read
// in the game's order. Every setting read has a key and no blanks around it or
// its value; each start-up setting's winning line is a line of the last file
// that sets it, holding the setting's name and value there; and an element is
// only taken for removed by the one value that removes it.

#include "FuzzCheck.h"
#include "GameIni.h"
#include "SFSE/AsciiCase.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// The lines of `text`, split at line feeds, to look up by number (from 1):
// made once per file, so that a long file does not take the harness itself
// a time that grows with the square of its lines.
class Lines {
public:
    explicit Lines(std::string_view text) {
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            lines_.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    // Line `number`, or none past the end.
    [[nodiscard]] std::optional<std::string_view> operator[](std::size_t number) const {
        return number >= 1 && number <= lines_.size() ? std::optional(lines_[number - 1])
                                                      : std::nullopt;
    }

private:
    std::vector<std::string_view> lines_;
};

bool holds_ignoring_case(std::string_view text, std::string_view part) {
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        if (SFSE::equal_ignoring_ascii_case(text.substr(at, part.size()), part)) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<check::IniFile> files;
    for (const char* name : {"Starfield.ini", "StarfieldPrefs.ini", "StarfieldCustom.ini"}) {
        const std::size_t end = files.size() == 2 ? std::string_view::npos : rest.find('\0');
        files.push_back({name, std::string(rest.substr(0, end))});
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }

    for (const check::IniFile& file : files) {
        const Lines lines(file.text);
        std::size_t previous = 0;
        for (const check::IniEntry& entry : check::ParseIni(file.text)) {
            FUZZ_CHECK(!entry.key.empty());
            FUZZ_CHECK(!blank(entry.key.front()) && !blank(entry.key.back()));
            FUZZ_CHECK(entry.value.empty() ||
                       (!blank(entry.value.front()) && !blank(entry.value.back())));
            FUZZ_CHECK(entry.line > previous);
            previous = entry.line;
            const auto line = lines[entry.line];
            FUZZ_CHECK(line && line->find(entry.key) != std::string_view::npos &&
                       line->find(entry.value) != std::string_view::npos);
        }
    }

    const check::GameIniSettings settings = check::ReadGameIni(files);
    for (const check::IniSetting setting : check::kIniSettings) {
        const std::optional<check::IniLine>& won = settings[setting];
        const std::string_view name = check::IniSettingName(setting);
        const auto sets = [&](const check::IniFile& file) {
            const auto entries = check::ParseIni(file.text);
            return check::FindIniEntry(entries, check::kIniSection, name) != nullptr;
        };
        const auto last = std::find_if(files.rbegin(), files.rend(), sets);
        FUZZ_CHECK(won.has_value() == (last != files.rend()));
        if (!won) {
            continue;
        }
        FUZZ_CHECK(won->file == last->name);
        const auto line = Lines(last->text)[won->line];
        FUZZ_CHECK(line && holds_ignoring_case(*line, name) &&
                   line->find(won->value) != std::string_view::npos);
    }

    for (const FlagKey& element : Keys::Elements) {
        if (const auto removal = check::IniRemoval(settings, element)) {
            FUZZ_CHECK(removal->value == (element.path == Keys::Intro.path ? "" : "0"));
        }
    }
    return 0;
}
