// The check tool's seam off Windows: arguments and output are UTF-8 already,
// and the game's Documents folder is inside a Wine or Proton prefix that only
// the player can name. Started by a double-click in a file manager, with no
// terminal, it shows its report in a window (ReportWindow.h).

#include "CommandLine.h"
#include "PlayerHome.h"
#include "ReportWindow.h"
#include "System.h"
#include "Verdict.h"
#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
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
#include <utility>

extern char** environ;

namespace {
namespace fs = std::filesystem;

check::Session ThisSession() {
    check::Session session;
    session.input_is_terminal = ::isatty(STDIN_FILENO) == 1;
    struct stat out {};
    if (::isatty(STDOUT_FILENO) == 1) {
        session.output = check::OutputKind::terminal;
    } else if (::fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode)) {
        session.output = check::OutputKind::pipe;
    } else if (::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode)) {
        session.output = check::OutputKind::file;
        const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
        session.output_appends = flags >= 0 && (flags & O_APPEND) != 0;
        session.output_size = static_cast<std::uintmax_t>(out.st_size);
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

// A line of this unit's own, out as every line of the tool leaves
// (PasteSafe.h): the account shown only when `arguments` ask for full paths.
void WriteLine(std::string_view text, const std::vector<std::string>& arguments, bool error) {
    const bool full_paths =
        check::ParseCommandLine(arguments, check::PathStyle::posix, check::sys::home_folder(),
                                [](const std::string&) { return check::PathKind::nothing; })
            .full_paths;
    const std::string safe = check::PasteSafe(text, check::sys::account(), full_paths);
    if (error) {
        check::sys::write_err(safe);
    } else {
        check::sys::write_out(safe);
    }
}

// `program` as PATH finds it in its absolute folders: an executable regular
// file; nothing when none is.
std::optional<fs::path> OnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    for (const std::string_view folder : check::ProgramFolders(path != nullptr ? path : "")) {
        const fs::path candidate = fs::path(folder) / program;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Runs `program` with `arguments` (argv[1...]) and waits for it: how it
// ended, or nothing when it did not start. No shell sees the arguments.
std::optional<check::TerminalEnd> RunAndWait(const fs::path& program,
                                             const std::vector<std::string>& arguments) {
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
        return std::nullopt;
    }
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child) {
        return check::TerminalEnd::unknown; // ECHILD: reaped unseen, its status lost
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status) == 0 ? check::TerminalEnd::exited_zero
                                        : check::TerminalEnd::exited_non_zero;
    }
    return check::TerminalEnd::killed;
}

// The program's own file, for running it again and for the report beside it.
std::optional<fs::path> ThisProgram() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::nullopt : std::optional(self);
}

// A folder of this process's own for the window run's mark, new (mkdtemp:
// a name no other has, mode 0700, so no other account can make the mark),
// removed with the mark when it goes; its path empty when none was made.
class MarkFolder {
public:
    MarkFolder() {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "stillfront-check-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    MarkFolder(const MarkFolder&) = delete;
    MarkFolder& operator=(const MarkFolder&) = delete;
    ~MarkFolder() {
        std::error_code error;
        if (!path_.empty()) {
            fs::remove_all(path_, error);
        }
    }
    [[nodiscard]] std::string mark() const {
        return path_.empty() ? std::string{} : (path_ / "started").string();
    }

private:
    fs::path path_;
};

// The report in a terminal window, the program run again there in
// `folder` with the same arguments: whether a terminal showed it.
bool ShowInTerminal(const fs::path& self, const fs::path& folder,
                    const std::vector<std::string>& arguments) {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const bool kde = desktop != nullptr && std::strstr(desktop, "KDE") != nullptr;
    const MarkFolder marks;
    const std::string mark = marks.mark();
    const std::vector<std::string> command =
        check::WindowCommand(self.string(), folder.string(), mark, arguments);
    for (const std::string_view terminal : check::TerminalPrograms(kde)) {
        const auto program = OnPath(terminal);
        const auto end = program ? RunAndWait(*program, check::TerminalArguments(terminal, command))
                                 : std::nullopt;
        struct stat marked {};
        if (end && check::TerminalShowedReport(*end, !mark.empty() &&
                                                         ::lstat(mark.c_str(), &marked) == 0)) {
            return true;
        }
    }
    return false;
}

// What the report file's folder is, as ReportFolders asks: the folder
// itself (a link is none), its owner and who else may write in it.
check::FolderOwner OwnerOf(const std::string& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return {};
    }
    return {true, status.st_uid == ::geteuid(), (status.st_mode & (S_IWGRP | S_IWOTH)) != 0,
            ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0};
}

