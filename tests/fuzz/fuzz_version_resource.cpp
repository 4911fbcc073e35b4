// The version-resource reader over any bytes: it never reads outside them,
// and what it accepts is a text without zeros that the ProductVersion rule
// then either parses or rejects with one of its two errors.

#include "FuzzCheck.h"
#include "REL/Version.h"
#include "REL/VersionResource.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = REL::read_product_version(std::as_bytes(std::span(data, size)));
    if (!result) {
        FUZZ_CHECK(!result.error->detail.empty());
        return 0;
    }
    FUZZ_CHECK(result.product_version.find(u'\0') == std::u16string::npos);
    FUZZ_CHECK(result.product_version.size() <= size / 2);
    try {
        (void)REL::parse_product_version(result.product_version);
    } catch (const std::invalid_argument& error) {
        FUZZ_CHECK(std::string_view(error.what()) == "invalid stoi argument");
    } catch (const std::out_of_range& error) {
        FUZZ_CHECK(std::string_view(error.what()) == "stoi argument out of range");
    }
    return 0;
}
