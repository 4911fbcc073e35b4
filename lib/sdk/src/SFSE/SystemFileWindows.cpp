// The file seam on Windows: CreateFileW, which returns at once for a pipe or
// a device too (under Wine also for a Linux FIFO at the name), then
// GetFileType of the handle opened, before a byte is read or written.

#include "SFSE/SystemFile.h"

#include <algorithm>
#include <string>
#include <utility>
#include <windows.h>

namespace SFSE::detail {
namespace {

HANDLE handle_of(std::intptr_t native) noexcept {
    return reinterpret_cast<HANDLE>(native);
}

// The system's words for `error`, in UTF-8, without the full stop and line
// break that FormatMessage ends them with. (GCC 12's system_category gives
// the C library's words for a POSIX number, not Windows'.)
std::string reason_of(DWORD error) {
    wchar_t* raw = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
    std::string text;
    if (length > 0) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, raw, static_cast<int>(length), nullptr,
                                               0, nullptr, nullptr);
        text.resize(static_cast<std::size_t>(std::max(size, 0)));
        ::WideCharToMultiByte(CP_UTF8, 0, raw, static_cast<int>(length), text.data(), size, nullptr,
                              nullptr);
    }
    ::LocalFree(raw);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) {
        text.pop_back();
    }
    return text.empty() ? "Windows error " + std::to_string(error) : text;
}

opened_file not_opened(DWORD error) {
    opened_file result;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return result;
    }
    result.type = file_type::unopened;
    result.reason = reason_of(error);
    return result;
}

// The type of the file open at `handle`, which stays open only for a regular
// file (or a pipe, with `keep_pipe`).
opened_file examined(HANDLE handle, bool keep_pipe) {
    opened_file result;
    system_file file(reinterpret_cast<std::intptr_t>(handle));
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!::GetFileInformationByHandle(handle, &information)) {
            result.type = file_type::unopened;
            result.reason = reason_of(::GetLastError());
            return result;
        }
        result.type = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                          ? file_type::directory
                          : file_type::regular;
        break;
    }
    // Reading a pipe waits for its writer, writing it for its reader, and a
    // character device such as NUL or a console need never end.
    case FILE_TYPE_PIPE:
        result.type = file_type::pipe;
        break;
    case FILE_TYPE_CHAR:
        result.type = file_type::device;
        break;
    default:
        result.type = file_type::other;
        break;
    }
    if (result.type == file_type::regular || (result.type == file_type::pipe && keep_pipe)) {
        result.file = std::move(file);
    }
    return result;
}

} // namespace

void system_file::close(std::intptr_t native) noexcept {
    if (native != invalid) {
        ::CloseHandle(handle_of(native));
    }
}

std::optional<std::uint64_t> system_file::size() const noexcept {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle_of(native_), &size)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<std::size_t> system_file::read_some(std::span<std::byte> into,
                                                  std::string& reason) noexcept {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(handle_of(native_), into.data(), wanted, &got, nullptr)) {
        const DWORD error = ::GetLastError();
        // A pipe whose writer has gone is at its end.
        if (error == ERROR_BROKEN_PIPE) {
            return 0;
        }
        try {
            reason = reason_of(error);
        } catch (...) {
            reason.clear();
        }
        return std::nullopt;
    }
    return got;
}

bool system_file::read_at(std::uint64_t offset, std::span<std::byte> into) noexcept {
    while (!into.empty()) {
        // On a handle opened for synchronous reads the offset in the
        // OVERLAPPED record is where ReadFile starts.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(handle_of(native_), into.data(), wanted, &got, &at) || got == 0) {
            return false;
        }
        into = into.subspan(got);
        offset += got;
    }
    return true;
}

bool system_file::write_all(std::span<const std::byte> bytes, std::string& reason) noexcept {
    while (!bytes.empty()) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD put = 0;
        if (!::WriteFile(handle_of(native_), bytes.data(), wanted, &put, nullptr) || put == 0) {
            try {
                reason = reason_of(::GetLastError());
            } catch (...) {
                reason.clear();
            }
            return false;
        }
        bytes = bytes.subspan(put);
    }
    return true;
}

opened_file open_to_read(const std::filesystem::path& path, bool pipe_may_wait) {
    // FILE_FLAG_BACKUP_SEMANTICS: a folder opens too, and says what it is.
    const HANDLE handle = ::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return not_opened(::GetLastError());
    }
    return examined(handle, pipe_may_wait);
}

opened_file open_to_write(const std::filesystem::path& path) {
    // OPEN_ALWAYS, not CREATE_ALWAYS: what is there is emptied only once it
    // is known to be a file.
    // FILE_READ_ATTRIBUTES: GetFileInformationByHandle needs it, and
    // GENERIC_WRITE does not grant it.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return not_opened(::GetLastError());
    }
    opened_file result = examined(handle, false);
    if (result.file && !::SetEndOfFile(handle)) {
        result.type = file_type::unopened;
        result.reason = reason_of(::GetLastError());
        result.file = system_file{};
    }
    return result;
}

} // namespace SFSE::detail
