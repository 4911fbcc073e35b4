#pragma once

// UTF-8 and UTF-16 text for the Windows tests and the simulated game: paths,
// command lines and the wide texts the plugin hands to Windows. Text Windows
// cannot convert gives empty text.

#include <string>
#include <string_view>

namespace test_support {

[[nodiscard]] std::string to_utf8(std::wstring_view text);
[[nodiscard]] std::wstring to_wide(std::string_view text);

} // namespace test_support
