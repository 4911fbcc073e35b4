// The check tool's seam on Windows: the wide command line (the ANSI one
// cannot hold every folder name), the console written in UTF-16, and the
// Documents folder the plugin's log goes to.

#include "GameFiles.h"
#include "ReportWindow.h"
#include "SFSE/Logger.h"
#include "SteamLibraries.h"
#include "StoreFolders.h"
#include "System.h"
#include "Verdict.h"
#include "WholeFile.h"
#include "win/Handle.h"
#include "win/ModulePath.h"
#include "win/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <windows.h>

namespace {

// check::Run, given the wide arguments in UTF-8.
int RunWide(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // Wide text from the system is valid UTF-16 but for lone surrogates,
        // which no folder a player can make contains: such an argument names
        // nothing to check, and read as anything else would check another.
        const std::optional<std::string> argument = win::try_valid_wide_to_utf8(argv[i]);
        if (!argument) {
            check::sys::write_err(
                "stillfront-check: argument " + std::to_string(i) +
                " holds a broken character (a lone UTF-16 surrogate) and names no folder; type "
                "the folder's name again, or start stillfront-check in that folder\n");
            return check::exit_status::bad_arguments;
        }
        arguments.push_back(*argument);
    }
    return check::Run(arguments);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int status = RunWide(argc, argv);
    check::sys::wait_if_own_console();
    return status;
}

