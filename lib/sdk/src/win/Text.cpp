/*
 * Converts text between UTF-16 and the narrow encodings, and fetches Windows' error messages as
 * UTF-8. The public conversions pick a code page and go through to_wide or to_narrow, which ask
 * Windows for the length first and then convert into a buffer of exactly that size. utf8_what
 * builds on the message lookup and, where it cannot improve the text, returns what() unchanged.
 */
#include "win/Text.h"

#include <climits>
#include <system_error>
#include <windows.h>

namespace win {
namespace {

// No flags: invalid input is replaced (U+FFFD or the code page's default
// character) rather than refused, so a failure here means the text is too long
// or the code page is unusable.
std::optional<std::wstring> to_wide(UINT code_page, std::string_view text) {
    // Windows treats a length of 0 as an error, so empty text has to be answered before the call.
    if (text.empty()) {
        return std::wstring{};
    }
    // The length is passed as an int; a larger size would not survive the cast, and -1 would even
    // mean "up to the terminating zero".
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const int length = static_cast<int>(text.size());
    const int needed = ::MultiByteToWideChar(code_page, 0, text.data(), length, nullptr, 0);
    if (needed == 0) {
        return std::nullopt;
    }
    std::wstring result(static_cast<std::size_t>(needed), L'\0');
    if (::MultiByteToWideChar(code_page, 0, text.data(), length, result.data(), needed) == 0) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> to_narrow(UINT code_page, std::wstring_view text) {
    if (text.empty()) {
        return std::string{};
    }
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const int length = static_cast<int>(text.size());
    // The last two arguments must stay null, since Windows refuses a default character or a
    // used-default flag for CP_UTF8.
    const int needed =
        ::WideCharToMultiByte(code_page, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed == 0) {
        return std::nullopt;
    }
    std::string result(static_cast<std::size_t>(needed), '\0');
    if (::WideCharToMultiByte(code_page, 0, text.data(), length, result.data(), needed, nullptr,
                              nullptr) == 0) {
        return std::nullopt;
    }
    return result;
}

} // namespace

std::optional<std::wstring> try_utf8_to_wide(std::string_view text) {
    return to_wide(CP_UTF8, text);
}

std::optional<std::string> try_wide_to_utf8(std::wstring_view text) {
    return to_narrow(CP_UTF8, text);
}

std::optional<std::string> try_valid_wide_to_utf8(std::wstring_view text) {
    const auto in = [](wchar_t unit, wchar_t first, wchar_t last) {
        return unit >= first && unit <= last;
    };
    // 0xD83D followed by 0xDE00 passes as one pair; 0xD83D followed by 0x0041, or at the end of
    // the text, is refused.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (in(text[i], 0xDC00, 0xDFFF)) {
            return std::nullopt; // a second half without its first
        }
        if (in(text[i], 0xD800, 0xDBFF)) {
            if (i + 1 == text.size() || !in(text[i + 1], 0xDC00, 0xDFFF)) {
                return std::nullopt; // a first half without its second
            }
            // Steps over the second half just checked, which the next round would otherwise take
            // for a lone one.
            ++i;
        }
    }
    return try_wide_to_utf8(text);
}

std::optional<std::wstring> try_ansi_to_wide(std::string_view text) {
    return to_wide(CP_ACP, text);
}

std::optional<std::string> try_system_message_utf8(unsigned long code) {
    // System messages are a line or two; a fixed buffer needs no LocalFree.
    wchar_t buffer[1024];
    // Some messages hold inserts such as %1, and no arguments are passed for them, so they must be
    // left as they stand. A message that does not fit the buffer gives 0 and so counts as none.
    DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                         0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r')) {
        --length;
    }
    if (length == 0) {
        return std::nullopt;
    }
    return try_wide_to_utf8({buffer, length});
}

std::string utf8_what(const std::exception& error) {
    std::string what = error.what();
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    // Only codes of the system category are Windows error codes; looking up one of another
    // category could fetch an unrelated message.
    if (!system || system->code().category() != std::system_category()) {
        return what;
    }
    const std::string ansi = system->code().message();
    const auto utf8 = try_system_message_utf8(static_cast<unsigned long>(system->code().value()));
    // An empty search text would be found at position 0 and put the message in front of what(), so
    // it counts as not found.
    const auto at = ansi.empty() ? std::string::npos : what.find(ansi);
    if (utf8 && at != std::string::npos) {
        what.replace(at, ansi.size(), *utf8);
    }
    return what;
}

} // namespace win
