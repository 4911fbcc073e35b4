// Windows paths from any bytes, as Steam's list, its registry value and Mod
// Organizer 2's settings hold them: one spelling each, without '/' or a
// trailing separator past the root, every path one with itself, and the
// upper case of a text a text of the same bytes' length that stays so.

#include "FuzzCheck.h"
#include "PathIdentity.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string spelling = check::WindowsSpelling(input);
    FUZZ_CHECK(spelling.find('/') == std::string::npos);
    FUZZ_CHECK(spelling.find(R"(\\)", 1) == std::string::npos);
    const bool root =
        spelling == "\\" || spelling == R"(\\)" || (spelling.size() == 3 && spelling[1] == ':');
    FUZZ_CHECK(root || !spelling.ends_with('\\'));
    FUZZ_CHECK(check::SameWindowsPath(input, input));

    const std::string upper = check::UpperCaseOrdinal(input);
    FUZZ_CHECK(upper.size() == input.size());
    FUZZ_CHECK(check::UpperCaseOrdinal(upper) == upper);
    return 0;
}