namespace check::sys {
namespace {

// A console takes UTF-16 through WriteConsoleW whatever its code page; bytes
// written to it would be shown in the OEM code page. Redirected output is no
// console (GetConsoleMode fails) and keeps the UTF-8 bytes.
void write(DWORD which, std::FILE* stream, std::string_view utf8) {
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode)) {
        if (const auto wide = win::try_utf8_to_wide(utf8)) {
            std::fflush(stream);
            DWORD written = 0;
            ::WriteConsoleW(handle, wide->data(), static_cast<DWORD>(wide->size()), &written,
                            nullptr);
            return;
        }
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

} // namespace

void write_out(std::string_view utf8) {
    write(STD_OUTPUT_HANDLE, stdout, utf8);
}
void write_err(std::string_view utf8) {
    write(STD_ERROR_HANDLE, stderr, utf8);
}

std::optional<std::string> why_write_is_refused(const std::filesystem::path& path, bool folder) {
    // Opening for the right to add a file to a folder (a folder opens only
    // with backup semantics) or to append to a file is checked against the
    // access rights, the read-only attribute and a write-protected volume,
    // and writes nothing; sharing everything, it disturbs no other program.
    const win::unique_file opened(::CreateFileW(
        path.c_str(), folder ? FILE_ADD_FILE : FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        folder ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL, nullptr));
    if (opened) {
        return std::nullopt;
    }
    const DWORD error = ::GetLastError();
    return win::try_system_message_utf8(error).value_or("error " + std::to_string(error));
}

namespace {

// Queries that, given too small a buffer, answer the size they need (the
// terminating NUL counted) and otherwise the length written:
// GetEnvironmentVariableW, GetShortPathNameW, GetFinalPathNameByHandleW; in
// the one growing loop, whose sign of a buffer too small is a full one.
// Empty when the query fails.
template <class Query> std::string wide_query(Query&& query) {
    const std::optional<std::wstring> value =
        win::detail::query_growing([&](wchar_t* buffer, DWORD capacity) -> DWORD {
            const DWORD answer = query(buffer, capacity);
            return answer >= capacity ? capacity : answer;
        });
    return value ? win::try_wide_to_utf8(*value).value_or(std::string{}) : std::string{};
}

std::string environment(const wchar_t* name) {
    return wide_query([name](wchar_t* buffer, DWORD size) {
        return ::GetEnvironmentVariableW(name, buffer, size);
    });
}

// `path` through every link and junction, as the system names it (with
// its \\?\ in front), or empty.
std::string resolved(const std::wstring& path) {
    // FILE_FLAG_BACKUP_SEMANTICS opens a folder.
    const win::unique_file folder(
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) {
        return {};
    }
    return wide_query([&](wchar_t* buffer, DWORD size) {
        return ::GetFinalPathNameByHandleW(folder.get(), buffer, size, FILE_NAME_NORMALIZED);
    });
}

// The Linux home as Wine names it for the programs it runs (WINEHOMEDIR:
// \??\Z:\home\<login>, without its \??\); empty off Wine.
std::string wine_home() {
    std::string home = environment(L"WINEHOMEDIR");
    if (home.starts_with("\\??\\")) {
        home.erase(0, 4);
    }
    return home;
}

} // namespace

std::string home_folder() {
    return environment(L"USERPROFILE");
}

std::optional<std::string> home_line() {
    return std::nullopt; // USERPROFILE is the profile's, whoever elevated the program
}

Account account() {
    Account account;
    const auto add_home = [&](std::string path, std::string shown) {
        if (!path.empty()) {
            account.homes.push_back({std::move(path), PathStyle::windows, std::move(shown)});
        }
    };
    const std::string profile = home_folder();
    if (const auto wide = win::try_utf8_to_wide(profile); wide && !profile.empty()) {
        const std::string short_form = wide_query([&](wchar_t* buffer, DWORD size) {
            return ::GetShortPathNameW(wide->c_str(), buffer, size);
        });
        for (const std::string& spelling : {profile, resolved(*wide), short_form}) {
            add_home(spelling, "%USERPROFILE%");
            // The long-path form, and the form a resolved path has without it.
            if (spelling.starts_with("\\\\?\\")) {
                add_home(spelling.substr(4), "%USERPROFILE%");
            } else if (!spelling.empty()) {
                add_home("\\\\?\\" + spelling, "%USERPROFILE%");
            }
        }
        account.names.push_back(profile.substr(profile.find_last_of("\\/") + 1));
    }
    // The folder that Z:\home\<login> in the logs of a game under Proton is.
    add_home(wine_home(), "~");
    for (const wchar_t* name : {L"USERNAME", L"USER", L"LOGNAME"}) {
        if (std::string login = environment(name); !login.empty()) {
            account.names.push_back(std::move(login));
        }
    }
    return account;
}

namespace {

// A string value of the registry, in UTF-8, or nothing (an empty value too).
std::optional<std::string> RegistryString(HKEY root, const wchar_t* key, const wchar_t* name) {
    const std::optional<std::wstring> value =
        win::detail::query_growing([&](wchar_t* buffer, DWORD capacity) -> DWORD {
            DWORD bytes = capacity * static_cast<DWORD>(sizeof(wchar_t));
            const LSTATUS status =
                ::RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, buffer, &bytes);
            if (status == ERROR_MORE_DATA) {
                return capacity; // the loop's sign of a buffer too small
            }
            // The size counts the terminating zero, which RegGetValueW adds.
            if (status != ERROR_SUCCESS || bytes < 2 * sizeof(wchar_t)) {
                return 0; // failed, or empty: no folder either way
            }
            return bytes / static_cast<DWORD>(sizeof(wchar_t)) - 1;
        });
    return value ? win::try_wide_to_utf8(*value) : std::nullopt;
}

} // namespace