// The report file in `folder`, open for writing: made new under a name of
// its own (mkostemp, O_EXCL), then put at the report's name, which replaces
// a file or a link there and never writes through one. Its descriptor and
// path, or nothing.
std::optional<std::pair<int, fs::path>> CreateReport(const std::string& folder) {
    std::string made = folder + "/.stillfront-check-report-XXXXXX";
    const int file = ::mkostemp(made.data(), O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    const fs::path report = fs::path(folder) / check::report_file_name;
    if (::rename(made.c_str(), report.c_str()) != 0) {
        ::close(file);
        ::unlink(made.c_str());
        return std::nullopt;
    }
    return std::pair{file, report};
}

// The report in a text file that the desktop opens: beside the program, or
// where ReportFolders says when that folder is not the player's own, and
// then its first line says where it is. The exit status, or nothing when
// no file could be made.
std::optional<int> ShowInFile(const fs::path& self, const std::vector<std::string>& arguments) {
    const std::string program_folder = self.parent_path().string();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::optional<std::pair<int, fs::path>> report;
    for (const std::string& folder :
         check::ReportFolders(program_folder, check::sys::home_folder(),
                              runtime != nullptr ? runtime : "", OwnerOf)) {
        if ((report = CreateReport(folder))) {
            break;
        }
    }
    if (!report) {
        return std::nullopt;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(report->first, STDOUT_FILENO);
    ::dup2(report->first, STDERR_FILENO);
    ::close(report->first);
    if (report->second.parent_path() != self.parent_path()) {
        WriteLine(check::ReportElsewhereLine(report->second.string(), program_folder), arguments,
                  false);
    }
    const int status = check::Run(arguments);
    std::fflush(stdout);
    std::fflush(stderr);
    if (const auto open = OnPath("xdg-open")) {
        (void)RunAndWait(*open, {report->second.string()});
    }
    return status;
}

// The report in a terminal window, failing that in a text file. The exit
// status, or nothing when neither could be done (the report is then
// written as always).
std::optional<int> ShowInWindow(const std::vector<std::string>& arguments) {
    const std::optional<fs::path> self = ThisProgram();
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    if (!self || error) {
        return std::nullopt;
    }
    // Started with SIGCHLD ignored (a file manager may leave it so), the
    // program would learn nothing of how its terminal ended: children are
    // then reaped unseen and waitpid fails with ECHILD.
    ::signal(SIGCHLD, SIG_DFL);
    if (ShowInTerminal(*self, folder, arguments)) {
        return 0;
    }
    return ShowInFile(*self, arguments);
}

// The run inside the window that ShowInWindow opened: its mark made, in the
// player's folder, then a wait for Enter so that the window stays to be
// read. The report was the thing to show, so the status is 0 for the
// terminal.
int RunInWindow(const check::WindowRun& run) {
    if (!run.mark.empty()) {
        // Only a new file: a mark that is there already, or a link, is not ours.
        const int mark =
            ::open(run.mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (mark >= 0) {
            ::close(mark);
        }
    }
    std::error_code error;
    fs::current_path(run.folder, error);
    if (error) {
        WriteLine("stillfront-check: cannot enter " + run.folder + " (" + error.message() + ")\n",
                  run.arguments, true);
    } else {
        check::Run(run.arguments);
    }
    WriteLine(check::press_enter, run.arguments, false);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto window = check::ReadWindowRun(arguments)) {
        if (window->error) {
            WriteLine("stillfront-check: " + *window->error + "\n", {}, true);
            return check::exit_status::bad_arguments;
        }
        return RunInWindow(*window);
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
    return home ? ProtonSteam{SteamFolders(*home)} : ProtonSteam{};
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

void wait_if_own_console() {}

namespace {

// The file's data write time, and with `entry` the later of it and its
// entry's change.
std::optional<std::filesystem::file_time_type> FileTime(const std::filesystem::path& path,
                                                        bool entry) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    const auto time = [](const timespec& at) {
        return std::chrono::sys_seconds(std::chrono::seconds(at.tv_sec)) +
               std::chrono::nanoseconds(at.tv_nsec);
    };
    const auto at =
        entry ? std::max(time(status.st_mtim), time(status.st_ctim)) : time(status.st_mtim);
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
