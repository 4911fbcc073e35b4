// Mod Organizer 2's files from any bytes: an instance's ModOrganizer.ini,
// then after a zero byte a profile's modlist.txt. Each reader gives either
// an error line or what it read, never both; what it read keeps its promises.

#include "FuzzCheck.h"
#include "ModOrganizer.h"
#include "TextEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    const std::string_view ini_text = input.substr(0, zero);
    const std::string_view list_text =
        zero == std::string_view::npos ? std::string_view{} : input.substr(zero + 1);

    const check::ModOrganizerIni ini = check::ParseModOrganizerIni(ini_text);
    FUZZ_CHECK(ini.error || !ini.game_path.empty());
    FUZZ_CHECK(!ini.error || !ini.error->empty());
    // Qt's escapes of text (outside a byte array) name characters: UTF-8
    // text in, UTF-8 paths out, a surrogate pair as its one character.
    const auto utf8 = [](std::string_view text) {
        return check::CheckTextEncoding(text).encoding == check::TextEncoding::utf8;
    };
    if (!ini.error && utf8(ini_text) && ini_text.find("@ByteArray(") == std::string_view::npos) {
        FUZZ_CHECK(utf8(ini.game_path) && utf8(ini.selected_profile) && utf8(ini.base_directory));
    }

    const check::ModList list = check::ParseModList(list_text);
    FUZZ_CHECK(!list.error || list.entries.empty());
    for (const check::ModListEntry& entry : list.entries) {
        FUZZ_CHECK(!entry.name.empty());
        FUZZ_CHECK(entry.name.find('\n') == std::string::npos);
        // A separator's name ends in "_separator", in any ASCII letter case.
        std::string tail =
            entry.name.substr(entry.name.size() - std::min<std::size_t>(10, entry.name.size()));
        for (char& c : tail) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        }
        FUZZ_CHECK(entry.separator == (tail == "_separator"));
    }
    (void)check::HasLocalSettings(ini_text);
    return 0;
}