StoreFolders windows_store_folders() {
    // Each letter is asked of itself rather than of GetLogicalDrives' mask:
    // Wine's mask is its mount manager's list, which misses a drive that was
    // linked in after it started; a letter with no drive gives
    // DRIVE_NO_ROOT_DIR either way.
    Drives drives{};
    for (std::size_t letter = 0; letter < drives.size(); ++letter) {
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + letter), L':', L'\\', L'\0'};
        switch (::GetDriveTypeW(root)) {
        case DRIVE_FIXED:
            drives[letter] = DriveKind::fixed;
            break;
        case DRIVE_REMOVABLE:
            drives[letter] = DriveKind::removable;
            break;
        case DRIVE_REMOTE:
            drives[letter] = DriveKind::network;
            break;
        case DRIVE_CDROM:
            drives[letter] = DriveKind::cd;
            break;
        case DRIVE_RAMDISK:
            drives[letter] = DriveKind::ram;
            break;
        case DRIVE_NO_ROOT_DIR:
            drives[letter] = DriveKind::none;
            break;
        default:
            drives[letter] = DriveKind::unknown;
            break;
        }
    }
    // The Xbox app's marker at each fixed drive's root names its games folders.
    GamingRoots markers;
    for (std::size_t letter = 0; letter < drives.size(); ++letter) {
        if (drives[letter] == DriveKind::fixed) {
            const wchar_t marker[] = {static_cast<wchar_t>(L'A' + letter), L':', L'\\', L'\0'};
            if (tools::whole_file read =
                    tools::read_whole_file(std::filesystem::path(marker) / L".GamingRoot")) {
                markers[letter] = std::move(read.bytes);
            }
        }
    }
    const StoreFolderNames names = StoreFoldersFrom(
        RegistryString(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath"),
        RegistryString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Valve\\Steam", L"InstallPath"),
        drives, markers);
    StoreFolders stores;
    if (names.steam) {
        stores.steam.push_back(std::filesystem::u8path(*names.steam));
    }
    for (const std::string& folder : names.xbox_games) {
        stores.xbox_games.push_back(std::filesystem::u8path(folder));
    }
    return stores;
}

std::optional<std::filesystem::path> roaming_app_data() {
    const std::string roaming = environment(L"APPDATA");
    return roaming.empty() ? std::nullopt
                           : std::optional<std::filesystem::path>(std::filesystem::u8path(roaming));
}

std::vector<std::filesystem::path> mod_organizer_instances() {
    const std::string local = environment(L"LOCALAPPDATA");
    if (local.empty()) {
        return {};
    }
    std::vector<std::filesystem::path> instances;
    const std::filesystem::path global = std::filesystem::u8path(local) / "ModOrganizer";
    for (const FolderEntry& entry : ListFolder(global)) {
        if (entry.is_folder) {
            instances.push_back(global / std::filesystem::u8path(entry.name));
        }
    }
    return instances;
}

std::optional<std::filesystem::path> steam_home() {
    return std::nullopt; // on Windows, Steam is found from the registry (windows_store_folders)
}

namespace {

// Wine hands its names of Linux paths over on the process heap.
struct process_heap_wstring_traits {
    using type = WCHAR*;
    static constexpr WCHAR* invalid() noexcept { return nullptr; }
    static void close(WCHAR* value) noexcept { ::HeapFree(::GetProcessHeap(), 0, value); }
};
using unique_process_heap_wstring = win::unique_any<process_heap_wstring_traits>;

// The Linux path `linux_path` (UTF-8) as a program under Wine or Proton
// opens it, on the drive that leads to it (Z:\run\media\deck for
// /run/media/deck, where z: leads to /): Wine's own answer, from the
// function its kernel32 exports for it. Nothing on Windows itself, which has
// no such function, or for a path that is not a Linux one.
std::optional<std::filesystem::path> WineName(const std::string& linux_path) {
    if (!linux_path.starts_with('/')) {
        return std::nullopt;
    }
    using DosFileName = WCHAR*(CDECL*)(const char*);
    const HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
    // Through void*: a FARPROC cast straight to it trips -Wcast-function-type.
    const auto dos_file_name = kernel32 == nullptr
                                   ? nullptr
                                   : reinterpret_cast<DosFileName>(reinterpret_cast<void*>(
                                         ::GetProcAddress(kernel32, "wine_get_dos_file_name")));
    if (dos_file_name == nullptr) {
        return std::nullopt;
    }
    // Wine reads the name in the Linux locale's character set, which is
    // UTF-8 wherever a Steam library's list can name every folder.
    const unique_process_heap_wstring name(dos_file_name(linux_path.c_str()));
    if (!name) {
        return std::nullopt;
    }
    return std::filesystem::path(std::wstring(name.get()));
}

} // namespace

