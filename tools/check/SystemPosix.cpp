// The check tool's seam off Windows: arguments and output are UTF-8 already,
// and the game's Documents folder is inside a Wine or Proton prefix that only
// the player can name.

#include "System.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

std::optional<std::string> why_write_is_refused(const std::filesystem::path& path, bool folder) {
    // access() answers for the real user, also on a read-only file system
    // (EROFS); a folder takes a new file only when it can be searched too.
    if (::access(path.c_str(), folder ? W_OK | X_OK : W_OK) == 0) {
        return std::nullopt;
    }
    return std::generic_category().message(errno);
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

PathStyle path_style() {
    return PathStyle::posix;
}

std::string_view where_stores_put_the_game() {
    return "Steam puts it in ~/.local/share/Steam/steamapps/common/Starfield, or in the "
           "steamapps/common/Starfield "
           "of another Steam library (an SD card's under /run/media)";
}

void wait_if_own_console() {}

std::optional<std::filesystem::file_time_type> last_changed(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    const auto time = [](const timespec& at) {
        return std::chrono::sys_seconds(std::chrono::seconds(at.tv_sec)) +
               std::chrono::nanoseconds(at.tv_nsec);
    };
    const auto changed = std::max(time(status.st_mtim), time(status.st_ctim));
    return std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(
        std::chrono::file_clock::from_sys(changed));
}

} // namespace check::sys
