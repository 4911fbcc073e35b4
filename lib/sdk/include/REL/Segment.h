/*
 * Records where an image section lies, all zero until filled in, with Kind as the index into
 * per-image arrays.
 */
#pragma once

// One section of an executable image. Platform-free.

#include <cstddef>
#include <cstdint>

namespace REL {

struct Segment {
    enum class Kind : std::size_t {
        text_exec,
        idata,
        rdata,
        data,
        pdata,
        tls,
        text_write,
        gfids,
    };
    // Must match the number of kinds: Module::segment indexes an array of this size by kind, so a
    // ninth kind needs 9.
    static constexpr std::size_t total = 8;

    std::uint64_t module_base{0};
    std::uint64_t address{0};
    std::uint64_t size{0};

    friend constexpr bool operator==(const Segment&, const Segment&) = default;
};

} // namespace REL