ProtonSteam proton_steam() {
    ProtonSteam steam{{}, [](const std::filesystem::path& listed) {
                          return WineName(Utf8(listed)).value_or(listed);
                      }};
    // Proton's run names the Steam that started it; below the Linux home
    // are the folders Steam installs to.
    if (const auto named = WineName(environment(L"STEAM_COMPAT_CLIENT_INSTALL_PATH"))) {
        steam.folders.push_back(*named);
    }
    if (const std::string home = wine_home(); !home.empty()) {
        for (std::filesystem::path& folder : SteamFolders(std::filesystem::u8path(home))) {
            steam.folders.push_back(std::move(folder));
        }
    }
    return steam;
}

std::optional<std::pair<std::string, std::string>> why_steam_is_not_searched() {
    return std::nullopt;
}

PathStyle path_style() {
    return PathStyle::windows;
}

std::string permission_fix(std::string_view folder) {
    return "give your account the permission to read " + std::string(folder) +
           " (in Explorer: right-click it, Properties > Security > Edit, allow Read & execute), "
           "or run stillfront-check as the account that plays the game";
}

std::string_view where_stores_put_the_game() {
    return "Steam puts it in C:\\Program Files (x86)\\Steam\\steamapps\\common\\Starfield, or in "
           "the "
           "steamapps\\common\\Starfield of another Steam library; the Microsoft Store in "
           "C:\\XboxGames\\Starfield\\Content, on the drive chosen at install";
}

void wait_if_own_console() {
    DWORD processes[2] = {};
    DWORD mode = 0;
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    if (!WaitsInOwnConsole(::GetConsoleProcessList(processes, 2),
                           ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0,
                           ::GetConsoleMode(in, &mode) != 0)) {
        return;
    }
    write_out(press_enter);
    wchar_t key = 0;
    DWORD read = 0;
    while (::ReadConsoleW(in, &key, 1, &read, nullptr) && read == 1 && key != L'\r' &&
           key != L'\n') {
    }
}

namespace {

// The file's data write time, and with `entry` the later of it and its
// entry's change.
std::optional<std::filesystem::file_time_type> FileTime(const std::filesystem::path& path,
                                                        bool entry) {
    // std::filesystem's times come from _wstat here, in whole seconds; the
    // file's own record has 100 ns steps and the entry's change time too.
    // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS.
    const win::unique_file file(::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FILE_BASIC_INFO info{};
    if (!file || !::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &info, sizeof info)) {
        return std::nullopt;
    }
    // 100 ns steps since 1601-01-01; the system clock counts from 1970-01-01.
    constexpr std::int64_t from_1601_to_1970 = 116444736000000000;
    using steps = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    const std::int64_t at = entry ? std::max(info.LastWriteTime.QuadPart, info.ChangeTime.QuadPart)
                                  : info.LastWriteTime.QuadPart;
    const std::chrono::sys_time<steps> time{steps(at - from_1601_to_1970)};
    return std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(
        std::chrono::file_clock::from_sys(time));
}

} // namespace

std::optional<std::filesystem::file_time_type> last_changed(const std::filesystem::path& path) {
    return FileTime(path, true);
}

std::optional<std::filesystem::file_time_type> last_written(const std::filesystem::path& path) {
    return FileTime(path, false);
}

std::optional<std::filesystem::path> user_starfield_documents() {
    // The log folder is "Documents/My Games/Starfield/SFSE/Logs".
    const auto logs = SFSE::log::log_directory();
    if (!logs) {
        return std::nullopt;
    }
    return logs->parent_path().parent_path();
}

} // namespace check::sys
