#pragma once

// The system's answers that the folders' checks ask (System.h) and that a
// harness over them gives the same way: every file writable, the write time
// as the harness's own last_changed says, and the permission fix in words of
// its own. Each harness defines check::sys::last_changed itself (System.h
// declares it) and includes this once.

#include "System.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace check::sys {

std::optional<std::filesystem::file_time_type> last_written(const std::filesystem::path& path) {
    return last_changed(path);
}

std::optional<std::string> why_write_is_refused(const std::filesystem::path&, bool) {
    return std::nullopt;
}

std::string permission_fix(std::string_view folder) {
    return "give your account the permission to read " + std::string(folder);
}

} // namespace check::sys
