// The address library's file names, any bytes: the first line is the game's
// version and platform as a library's name spells them ("1-11-36-0" or
// "1-11-36-0-1"; 1.11.36.0 on Steam when it is not one), every further line a
// file beside it (a folder when it ends in '/'). A name that parses is the
// name the plugin would look for with what it parses to, in any letter case;
// every version and platform makes a name that parses back to them; and each
// line about another version names one file beside it, once, in folder order,
// and the one name the plugin reads.

#include "FuzzCheck.h"
#include "LibraryVersions.h"
#include "REL/LibraryName.h"
#include "SFSE/AsciiCase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view next_line(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace db = REL::database;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string game_line = "versionlib-" + std::string(next_line(rest)) + ".bin";
    const auto game = db::parse_library_file_name(game_line).value_or(
        db::library_name_parts{{1, 11, 36, 0}, db::steam_platform});
    const std::string wanted = db::library_file_name(game.game, game.platform);
    const auto again = db::parse_library_file_name(wanted);
    FUZZ_CHECK(again && again->game == game.game && again->platform == game.platform);

    std::vector<check::FolderEntry> folder;
    while (!rest.empty()) {
        std::string_view line = next_line(rest);
        const bool is_folder = line.ends_with('/');
        folder.push_back(
            {std::string(is_folder ? line.substr(0, line.size() - 1) : line), is_folder});
    }

    std::size_t others = 0;
    for (const check::FolderEntry& entry : folder) {
        const auto parts = db::parse_library_file_name(entry.name);
        if (!parts) {
            continue;
        }
        FUZZ_CHECK(parts->platform >= 0);
        FUZZ_CHECK(SFSE::equal_ignoring_ascii_case(
            db::library_file_name(parts->game, parts->platform), entry.name));
        if (!entry.is_folder && parts->game != game.game) {
            ++others;
        }
    }

    check::Report report;
    check::CheckOtherLibraries(folder, game.game, game.platform, report);
    FUZZ_CHECK(report.findings.size() == others);
    std::size_t at = 0;
    const std::string ending = ", and the plugin reads only " + wanted;
    for (const check::Finding& finding : report.findings) {
        constexpr std::string_view start = "library: beside it: ";
        FUZZ_CHECK(finding.line.starts_with(start) && finding.line.ends_with(ending));
        while (at < folder.size() &&
               (folder[at].is_folder ||
                !finding.line.starts_with(std::string(start) + folder[at].name + ": "))) {
            ++at;
        }
        FUZZ_CHECK(at < folder.size());
        FUZZ_CHECK(finding.fix.empty());
        ++at;
    }
    return 0;
}
