#pragma once

// Text conversions between the narrow encodings (UTF-8, the ANSI code page) and
// UTF-16. Each gives nothing when Windows refuses the conversion; GetLastError()
// then tells why. Empty text converts to empty text.

#include <optional>
#include <string>
#include <string_view>

namespace win {

[[nodiscard]] std::optional<std::wstring> try_utf8_to_wide(std::string_view text);
[[nodiscard]] std::optional<std::string> try_wide_to_utf8(std::wstring_view text);

/// CP_ACP: the process's ANSI code page, which is what the "A" functions use.
[[nodiscard]] std::optional<std::wstring> try_ansi_to_wide(std::string_view text);

} // namespace win
