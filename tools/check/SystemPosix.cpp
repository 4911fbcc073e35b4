// The check tool's seam off Windows: arguments and output are UTF-8 already,
// and the game's Documents folder is inside a Wine or Proton prefix that only
// the player can name.

#include "System.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    return check::Run(std::vector<std::string>(argv + 1, argv + argc));
}

namespace check::sys {

void write_out(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}
void write_err(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

std::optional<std::filesystem::path> user_starfield_documents() {
    return std::nullopt;
}

std::string home_folder() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

std::optional<std::filesystem::path> steam_home() {
    const std::string home = home_folder();
    if (home.empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(home);
}

StoreFolders windows_store_folders() {
    return {};
}

std::vector<std::filesystem::path> mod_organizer_instances() {
    return {}; // Mod Organizer 2 runs on Windows (or in the game's own Wine prefix)
}

PathStyle path_style() {
    return PathStyle::posix;
}

std::string_view where_stores_put_the_game() {
    return "Steam puts it in ~/.local/share/Steam/steamapps/common/Starfield, or in the "
           "steamapps/common/Starfield "
           "of another Steam library (an SD card's under /run/media)";
}

void wait_if_own_console() {}

} // namespace check::sys
