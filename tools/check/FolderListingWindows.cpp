/*
 * Lists a folder through the Win32 find calls, which take paths longer than 260 characters once
 * Pattern has prefixed them. The first call returns the search handle and also the first entry, so
 * the loop handles an entry before it asks for the next.
 */
#include "FolderListing.h"
#include "win/UniqueAny.h"

#include <windows.h>

namespace check {
namespace fs = std::filesystem;
namespace {

struct find_traits {
    using type = HANDLE;
    // FindFirstFileExW fails with INVALID_HANDLE_VALUE, not null.
    static HANDLE invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE value) noexcept { ::FindClose(value); }
};
using unique_find = win::unique_any<find_traits>;

// `folder` with the prefix that lifts the 260-character limit, and "\*".
// The prefix turns off the system's own clean-up of the path: it must be
// absolute, with backslashes and no "." or "..".
std::wstring Pattern(const fs::path& folder, std::error_code& error) {
    const fs::path absolute = folder.is_absolute() ? folder : fs::absolute(folder, error);
    std::wstring path = absolute.lexically_normal().make_preferred().wstring();
    // Tested first, because a path that already has the prefix also starts with two backslashes
    // and would be taken for a network share.
    if (path.starts_with(LR"(\\?\)")) {
    } else if (path.starts_with(LR"(\\)")) {
        // \\server\share becomes \\?\UNC\server\share: the prefix brings its own last backslash in
        // place of the two removed.
        path = LR"(\\?\UNC\)" + path.substr(2);
    } else {
        path = LR"(\\?\)" + path;
    }
    // A drive's root, such as C:\, already ends in a backslash.
    if (!path.ends_with(L'\\')) {
        path += L'\\';
    }
    return path + L'*';
}

} // namespace

std::vector<FolderEntry> ListFolderEntries(const fs::path& folder, std::error_code& error) {
    error.clear();
    const std::wstring pattern = Pattern(folder, error);
    if (error) {
        return {};
    }
    WIN32_FIND_DATAW found{};
    const unique_find search(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                                FindExSearchNameMatch, nullptr, 0));
    if (!search) {
        error = std::error_code(static_cast<int>(::GetLastError()), std::system_category());
        return {};
    }
    std::vector<FolderEntry> entries;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") {
            const auto utf8 = fs::path(name).u8string();
            entries.push_back({{utf8.begin(), utf8.end()},
                               (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        }
    } while (::FindNextFileW(search.get(), &found));
    // FindNextFileW returns zero at the end and on failure alike; only the last error tells them
    // apart, so it is read before any other system call. A listing cut short is dropped, not
    // passed off as complete.
    if (const DWORD last = ::GetLastError(); last != ERROR_NO_MORE_FILES) {
        error = std::error_code(static_cast<int>(last), std::system_category());
        return {};
    }
    return entries;
}

} // namespace check
