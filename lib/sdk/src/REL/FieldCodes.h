#pragma once

// What a packed entry's type byte says, for every decoder of the entries.
//
// Everything here has internal linkage (an anonymous namespace in a header):
// the AVX2 decoder's unit includes it and is compiled for AVX2, and a shared
// inline definition could then be the AVX2 copy that the linker keeps for
// every caller, also on processors without AVX2.

#include <array>
#include <cstdint>

namespace REL::database {
namespace {

// How one 4-bit (ID) or 3-bit (offset) field code decodes: a payload of
// `length` bytes taken as the value itself (`absolute`) or as a distance from
// the previous value, added or subtracted; code 1 is the distance 1 with no
// payload. Codes 8 to 15 of the ID never get here.
struct field_code {
    std::uint8_t length;
    bool absolute;
    bool subtract;
    std::uint8_t implicit;
};

constexpr std::array<field_code, 8> field_codes{{
    {8, true, false, 0},
    {0, false, false, 1},
    {1, false, false, 0},
    {1, false, true, 0},
    {2, false, false, 0},
    {2, false, true, 0},
    {2, true, false, 0},
    {4, true, false, 0},
}};

// The offset is counted in pointers (scaled by the pointer size).
constexpr std::uint8_t scaled_bit = 0x80;
// Set in the ID codes 8 to 15, which no decoder handles.
constexpr std::uint8_t invalid_id_codes = 0x08;

// The bits of the previous value that a field keeps before its payload is
// added: none for an absolute value; for a value counted in 1 << `shift`
// units, all but the low bits (rounding down is what dividing and
// multiplying again does).
constexpr std::uint64_t keep_of(field_code code, unsigned shift) {
    return code.absolute ? 0 : ~((std::uint64_t{1} << shift) - 1);
}

} // namespace
} // namespace REL::database
