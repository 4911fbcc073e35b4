#include "SFSE/SourceName.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace SFSE::detail {
namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// The standard lexical normalisation, in the platform's own path grammar (on
// Windows both slashes separate and "C:" is a root name). The text goes through
// char8_t so that Windows reads it as UTF-8 rather than in the ANSI code page.
std::string normalise(std::string_view file_path) {
    try {
        const std::u8string_view utf8(reinterpret_cast<const char8_t*>(file_path.data()),
                                      file_path.size());
        const std::u8string generic =
            std::filesystem::path(utf8).lexically_normal().generic_u8string();
        return std::string(reinterpret_cast<const char*>(generic.data()), generic.size());
    } catch (const std::filesystem::filesystem_error&) {
        return std::string(file_path);
    } catch (const std::system_error&) {
        return std::string(file_path);
    }
}

// What "(?:^|[\\/])(?:include|src)[\\/](.*)$" (ECMAScript) captures, found by
// hand: std::regex recurses once per character of ".*", which a fatal report
// cannot afford on a long path. As in ECMAScript, "." does not match a line
// break, so a segment whose rest holds one is no match.
std::optional<std::string_view> rest_after_source_root(std::string_view text) {
    for (std::size_t start = 0; start < text.size(); ++start) {
        if (start != 0 && !is_separator(text[start - 1])) {
            continue;
        }
        for (const std::string_view root : {std::string_view("include"), std::string_view("src")}) {
            const std::size_t end = start + root.size();
            if (text.substr(start, root.size()) == root && end < text.size() &&
                is_separator(text[end])) {
                const std::string_view rest = text.substr(end + 1);
                if (rest.find_first_of("\r\n") == std::string_view::npos) {
                    return rest;
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::string ShortenSourceName(std::string_view file_path) {
    std::string normal = normalise(file_path);
    if (const auto rest = rest_after_source_root(normal)) {
        return std::string(*rest);
    }
    return normal;
}

} // namespace SFSE::detail
