// The shortened source name against the regular expression it stands for,
// "(?:^|[\\/])(?:include|src)[\\/](.*)$" applied with std::regex to the
// lexically normal, generic form of the path.

#include "FuzzCheck.h"
#include "SFSE/SourceName.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// std::regex recurses once per character it matches with ".*"; beyond this
// length the comparison would measure the stack rather than the code.
constexpr std::size_t max_regex_length = 256;

std::string normal_form(std::string_view path) {
    try {
        const std::u8string_view utf8(reinterpret_cast<const char8_t*>(path.data()), path.size());
        const std::u8string generic =
            std::filesystem::path(utf8).lexically_normal().generic_u8string();
        return std::string(reinterpret_cast<const char*>(generic.data()), generic.size());
    } catch (const std::system_error&) {
        return std::string(path);
    }
}

std::string expected(const std::string& normal) {
    static const std::regex source_root(R"((?:^|[\\/])(?:include|src)[\\/](.*)$)",
                                        std::regex::ECMAScript);
    std::smatch match;
    if (std::regex_search(normal, match, source_root)) {
        return match[1].str();
    }
    return normal;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    const std::string shortened = SFSE::detail::ShortenSourceName(path);

    const std::string normal = normal_form(path);
    FUZZ_CHECK(normal.ends_with(shortened));
    if (normal.size() <= max_regex_length) {
        FUZZ_CHECK(shortened == expected(normal));
    }
    return 0;
}
