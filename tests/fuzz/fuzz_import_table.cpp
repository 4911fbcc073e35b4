// The import table of any bytes taken as a loaded image: every name lies in
// the image and ends at a zero byte there, and less of the image never names
// other modules, only fewer of the same ones.

#include "FuzzCheck.h"
#include "REL/ImportTable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> image = std::as_bytes(std::span(data, size));
    const std::vector<std::string_view> names = REL::imported_modules(image);
    const auto* begin = reinterpret_cast<const char*>(image.data());
    for (const std::string_view name : names) {
        FUZZ_CHECK(name.data() >= begin && name.data() + name.size() < begin + size);
        FUZZ_CHECK(name.find('\0') == std::string_view::npos);
        FUZZ_CHECK(name.data()[name.size()] == '\0');
    }
    const std::vector<std::string_view> fewer = REL::imported_modules(image.first(size / 2));
    FUZZ_CHECK(fewer.size() <= names.size());
    for (std::size_t i = 0; i < fewer.size(); ++i) {
        FUZZ_CHECK(fewer[i] == names[i]);
    }
    return 0;
}
