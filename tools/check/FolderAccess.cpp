#include "FolderAccess.h"

#include "FolderListing.h"
#include "GameFiles.h"
#include "System.h"

#include <fmt/format.h>
#include <system_error>

namespace check {
namespace fs = std::filesystem;

std::optional<std::string> WhyUnreadable(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return std::nullopt; // not there: the checks of what belongs there say so
    }
    (void)ListFolderEntries(folder, error);
    if (!error) {
        // Listed, but what it holds may still be out of reach (a POSIX
        // folder that may be read but not entered).
        (void)fs::status(folder / ".", error);
    }
    if (!error) {
        return std::nullopt;
    }
    return error.message();
}

Finding UnreadableFolder(const fs::path& folder, std::string_view why) {
    return {fmt::format("folder: {}: this account may not read it ({})", Shown(folder), why),
            Effect::not_checked, fmt::format("this account may not read {}", Shown(folder)),
            Say(sys::permission_fix(Shown(folder))), Subject::other};
}

bool AddUnreadableFolders(std::span<const fs::path> folders, Report& report) {
    bool any = false;
    for (const fs::path& folder : folders) {
        if (const auto why = WhyUnreadable(folder)) {
            report.add(UnreadableFolder(folder, *why));
            any = true;
        }
    }
    return any;
}

} // namespace check
