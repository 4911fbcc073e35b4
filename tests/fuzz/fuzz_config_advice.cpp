// The configuration advice over any two TOML texts: the default file's, a zero
// byte, then the custom file's. Each warning is of a file that read, the
// default file's first and each file's in the order of its lines, at a line
// of that file; it is one line whatever the keys and values hold. A file that did not parse has no
// warnings, and its error is said on one line.

#include "ConfigAdvice.h"
#include "FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The report's writer escapes every control character but the line break.
bool one_line(std::string_view text) {
    return text.find('\n') == std::string_view::npos;
}

std::size_t lines_in(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    const std::string_view default_text = input.substr(0, zero);
    const std::string_view custom_text =
        zero == std::string_view::npos ? std::string_view{} : input.substr(zero + 1);

    Config& config = Config::GetSingleton();
    config.LoadFromText(default_text, custom_text);
    for (const toml::parse_result* result : {&config.DefaultResult(), &config.CustomResult()}) {
        if (!*result) {
            const std::string said = DescribeParseError(result->error());
            FUZZ_CHECK(said.starts_with("error"));
            FUZZ_CHECK(one_line(said));
        }
    }

    const std::vector<ConfigWarning> warnings = AdviseOnConfig(config);
    bool custom_seen = false;
    std::uint32_t previous = 0;
    for (const ConfigWarning& warning : warnings) {
        const bool custom = warning.file == Config::custom_path;
        FUZZ_CHECK(custom || warning.file == Config::default_path);
        FUZZ_CHECK(custom ? static_cast<bool>(config.CustomResult())
                          : static_cast<bool>(config.DefaultResult()));
        if (custom && !custom_seen) {
            custom_seen = true;
            previous = 0;
        }
        FUZZ_CHECK(!custom_seen || custom);
        FUZZ_CHECK(warning.line >= previous);
        previous = warning.line;
        FUZZ_CHECK(warning.line >= 1 &&
                   warning.line <= lines_in(custom ? custom_text : default_text));
        FUZZ_CHECK(!warning.text.empty());
        FUZZ_CHECK(one_line(warning.text));
    }
    return 0;
}
