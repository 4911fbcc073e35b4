// The section scan of any header bytes: it reads nothing outside them, and
// the image's base only moves what it finds, by the base.

#include "FuzzCheck.h"
#include "REL/SectionScan.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t base = 0x140000000;
    const std::span<const std::byte> headers = std::as_bytes(std::span(data, size));
    const REL::Segments at_zero = REL::scan_sections(headers, 0);
    const REL::Segments at_base = REL::scan_sections(headers, base);
    for (std::size_t kind = 0; kind < at_base.size(); ++kind) {
        if (at_base[kind] == REL::Segment{}) {
            FUZZ_CHECK(at_zero[kind] == REL::Segment{});
            continue;
        }
        FUZZ_CHECK(at_base[kind].module_base == base);
        FUZZ_CHECK(at_base[kind].address == at_zero[kind].address + base);
        FUZZ_CHECK(at_base[kind].size == at_zero[kind].size);
    }
    (void)REL::image_size(headers);
    return 0;
}
