// The check tool's seam on Windows: the wide command line (the ANSI one
// cannot hold every folder name), the console written in UTF-16, and the
// Documents folder the plugin's log goes to.

#include "GameFiles.h"
#include "SFSE/Logger.h"
#include "StoreFolders.h"
#include "System.h"
#include "win/ModulePath.h"
#include "win/Text.h"

#include <cstdio>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // Wide text from the system is valid UTF-16 but for lone surrogates,
        // which no folder a player can make contains.
        arguments.push_back(win::try_wide_to_utf8(argv[i]).value_or(std::string{}));
    }
    const int status = check::Run(arguments);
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

namespace {

// An environment variable's value in UTF-8, empty when unset.
std::string Environment(const wchar_t* name) {
    // GetEnvironmentVariableW's buffer-growing loop is short enough: the
    // profile paths are well below the first size asked for.
    std::wstring buffer(MAX_PATH, L'\0');
    const DWORD length =
        ::GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    buffer.resize(length);
    return win::try_wide_to_utf8(buffer).value_or(std::string{});
}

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
    StoreFolders stores;
    const std::optional<std::string> steam_path =
        RegistryString(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath");
    std::optional<std::string> steam = steam_path ? SteamFolderFromRegistry(*steam_path) : std::nullopt;
    if (!steam) {
        const std::optional<std::string> install_path = RegistryString(
            HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Valve\\Steam", L"InstallPath");
        steam = install_path ? SteamFolderFromRegistry(*install_path) : std::nullopt;
    }
    if (steam) {
        stores.steam.push_back(std::filesystem::u8path(*steam));
    }
    // Each letter is asked of itself rather than of GetLogicalDrives' mask:
    // Wine's mask is its mount manager's list, which misses a drive that was
    // linked in after it started; a letter with no drive gives
    // DRIVE_NO_ROOT_DIR either way.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
        if (::GetDriveTypeW(root) == DRIVE_FIXED) {
            stores.xbox_games.push_back(std::filesystem::u8path(XboxGamesFolder(letter)));
        }
    }
    return stores;
}

std::string home_folder() {
    return Environment(L"USERPROFILE");
}

std::vector<std::filesystem::path> mod_organizer_instances() {
    const std::string local = Environment(L"LOCALAPPDATA");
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

PathStyle path_style() {
    return PathStyle::windows;
}

std::string_view where_stores_put_the_game() {
    return "Steam puts it in C:\\Program Files (x86)\\Steam\\steamapps\\common\\Starfield, or in "
           "the "
           "steamapps\\common\\Starfield of another Steam library; the Microsoft Store in "
           "C:\\XboxGames\\Starfield\\Content, on the drive chosen at install";
}

void wait_if_own_console() {
    // A console that lists this process alone was made for it: a double-click
    // in Explorer. A prompt's console lists the shell too.
    DWORD processes[2] = {};
    DWORD mode = 0;
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    if (::GetConsoleProcessList(processes, 2) != 1 ||
        !::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
        !::GetConsoleMode(in, &mode)) {
        return;
    }
    write_out("Press Enter to close this window.\n");
    wchar_t key = 0;
    DWORD read = 0;
    while (::ReadConsoleW(in, &key, 1, &read, nullptr) && read == 1 && key != L'\r' &&
           key != L'\n') {
    }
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
