#pragma once

// Text conversions between the narrow encodings (UTF-8, the ANSI code page) and
// UTF-16, and system messages in UTF-8. Each conversion gives nothing when
// Windows refuses it; GetLastError() then tells why. Empty text converts to
// empty text.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace win {

[[nodiscard]] std::optional<std::wstring> try_utf8_to_wide(std::string_view text);
[[nodiscard]] std::optional<std::string> try_wide_to_utf8(std::wstring_view text);
/// try_wide_to_utf8, but nothing for text that is not valid UTF-16 (a lone
/// surrogate), which that conversion replaces with U+FFFD, or not, as the
/// system's version has it.
[[nodiscard]] std::optional<std::string> try_valid_wide_to_utf8(std::wstring_view text);

/// CP_ACP: the process's ANSI code page, which is what the "A" functions use.
[[nodiscard]] std::optional<std::wstring> try_ansi_to_wide(std::string_view text);

/// The system's message for the error `code` (FormatMessageW) as UTF-8, without
/// its line break; nothing when the system has no message for it.
[[nodiscard]] std::optional<std::string> try_system_message_utf8(unsigned long code);

/// `error.what()` as UTF-8. The standard library writes a system error's
/// message in the ANSI code page; that part is replaced by the wide system
/// message, converted, so that a localised reason shows as it is.
[[nodiscard]] std::string utf8_what(const std::exception& error);

} // namespace win
