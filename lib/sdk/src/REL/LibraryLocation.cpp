// Where the address library for the running game is: the current directory,
// the plugins folder and the file's name for the game's version and platform,
// and whether anything is there.

#include "REL/ID.h"
#include "REL/LibraryName.h"
#include "REL/Module.h"
#include "SFSE/ReportAndFail.h"
#include "win/Handle.h"
#include "win/Text.h"

#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <system_error>
#include <utility>
#include <windows.h>

namespace REL {
namespace {

std::wstring current_directory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // Gives the length without the terminator when it fits, and the size
        // needed with the terminator when it does not.
        const DWORD length =
            ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) {
            throw std::filesystem::filesystem_error(
                "current_path()",
                std::error_code(static_cast<int>(::GetLastError()), std::system_category()));
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

bool is_missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_BAD_NETPATH || error == ERROR_INVALID_NAME;
}

// Whether anything (a folder too) is at `path`, following symbolic links.
bool exists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    DWORD error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_SUCCESS;
    if (error == ERROR_SUCCESS && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // The attributes are the link's own; opening it finds its target.
        const win::unique_file target{
            ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
        if (!target) {
            error = ::GetLastError();
        }
    }
    if (error == ERROR_SUCCESS) {
        return true;
    }
    if (is_missing(error)) {
        return false;
    }
    throw std::filesystem::filesystem_error(
        "exists", std::filesystem::path(path),
        std::error_code(static_cast<int>(error), std::system_category()));
}

} // namespace

static_assert(static_cast<std::int32_t>(IDDatabase::Platform::Steam) == database::steam_platform &&
              static_cast<std::int32_t>(IDDatabase::Platform::MicrosoftStore) ==
                  database::microsoft_store_platform);

std::string_view IDDatabase::platform_name(Platform platform) noexcept {
    return database::platform_name(static_cast<std::int32_t>(platform));
}

IDDatabase::location IDDatabase::try_addresslib_filename() {
    const Version version = Module::get().version;
    location found{current_directory(), std::nullopt};
    std::wstring& path = found.path;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        path += L'\\';
    }
    platform_ = ::GetModuleHandleW(L"steam_api64") ? Platform::Steam : Platform::MicrosoftStore;
    // The folder and the name are ASCII: digits, dashes and letters.
    for (const char c :
         fmt::format("{}\\{}", database::library_folder,
                     database::library_file_name(version, static_cast<std::int32_t>(platform_)))) {
        path += static_cast<wchar_t>(c);
    }
    if (!exists(path)) {
        // UTF-8, which is what the report reads, so that any path shows as it is.
        found.failure = database::load_failure{
            database::load_check::file_present,
            database::messages::missing_file(win::try_wide_to_utf8(path).value_or(std::string{})),
            std::nullopt, 0};
    }
    return found;
}

std::wstring IDDatabase::addresslib_filename() {
    location found = try_addresslib_filename();
    if (found.failure) {
        ReportAndFail(found.failure->message, found.failure->location);
    }
    return std::move(found.path);
}

} // namespace REL
