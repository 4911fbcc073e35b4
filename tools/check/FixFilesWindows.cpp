// The fix's file operations through Win32, each path with the prefix that
// lifts the 260-character limit (a game folder deep in a library is longer),
// Unicode names as the system keeps them.

#include "FixRun.h"
#include "win/Handle.h"

#include <system_error>
#include <windows.h>

namespace check {
namespace fs = std::filesystem;
namespace {

// The prefix turns off the system's own clean-up of the path: it must be
// absolute, with backslashes and no "." or "..".
std::wstring Long(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = path.is_absolute() ? path : fs::absolute(path, error);
    std::wstring text = absolute.lexically_normal().make_preferred().wstring();
    if (text.starts_with(LR"(\\?\)")) {
        return text;
    }
    if (text.starts_with(LR"(\\)")) {
        return LR"(\\?\UNC\)" + text.substr(2);
    }
    return LR"(\\?\)" + text;
}

FixFiles::Change LastError() {
    return std::error_code(static_cast<int>(::GetLastError()), std::system_category()).message();
}

DWORD Attributes(const fs::path& path) {
    return ::GetFileAttributesW(Long(path).c_str());
}

} // namespace

FixFiles SystemFixFiles() {
    FixFiles files = FixFilesOfEverySystem();
    files.exists = [](const fs::path& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; };
    files.is_folder = [](const fs::path& path) {
        const DWORD attributes = Attributes(path);
        // A junction or a link to a folder is not one to walk into.
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
               (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    };
    // MoveFileW never replaces what is at `to`; a change of letter case alone is one name.
    files.rename = [](const fs::path& from, const fs::path& to) {
        return ::MoveFileW(Long(from).c_str(), Long(to).c_str()) ? std::nullopt : LastError();
    };
    files.copy = [](const fs::path& from, const fs::path& to) {
        return ::CopyFileW(Long(from).c_str(), Long(to).c_str(), TRUE) ? std::nullopt : LastError();
    };
    files.make_folder = [](const fs::path& folder) {
        return ::CreateDirectoryW(Long(folder).c_str(), nullptr) ? std::nullopt : LastError();
    };
    files.remove = [](const fs::path& path) {
        const DWORD attributes = Attributes(path);
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const std::wstring name = Long(path);
        return (folder ? ::RemoveDirectoryW(name.c_str()) : ::DeleteFileW(name.c_str()))
                   ? std::nullopt
                   : LastError();
    };
    files.read = [](const fs::path& path, std::string& bytes) -> FixFiles::Change {
        const win::unique_file file(::CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                  nullptr));
        if (!file) {
            return LastError();
        }
        bytes.clear();
        char buffer[65536];
        for (;;) {
            DWORD got = 0;
            if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
                return LastError();
            }
            if (got == 0) {
                return std::nullopt;
            }
            bytes.append(buffer, got);
        }
    };
    files.write = [](const fs::path& path, std::string_view bytes) -> FixFiles::Change {
        const win::unique_file file(::CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            return LastError();
        }
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr) ||
            written != bytes.size()) {
            return LastError();
        }
        return std::nullopt;
    };
    return files;
}

} // namespace check
