// The check tool's seam off Windows: arguments and output are UTF-8 already,
// and the game's Documents folder is inside a Wine or Proton prefix that only
// the player can name. Started by a double-click in a file manager, with no
// terminal, it shows its report in a window (ReportWindow.h).

#include "ReportWindow.h"
#include "System.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace {
namespace fs = std::filesystem;

check::Session ThisSession() {
    check::Session session;
    session.input_is_terminal = ::isatty(STDIN_FILENO) == 1;
    struct stat out{};
    if (::isatty(STDOUT_FILENO) == 1) {
        session.output = check::OutputKind::terminal;
    } else if (::fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode)) {
        session.output = check::OutputKind::pipe;
    } else if (::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode)) {
        session.output = check::OutputKind::file;
    }
    const int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    session.controlling_terminal = tty >= 0;
    if (tty >= 0) {
        ::close(tty);
    }
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    session.desktop = set("DISPLAY") || set("WAYLAND_DISPLAY");
    return session;
}

// `program` as PATH finds it: an executable regular file; nothing when none is.
std::optional<fs::path> OnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / program;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Runs `program` with `arguments` (argv[1...]) and waits for it: whether it
// started and ended with status 0. No shell sees the arguments.
bool RunAndWait(const fs::path& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string name = program.filename().string();
    argv.push_back(name.data());
    std::vector<std::string> copies(arguments);
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program's own file, for running it again and for the report beside it.
std::optional<fs::path> ThisProgram() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::nullopt : std::optional(self);
}

// The report in a terminal window, the program run again there with the same
// arguments in the same folder; failing that, in a text file beside the
// program that the desktop opens. The exit status, or nothing when neither
// could be done (the report is then written as always).
std::optional<int> ShowInWindow(const std::vector<std::string>& arguments) {
    const std::optional<fs::path> self = ThisProgram();
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    if (!self || error) {
        return std::nullopt;
    }
    std::vector<std::string> command{self->string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const bool kde = desktop != nullptr && std::strstr(desktop, "KDE") != nullptr;
    ::setenv(std::string(check::window_variable).c_str(), folder.c_str(), 1);
    for (const std::string_view terminal : check::TerminalPrograms(kde)) {
        if (const auto program = OnPath(terminal);
            program && RunAndWait(*program, check::TerminalArguments(terminal, command))) {
            return 0;
        }
    }
    ::unsetenv(std::string(check::window_variable).c_str());

    const fs::path report = self->parent_path() / check::report_file_name;
    const int file = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return std::nullopt;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(file, STDOUT_FILENO);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    const int status = check::Run(arguments);
    std::fflush(stdout);
    std::fflush(stderr);
    if (const auto open = OnPath("xdg-open")) {
        RunAndWait(*open, {report.string()});
    }
    return status;
}

// The run inside the window that ShowInWindow opened: in the player's
// folder, then a wait for Enter so that the window stays to be read. The
// report was the thing to show, so the status is 0 for the terminal.
int RunInWindow(const char* folder, const std::vector<std::string>& arguments) {
    ::unsetenv(std::string(check::window_variable).c_str());
    std::error_code error;
    fs::current_path(folder, error);
    if (error) {
        check::sys::write_err("stillfront-check: cannot enter " + std::string(folder) + " (" +
                              error.message() + ")\n");
    } else {
        check::Run(arguments);
    }
    check::sys::write_out(check::press_enter);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const char* folder = std::getenv(std::string(check::window_variable).c_str())) {
        return RunInWindow(folder, arguments);
    }
    if (check::ShowsReportInWindow(ThisSession())) {
        if (const auto status = ShowInWindow(arguments)) {
            return *status;
        }
    }
    return check::Run(arguments);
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

std::optional<std::pair<std::string, std::string>> why_steam_is_not_searched() {
    if (!home_folder().empty()) {
        return std::nullopt;
    }
    return std::pair<std::string, std::string>{
        "HOME is not set, so Steam's libraries in the home folder are not searched",
        "or start it again with HOME set to your home folder, for example "
        "HOME=/home/deck ./stillfront-check on a Steam Deck"};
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
