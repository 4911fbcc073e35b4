// The vector fast decoder, for processors with AVX2. The build compiles this
// unit, and only this one, for AVX2 (see lib/sdk/CMakeLists.txt); the dispatch
// calls it only when the processor has AVX2. So that none of its code runs
// elsewhere, it defines nothing with external linkage but its entry point: no
// inline function of the standard library is used here (the linker could keep
// this unit's copy of one for every caller).

#include "BlockWalk.h"
#include "FastDecoders.h"
#include "FieldCodes.h"

#include <array>
#include <immintrin.h>

namespace REL::database {
namespace {

// Both fields of an entry in one 16-byte vector {ID, offset}, the table's own
// layout: one shuffle takes both payloads out of the bytes after the type byte
// and zero-extends them, and a shift per lane scales the offset.
struct vector_plan {
    __m128i shuffle; // payload bytes into their lanes; 0x80 gives a zero byte
    __m128i flip;    // all ones: the distance is subtracted
    __m128i addend;  // code 1's distance, and the +1 that makes a flip a negation
    __m128i shift;   // the offset lane's scaling
    __m128i keep;    // the bits of the previous values that remain
};

__m128i lanes(std::uint64_t id, std::uint64_t offset) noexcept {
    return _mm_set_epi64x(static_cast<long long>(offset), static_cast<long long>(id));
}

struct vector_decoder {
    using plan_table = std::array<vector_plan, 256>;

    const plan_table& plans;
    __m128i state; // {ID, offset} of the previous entry
    std::uint64_t id;
    std::uint64_t descents{0};

    vector_decoder(const plan_table& table, entry_t previous) noexcept
        : plans(table), state(lanes(previous.id, previous.offset)), id(previous.id) {}

    static void make_plans(plan_table& table, unsigned shift) noexcept {
        const auto flip = [](field_code c) { return c.subtract ? ~std::uint64_t{0} : 0; };
        const auto addend = [](field_code c) {
            return std::uint64_t{c.implicit} + (c.subtract ? 1u : 0u);
        };
        for (unsigned t = 0; t < table.size(); ++t) {
            const field_code id_code = field_codes[t & 0x07];
            const field_code offset_code = field_codes[(t >> 4) & 0x07];
            const unsigned offset_shift = (t & scaled_bit) ? shift : 0;
            alignas(16) std::uint8_t shuffle[16];
            for (unsigned j = 0; j < 8; ++j) {
                shuffle[j] = j < id_code.length ? static_cast<std::uint8_t>(j) : 0x80;
                shuffle[8 + j] =
                    j < offset_code.length ? static_cast<std::uint8_t>(id_code.length + j) : 0x80;
            }
            table[t] = {_mm_load_si128(reinterpret_cast<const __m128i*>(shuffle)),
                        lanes(flip(id_code), flip(offset_code)),
                        lanes(addend(id_code), addend(offset_code)), lanes(0, offset_shift),
                        lanes(keep_of(id_code, 0), keep_of(offset_code, offset_shift))};
        }
    }

    static void fill_lengths(const std::byte* bytes, std::size_t count,
                             std::uint8_t* lengths) noexcept {
        // Payload lengths by 4-bit code; ID codes 8 and above are rejected before use.
        const __m128i by_code = _mm_setr_epi8(8, 0, 1, 1, 2, 2, 2, 4, 8, 0, 1, 1, 2, 2, 2, 4);
        const __m128i by_code_and_type = _mm_add_epi8(by_code, _mm_set1_epi8(1));
        const __m128i low4 = _mm_set1_epi8(0x0F);
        for (std::size_t i = 0; i < count; i += length_lanes) {
            const __m128i types = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const __m128i id_codes = _mm_and_si128(types, low4);
            const __m128i offset_codes = _mm_and_si128(_mm_srli_epi16(types, 4), low4);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lengths + i),
                             _mm_add_epi8(_mm_shuffle_epi8(by_code_and_type, id_codes),
                                          _mm_shuffle_epi8(by_code, offset_codes)));
        }
    }

    [[gnu::always_inline]] bool step(const std::byte* entry, entry_t*& next) noexcept {
        const auto type = static_cast<std::uint8_t>(*entry);
        if (type & invalid_id_codes) [[unlikely]] {
            return false;
        }
        const vector_plan& plan = plans[type];
        const __m128i payloads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry + 1));
        __m128i delta = _mm_shuffle_epi8(payloads, plan.shuffle);
        delta = _mm_add_epi64(_mm_xor_si128(delta, plan.flip), plan.addend);
        delta = _mm_sllv_epi64(delta, plan.shift);
        state = _mm_add_epi64(_mm_and_si128(state, plan.keep), delta);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(next++), state);
        const auto next_id = static_cast<std::uint64_t>(_mm_cvtsi128_si64(state));
        descents += next_id < id;
        id = next_id;
        return true;
    }

    [[nodiscard]] entry_t last() const noexcept {
        return {id,
                static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(state, state)))};
    }
};

} // namespace

void detail::unpack_vector(cursor& c, const std::byte* end, entry_t* out, std::uint64_t count,
                           unsigned shift) noexcept {
    walk_blocks<vector_decoder>(c, end, out, count, shift);
}

} // namespace REL::database
