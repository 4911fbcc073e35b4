#pragma once

// The address library's file read as the plugin opens it: anything at its
// path counts as there.

#include "LibraryCheck.h"

#include <filesystem>

namespace check {

/// What is at the library's path (anything there counts, as the plugin's test does).
[[nodiscard]] LibraryFile ReadLibrary(const std::filesystem::path& path);

} // namespace check
