// The check tool's seam off Windows: arguments and output are UTF-8 already,
// and the game's Documents folder is inside a Wine or Proton prefix that only
// the player can name.

#include "System.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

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

Account account() {
    Account account;
    const std::string home = home_folder();
    if (!home.empty()) {
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::canonical(home, error);
        for (const std::string& spelling : {home, error ? std::string{} : canonical.string()}) {
            if (spelling.empty() || spelling.front() != '/') {
                continue;
            }
            account.homes.push_back({spelling, PathStyle::posix, "~"});
            // Wine's view of the same folder, in what the game writes under Proton.
            std::string wine = "Z:" + spelling;
            std::replace(wine.begin(), wine.end(), '/', '\\');
            account.homes.push_back({std::move(wine), PathStyle::windows, "~"});
        }
        account.names.push_back(home.substr(home.find_last_of('/') + 1));
    }
    // The program is linked statically, so the password database is not asked.
    for (const char* name : {"USER", "LOGNAME"}) {
        if (const char* login = std::getenv(name); login != nullptr && *login != '\0') {
            account.names.emplace_back(login);
        }
    }
    return account;
}

std::optional<std::filesystem::path> steam_home() {
    const std::string home = home_folder();
    if (home.empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(home);
}

PathStyle path_style() {
    return PathStyle::posix;
}

std::string permission_fix(std::string_view folder) {
    return "give your account the permission to read " + std::string(folder) +
           " (its owner can, with chmod a+rx on it), or run stillfront-check as the account that "
           "plays the game";
}

std::string_view where_stores_put_the_game() {
    return "Steam puts it in ~/.local/share/Steam/steamapps/common/Starfield, or in the "
           "steamapps/common/Starfield "
           "of another Steam library (an SD card's under /run/media)";
}

void wait_if_own_console() {}

} // namespace check::sys
