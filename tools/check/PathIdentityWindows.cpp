#include "GameFiles.h"
#include "PathIdentity.h"
#include "win/ModulePath.h"
#include "win/Text.h"

#include <system_error>
#include <windows.h>

namespace check {
namespace fs = std::filesystem;
namespace {

// `path` absolute, each 8.3 short name in it in its long form where the
// path exists (GetLongPathNameW fails for one that does not); UTF-8.
std::string LongForm(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = path.is_absolute() ? path : fs::absolute(path, error);
    const std::wstring wide = absolute.wstring();
    // GetLongPathNameW answers the size it needs (its NUL counted) when the
    // buffer is too small, and the length written otherwise.
    const std::optional<std::wstring> long_form =
        win::detail::query_growing([&](wchar_t* buffer, DWORD capacity) -> DWORD {
            const DWORD answer = ::GetLongPathNameW(wide.c_str(), buffer, capacity);
            return answer >= capacity ? capacity : answer;
        });
    const std::optional<std::string> utf8 =
        long_form ? win::try_wide_to_utf8(*long_form) : std::nullopt;
    return utf8 ? *utf8 : Utf8(absolute);
}

} // namespace

bool SameFolder(const fs::path& a, const fs::path& b) {
    return SameWindowsPath(LongForm(a), LongForm(b));
}

} // namespace check
