// The check tool's seam off Windows: arguments and output are UTF-8 already,
// and the game's Documents folder is inside a Wine or Proton prefix that only
// the player can name. Started by a double-click in a file manager, with no
// terminal, it shows its report in a window (ReportWindow.h decides how; its
// system calls are here).

#include "PlayerHome.h"
#include "ReportWindow.h"
#include "System.h"
#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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
#include <utility>

// Answers the check tool's system questions with POSIX calls and starts the program. main hands
// the arguments and a PosixWindowSystem to check::StartWithWindow, which reaches the system
// through that object, and run_check leads from there into check::Run. The functions in check::sys
// answer from the environment, the password file and file metadata, and the ones that only mean
// something on Windows return empty results. Home, account and Steam answers all rest on one
// PlayerHome, chosen at first use and kept until the program ends, so they cannot disagree with
// each other.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// The window's system calls (ReportWindow.h), each the system's alone.
class PosixWindowSystem final : public check::WindowSystem {
public:
    bool input_is_terminal() override { return ::isatty(STDIN_FILENO) == 1; }
    bool output_is_terminal() override { return ::isatty(STDOUT_FILENO) == 1; }
    // Nothing means fstat failed, for example because standard output is closed. Only a regular
    // file carries the append flag and its current size; a terminal or /dev/null comes back as
    // other.
    std::optional<OutputFile> output_file() override {
        struct stat out {};
        if (::fstat(STDOUT_FILENO, &out) != 0) {
            return std::nullopt;
        }
        if (S_ISFIFO(out.st_mode)) {
            return OutputFile{OutputFile::Type::fifo};
        }
        if (!S_ISREG(out.st_mode)) {
            return OutputFile{OutputFile::Type::other};
        }
        const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
        // fcntl reports failure as -1, which has every bit set, so the sign is tested before
        // O_APPEND or a failure would read as append mode.
        return OutputFile{OutputFile::Type::regular, flags >= 0 && (flags & O_APPEND) != 0,
                          static_cast<std::uintmax_t>(out.st_size)};
    }
    bool controlling_terminal() override {
        // Opening /dev/tty succeeds only when the process has a controlling terminal, even if all
        // its standard streams are redirected. O_NOCTTY keeps the question itself from acquiring
        // one.
        const int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (tty < 0) {
            return false;
        }
        ::close(tty);
        return true;
    }
    // A variable that is set but empty comes back as an empty string, not as nothing;
    // NonEmptyVariable below treats the two alike.
    std::optional<std::string> variable(const char* name) override {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    // With `follow` a link is judged by its target, so a dangling one fails and gives the default
    // Entry; without it the link itself is described, the only way to get Entry::Type::link.
    Entry examine(const std::string& path, bool follow) override {
        struct stat status {};
        if ((follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) != 0) {
            return {};
        }
        const Entry::Type type = S_ISREG(status.st_mode)   ? Entry::Type::regular
                                 : S_ISDIR(status.st_mode) ? Entry::Type::folder
                                 : S_ISLNK(status.st_mode) ? Entry::Type::link
                                                           : Entry::Type::other;
        // The last flag is true when group or others may write: mode 0775 & 0022 leaves 0020, so
        // true, while 0755 leaves 0, so false.
        return {type, status.st_uid == ::geteuid(), (status.st_mode & (S_IWGRP | S_IWOTH)) != 0};
    }
    bool may_run(const std::string& path) override { return ::access(path.c_str(), X_OK) == 0; }
    bool may_make_files_in(const std::string& folder) override {
        // Making an entry in a folder needs both write and search permission. AT_EACCESS asks for
        // the effective user, the one file creation is checked against; plain access() would ask
        // for the real one.
        return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    }

    std::optional<std::string> this_program() override {
        std::error_code error;
        const fs::path self = fs::read_symlink("/proc/self/exe", error);
        return error ? std::nullopt : std::optional(self.string());
    }
    std::optional<std::string> current_folder() override {
        std::error_code error;
        const fs::path folder = fs::current_path(error);
        return error ? std::nullopt : std::optional(folder.string());
    }
    std::optional<std::string> temporary_folder() override {
        std::error_code error;
        const fs::path folder = fs::temp_directory_path(error);
        return error ? std::nullopt : std::optional(folder.string());
    }
    // The result is the error's text, so nothing means success. The change holds for the whole
    // process: relative paths used afterwards start from the new folder.
    std::optional<std::string> enter_folder(const std::string& folder) override {
        std::error_code error;
        fs::current_path(folder, error);
        return error ? std::optional(error.message()) : std::nullopt;
    }

    // The pattern is taken by value because mkdtemp writes the chosen name over its trailing
    // XXXXXX, and that same buffer is then returned. The folder is made with mode 0700.
    std::optional<std::string> make_unique_folder(std::string pattern) override {
        return ::mkdtemp(pattern.data()) != nullptr ? std::optional(pattern) : std::nullopt;
    }
    // The caller owns the open descriptor and ends it with close or send_output_to. O_CLOEXEC
    // keeps it out of programs started by run_and_wait.
    std::optional<MadeFile> make_unique_file(std::string pattern) override {
        const int file = ::mkostemp(pattern.data(), O_CLOEXEC);
        return file >= 0 ? std::optional(MadeFile{file, pattern}) : std::nullopt;
    }
    // O_EXCL makes creation and the test for an existing name one step: it fails if anything has
    // that name, a dangling link included, so true means this call made the file.
    bool make_new_file(const std::string& path) override {
        const int file =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0) {
            return false;
        }
        ::close(file);
        return true;
    }
    // An existing file at `to` is replaced in one step. The call fails when the two paths are on
    // different file systems.
    bool rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    void remove(const std::string& path) override { ::unlink(path.c_str()); }
    void remove_all(const std::string& folder) override {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    void close(int descriptor) override { ::close(descriptor); }

    void send_output_to(int descriptor) override {
        // Text still buffered belongs to the old destination; flushed after dup2 it would land in
        // the new one.
        flush_output();
        ::dup2(descriptor, STDOUT_FILENO);
        ::dup2(descriptor, STDERR_FILENO);
        ::close(descriptor);
    }
    void flush_output() override {
        std::fflush(stdout);
        std::fflush(stderr);
    }
    void write(std::string_view text, bool error) override {
        if (error) {
            check::sys::write_err(text);
        } else {
            check::sys::write_out(text);
        }
    }
    void read_line() override {
        std::string line;
        std::getline(std::cin, line);
    }
    check::Account account() override { return check::sys::account(); }
    std::string home_folder() override { return check::sys::home_folder(); }

    // An ignored SIGCHLD is inherited from the parent process and makes the system discard a
    // child's status, so waitpid in run_and_wait would fail with ECHILD. The default action has to
    // be back before a child is started.
    void reset_child_signal() override { ::signal(SIGCHLD, SIG_DFL); }
    // The result fills up in stages: all default when the program could not be started, only the
    // first field true when waiting failed, and otherwise whether it exited by itself and with
    // what status. A child killed by a signal gives false and 0 for those last two.
    Waited run_and_wait(const std::string& path,
                        const std::vector<std::string>& arguments) override {
        std::string name = fs::path(path).filename().string();
        // argv needs writable char pointers, so the arguments are copied. The pointers lead into
        // `name` and `copies`, which must not change or go away before posix_spawn returns.
        std::vector<std::string> copies(arguments);
        std::vector<char*> argv{name.data()};
        for (std::string& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid_t child = 0;
        // posix_spawn does not search PATH, so `path` must lead to the file itself. The child sees
        // only the file name as its argv[0].
        if (::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            return {};
        }
        int status = 0;
        pid_t waited = 0;
        do {
            // A signal handled during the wait interrupts it with EINTR while the child still
            // runs, so the wait is repeated.
            waited = ::waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (waited != child) {
            return {true};
        }
        return {true, true, WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : 0};
    }
    int run_check(const std::vector<std::string>& arguments) override {
        return check::Run(arguments);
    }
};

} // namespace

int main(int argc, char** argv) {
    PosixWindowSystem system;
    return check::StartWithWindow(std::vector<std::string>(argv + 1, argv + argc), system);
}

namespace check::sys {

void write_out(std::string_view utf8) {
    // A string_view need not end in a NUL, so the length is passed on. Standard output is
    // buffered, which is why send_output_to flushes first.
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
    // errno is still the one access() set, as nothing runs in between; EACCES, for example,
    // becomes "Permission denied".
    return std::generic_category().message(errno);
}

namespace {

std::optional<std::string> NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

// The player's home, decided once: HOME, or the password file's under sudo
// or without HOME. (The program is linked statically, so the password
// database's other sources are not asked: the file is what a Deck and a
// desktop keep their accounts in.)
const check::PlayerHome& PlayersHome() {
    // The lambda runs on the first call only, so a later change to HOME has no effect, and the
    // returned reference stays valid until the program's end.
    static const check::PlayerHome home = [] {
        check::HomeSources sources;
        sources.home = NonEmptyVariable("HOME");
        sources.sudo_user = NonEmptyVariable("SUDO_USER");
        sources.uid = static_cast<std::uint32_t>(::getuid());
        if (const tools::whole_file passwd = tools::read_whole_file("/etc/passwd")) {
            sources.passwd = std::string(reinterpret_cast<const char*>(passwd.bytes.data()),
                                         passwd.bytes.size());
        }
        return check::ChoosePlayerHome(sources);
    }();
    return home;
}

} // namespace

std::string home_folder() {
    return PlayersHome().folder;
}

std::optional<std::string> home_line() {
    return PlayerHomeLine(PlayersHome());
}

Account account() {
    Account account;
    const std::string home = home_folder();
    if (!home.empty()) {
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::canonical(home, error);
        // A home that cannot be resolved leaves the second spelling empty, and the loop skips it.
        // Where /home links to /var/home, /home/deck also yields /var/home/deck, since a path may
        // be printed either way.
        for (const std::string& spelling : {home, error ? std::string{} : canonical.string()}) {
            if (spelling.empty() || spelling.front() != '/') {
                continue;
            }
            account.homes.push_back({spelling, PathStyle::posix, "~"});
            // Wine's view of the same folder, in what the game writes under Proton.
            std::string wine = "Z:" + spelling;
            // /home/deck becomes Z:\home\deck.
            std::replace(wine.begin(), wine.end(), '/', '\\');
            account.homes.push_back({std::move(wine), PathStyle::windows, "~"});
        }
        // /home/deck gives "deck". Without any slash, npos + 1 wraps to 0 and the whole text is
        // the name.
        account.names.push_back(home.substr(home.find_last_of('/') + 1));
    }
    if (!PlayersHome().login.empty()) {
        account.names.push_back(PlayersHome().login);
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

ProtonSteam proton_steam() {
    const std::optional<std::filesystem::path> home = steam_home();
    // `listed` stays value-initialised here: the lists' paths are already this system's own and
    // need no translation.
    return home ? ProtonSteam{SteamFolders(*home)} : ProtonSteam{};
}

std::optional<std::pair<std::string, std::string>> why_steam_is_not_searched() {
    // The same condition under which steam_home returns nothing, so the report gives this reason
    // exactly when that search has no starting folder.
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

std::optional<std::filesystem::path> roaming_app_data() {
    return std::nullopt; // Vortex runs on Windows (or in a Wine or Proton prefix)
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

// A start without a terminal is dealt with in main through StartWithWindow, so there is nothing to
// wait for here.
void wait_if_own_console() {}

namespace {

// The file's data write time, and with `entry` the later of it and its
// entry's change.
std::optional<std::filesystem::file_time_type> FileTime(const std::filesystem::path& path,
                                                        bool entry) {
    struct stat status {};
    // stat follows links, so a link is dated by its target.
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    const auto time = [](const timespec& at) {
        return std::chrono::sys_seconds(std::chrono::seconds(at.tv_sec)) +
               std::chrono::nanoseconds(at.tv_nsec);
    };
    // For a file unpacked at second 200 that kept a write time of 100, last_changed gives 200 and
    // last_written gives 100.
    const auto at =
        entry ? std::max(time(status.st_mtim), time(status.st_ctim)) : time(status.st_mtim);
    // file_clock may count from another epoch than the system clock, so the time is converted, not
    // just recast, before it is brought to file_time_type's step.
    return std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(
        std::chrono::file_clock::from_sys(at));
}

} // namespace

std::optional<std::filesystem::file_time_type> last_changed(const std::filesystem::path& path) {
    return FileTime(path, true);
}

std::optional<std::filesystem::file_time_type> last_written(const std::filesystem::path& path) {
    return FileTime(path, false);
}

} // namespace check::sys
