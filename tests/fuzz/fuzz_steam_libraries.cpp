// Steam's libraryfolders.vdf, any text at all: a list that does not read is
// an error with a line inside the text and no libraries; a list that reads
// gives libraries with a path each, and says one lists Starfield only where
// the text holds Starfield's app id.

#include "FuzzCheck.h"
#include "SteamLibraries.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const check::LibraryFolders folders = check::ParseLibraryFolders(text);
    if (!folders) {
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        FUZZ_CHECK(folders.libraries.empty());
        FUZZ_CHECK(folders.error->line >= 1 && folders.error->line <= lines);
        FUZZ_CHECK(!folders.error->what.empty());
        return 0;
    }
    const bool names_starfield = text.find(check::starfield_app_id) != std::string_view::npos;
    for (const check::SteamLibrary& library : folders.libraries) {
        FUZZ_CHECK(!library.path.empty());
        FUZZ_CHECK(!library.lists_starfield || names_starfield);
    }
    return 0;
}
