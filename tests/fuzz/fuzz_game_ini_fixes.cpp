// A game INI file as a player wrote it, through the check tool's reader and
// its fixes: the fixes that keep each element, done literally in their order
// on the file (each named line deleted by its number, which must hold the
// named text), leave a file that removes none of those elements; and every
// line the report quotes from a file leaves the tool as UTF-8 with no control
// character but the line breaks (PasteSafe).

#include "FuzzCheck.h"
#include "GameIni.h"
#include "PasteSafe.h"
#include "SFSE/Escape.h"
#include "config/Keys.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    return first == std::string_view::npos
               ? std::string_view{}
               : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The file's lines as an editor shows them: split at LF, a CR before it and
// the UTF-8 mark dropped from what is compared.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

std::string Shown(const std::string& line, std::size_t number) {
    std::string_view text = line;
    if (number == 1 && text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (text.ends_with('\r')) {
        text.remove_suffix(1);
    }
    return std::string(Trimmed(text));
}

void CheckFixes(std::string_view text) {
    const std::vector<check::IniFile> file{{"StarfieldCustom.ini", std::string(text)}};
    const check::GameIniSettings settings = check::ReadGameIni(file);
    std::vector<std::string> lines = Lines(text);
    check::IniDeletions deletions;
    std::vector<const FlagKey*> kept;
    for (const FlagKey& element : Keys::Elements) {
        const std::vector<check::IniLine> named = check::IniLinesToDelete(settings, element);
        if (named.empty()) {
            continue;
        }
        kept.push_back(&element);
        // Deleted in their order at the numbers the fix names, the lines are
        // the ones named.
        for (const check::IniLine& line : deletions.numbered(named)) {
            FUZZ_CHECK(line.line >= 1 && line.line <= lines.size());
            FUZZ_CHECK(Shown(lines[line.line - 1], line.line) == line.text);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line.line - 1));
        }
    }
    std::string fixed;
    for (const std::string& line : lines) {
        fixed += line + "\n";
    }
    const check::GameIniSettings after =
        check::ReadGameIni(std::vector<check::IniFile>{{"F", fixed}});
    for (const FlagKey* element : kept) {
        FUZZ_CHECK(!check::IniRemoval(after, *element));
    }
}

void CheckPasteSafe(std::string_view text) {
    const check::Account account{{{"/home/deck", check::PathStyle::posix, "~"},
                                  {"Z:\\home\\deck", check::PathStyle::windows, "~"}},
                                 {"deck"}};
    for (const bool full_paths : {false, true}) {
        std::string_view safe_text;
        const std::string safe = check::PasteSafe(text, account, full_paths);
        for (safe_text = safe; !safe_text.empty();) {
            const std::size_t length = SFSE::utf8_sequence_length(safe_text);
            FUZZ_CHECK(length != 0);
            const auto byte = static_cast<unsigned char>(safe_text.front());
            FUZZ_CHECK(length > 1 || byte == '\n' || (byte >= 0x20 && byte != 0x7F));
            safe_text.remove_prefix(length);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckFixes(text);
    CheckPasteSafe(text);
    return 0;
}
