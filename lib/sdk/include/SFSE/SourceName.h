#pragma once

// The short form of a source file path shown in the fatal report. Platform-free.

#include <string>
#include <string_view>

namespace SFSE::detail {

/// `file_path` normalised lexically, in generic form ("/" separators), cut after
/// its leftmost path segment named exactly "include" or "src":
/// "/work/lib/sdk/src/REL/Module.cpp" gives "REL/Module.cpp". Without such a
/// segment it is the whole normalised text. A path that the file system layer
/// cannot represent (not UTF-8 on Windows) is used as given. Never throws
/// except std::bad_alloc.
[[nodiscard]] std::string ShortenSourceName(std::string_view file_path);

} // namespace SFSE::detail
