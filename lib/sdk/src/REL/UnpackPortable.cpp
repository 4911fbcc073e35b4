// The portable fast decoder: plain arithmetic on 64-bit integers, for every
// processor.

#include "BlockWalk.h"
#include "FastDecoders.h"
#include "FieldCodes.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace REL::database {
namespace {

// Eight bytes from `p`, little-endian. Reads past the payload are masked off;
// the caller guarantees the eight bytes are inside the buffer.
[[nodiscard]] std::uint64_t load_u64(const std::byte* p) noexcept {
    std::uint64_t value;
    std::memcpy(&value, p, sizeof value);
    if constexpr (std::endian::native == std::endian::big) {
        value = __builtin_bswap64(value);
    }
    return value;
}

// Everything the portable loop needs about a type byte, for one pointer size,
// so that decoding is arithmetic without branches: the mix of codes in a real
// file is not predictable, and mispredictions would cost more than the
// decoding. A field decodes as
//     (previous & keep) + (payload & mask) * multiplier + addend
// which covers absolute values (keep 0), distances either way (multiplier
// +1 or -1), code 1 (mask 0, addend 1) and scaling by a power of two
// (multiplier and addend shifted, keep without the low bits).
struct field_plan {
    std::uint64_t keep;
    std::uint64_t mask;
    std::uint64_t multiplier;
    std::uint64_t addend;
};

struct type_plan {
    field_plan id;
    field_plan offset;
};
static_assert(sizeof(type_plan) == 64, "one cache line per type byte");

constexpr std::uint64_t payload_mask(field_code code) {
    return code.length >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * code.length)) - 1;
}

constexpr field_plan plan_of(field_code code, unsigned shift) {
    const std::uint64_t scale = std::uint64_t{1} << shift;
    return {keep_of(code, shift), payload_mask(code),
            (code.subtract ? ~std::uint64_t{0} : 1) * scale, code.implicit * scale};
}

constexpr std::array<std::uint8_t, 256> make_lengths(bool whole_entry) {
    std::array<std::uint8_t, 256> lengths{};
    for (unsigned t = 0; t < lengths.size(); ++t) {
        const unsigned id = field_codes[t & 0x07].length;
        lengths[t] = static_cast<std::uint8_t>(
            whole_entry ? 1 + id + field_codes[(t >> 4) & 0x07].length : id);
    }
    return lengths;
}

constexpr std::array<std::uint8_t, 256> id_lengths = make_lengths(false);
[[maybe_unused]] constexpr std::array<std::uint8_t, 256> entry_lengths = make_lengths(true);

#if defined(__SSE2__)
// Payload lengths of the 3-bit codes 0 to 7, {8, 0, 1, 1, 2, 2, 2, 4}, as
// 8 * (c == 0) + (c > 1) + (c > 3) + 2 * (c == 7), with comparisons giving -1.
inline __m128i payload_lengths(__m128i code) {
    const __m128i zero = _mm_cmpeq_epi8(code, _mm_setzero_si128());
    const __m128i above1 = _mm_cmpgt_epi8(code, _mm_set1_epi8(1));
    const __m128i above3 = _mm_cmpgt_epi8(code, _mm_set1_epi8(3));
    const __m128i seven = _mm_cmpeq_epi8(code, _mm_set1_epi8(7));
    const __m128i length =
        _mm_sub_epi8(_mm_and_si128(zero, _mm_set1_epi8(8)), _mm_add_epi8(above1, above3));
    return _mm_sub_epi8(length, _mm_add_epi8(seven, seven));
}
#endif

// The state lives in locals: stores to the table could otherwise alias it and
// force reloads on every entry.
struct portable_decoder {
    using plan_table = std::array<type_plan, 256>;

    const plan_table& plans;
    std::uint64_t id;
    std::uint64_t offset;
    std::uint64_t descents{0};

    portable_decoder(const plan_table& table, entry_t previous) noexcept
        : plans(table), id(previous.id), offset(previous.offset) {}

    // Type bytes with an ID code of 8 or more are rejected before their plan
    // is looked at.
    static void make_plans(plan_table& table, unsigned shift) noexcept {
        for (unsigned t = 0; t < table.size(); ++t) {
            table[t] = {plan_of(field_codes[t & 0x07], 0),
                        plan_of(field_codes[(t >> 4) & 0x07], (t & scaled_bit) ? shift : 0)};
        }
    }

    static void fill_lengths(const std::byte* bytes, std::size_t count,
                             std::uint8_t* lengths) noexcept {
#if defined(__SSE2__)
        const __m128i low3 = _mm_set1_epi8(0x07);
        for (std::size_t i = 0; i < count; i += length_lanes) {
            const __m128i types = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const __m128i id = _mm_and_si128(types, low3);
            const __m128i offset = _mm_and_si128(_mm_srli_epi16(types, 4), low3);
            const __m128i payloads = _mm_add_epi8(payload_lengths(id), payload_lengths(offset));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lengths + i),
                             _mm_add_epi8(payloads, _mm_set1_epi8(1)));
        }
#else
        for (std::size_t i = 0; i < count; ++i) {
            lengths[i] = entry_lengths[std::to_integer<std::uint8_t>(bytes[i])];
        }
#endif
    }

    bool step(const std::byte* entry, entry_t*& next) noexcept {
        const auto type = std::to_integer<std::uint8_t>(*entry);
        if (type & invalid_id_codes) [[unlikely]] {
            return false;
        }
        const type_plan& plan = plans[type];
        const std::uint64_t id_payload = load_u64(entry + 1);
        const std::uint64_t offset_payload = load_u64(entry + 1 + id_lengths[type]);
        const std::uint64_t next_id =
            (id & plan.id.keep) + (id_payload & plan.id.mask) * plan.id.multiplier + plan.id.addend;
        offset = (offset & plan.offset.keep) +
                 (offset_payload & plan.offset.mask) * plan.offset.multiplier + plan.offset.addend;
        descents += next_id < id;
        id = next_id;
        *next++ = {id, offset};
        return true;
    }

    [[nodiscard]] entry_t last() const noexcept {
        return {id, offset};
    }
};

} // namespace

void detail::unpack_portable(cursor& c, const std::byte* end, entry_t* out, std::uint64_t count,
                             unsigned shift) noexcept {
    walk_blocks<portable_decoder>(c, end, out, count, shift);
}

} // namespace REL::database
