#include "REL/Database.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

#if defined(__x86_64__) && defined(__GNUC__)
// AVX2 code is compiled per function and chosen at run time.
#define STILLFRONT_VECTOR_DECODER 1
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr std::uint8_t scaled_bit = 0x80;

// The table's one order: ascending unsigned IDs.
constexpr auto by_id = [](const entry_t& a, const entry_t& b) { return a.id < b.id; };
constexpr std::uint8_t invalid_id_codes = 0x08;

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

// Only `length` bytes from `p`, for the last entries of a buffer.
[[nodiscard]] std::uint64_t load_bounded(const std::byte* p, std::uint8_t length) noexcept {
    std::uint64_t value = 0;
    for (std::uint8_t i = length; i-- > 0;) {
        value = (value << 8) | std::to_integer<std::uint64_t>(p[i]);
    }
    return value;
}

// Written so that the compiler can select instead of branch: the mix of codes
// in a real file is not predictable.
[[nodiscard]] std::uint64_t apply(field_code code, std::uint64_t value,
                                  std::uint64_t previous) noexcept {
    const std::uint64_t distance = value + code.implicit;
    const std::uint64_t relative = code.subtract ? previous - distance : previous + distance;
    return code.absolute ? value : relative;
}

struct cursor {
    const std::byte* at;
    std::uint64_t index;
    entry_t previous;
    bool sorted;
};

// The fast decoders walk the entries one block of bytes at a time. For every
// byte of a block the length of an entry starting there is worked out first,
// in bulk: stepping from one entry to the next is then a single load and add.
// Looking up the type byte and then its length would put two loads in a row
// on the loop's critical path, and that chain bounds the whole decoding.
constexpr std::size_t block_bytes = 4096;
constexpr std::size_t length_lanes = 16;

// Where the fast decoders stand. Each entry they decode has its 17 bytes of
// room, so payloads are loaded whole and masked.
struct block_walk {
    const std::byte* at;
    entry_t* next;
    entry_t* table_end;
    const std::byte* last_start; // the last byte at which an entry has its room
    bool has_room;

    [[nodiscard]] bool more() const noexcept {
        return has_room && next < table_end && at <= last_start;
    }
    // Bytes of the next block at which entries may start.
    [[nodiscard]] std::size_t starts() const noexcept {
        return std::min<std::size_t>(block_bytes, static_cast<std::size_t>(last_start - at) + 1);
    }
    // Each entry takes at least a byte: with this many left the table cannot
    // fill up inside the block, and the walk need not count.
    [[nodiscard]] bool room_for(std::size_t starts) const noexcept {
        return static_cast<std::size_t>(table_end - next) >= starts;
    }
};

block_walk start_walk(const cursor& c, const std::byte* end, entry_t* out, std::uint64_t count) {
    const bool has_room = static_cast<std::size_t>(end - c.at) >= max_packed_entry_size;
    return {c.at, out + c.index, out + count, has_room ? end - max_packed_entry_size : c.at,
            has_room};
}

decode_error unhandled_type_at(const block_walk& w, const entry_t* out, const std::byte* begin,
                               std::uint64_t first_byte) {
    return {decode_errc::unhandled_type, false, static_cast<std::uint64_t>(w.next - out),
            first_byte + static_cast<std::uint64_t>(w.at - begin),
            std::to_integer<std::uint8_t>(*w.at)};
}

// Everything the portable loop needs about a type byte, for one pointer size,
// so that decoding is arithmetic without branches: the mix of codes in a real
// file is not predictable, and mispredictions would cost more than the
// decoding. A field decodes as
//     (previous & keep) + (payload & mask) * multiplier + addend
// which covers absolute values (keep 0), distances either way (multiplier
// +1 or -1), code 1 (mask 0, addend 1) and scaling by a power of two
// (multiplier and addend shifted, keep without the low bits: rounding the
// previous value down is what dividing and multiplying again does).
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

using type_plans = std::array<type_plan, 256>;

constexpr std::uint64_t payload_mask(field_code code) {
    return code.length >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * code.length)) - 1;
}

constexpr std::uint64_t keep_of(field_code code, unsigned shift) {
    return code.absolute ? 0 : ~((std::uint64_t{1} << shift) - 1);
}

constexpr field_plan plan_of(field_code code, unsigned shift) {
    const std::uint64_t scale = std::uint64_t{1} << shift;
    return {keep_of(code, shift), payload_mask(code),
            (code.subtract ? ~std::uint64_t{0} : 1) * scale, code.implicit * scale};
}

// For a pointer size of 1 << `shift`. Type bytes with an ID code of 8 or more
// are rejected before their plan is looked at.
void make_plans(type_plans& plans, unsigned shift) {
    for (unsigned t = 0; t < plans.size(); ++t) {
        plans[t] = {plan_of(field_codes[t & 0x07], 0),
                    plan_of(field_codes[(t >> 4) & 0x07], (t & scaled_bit) ? shift : 0)};
    }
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

// `lengths[i]`: the length of an entry whose type byte is `bytes[i]`, for
// `count` bytes rounded up to whole lanes. The caller has those bytes: the
// last start's 17 bytes of room cover the rounding.
void fill_entry_lengths(const std::byte* bytes, std::size_t count, std::uint8_t* lengths) {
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

// The portable loop, for a pointer size that is a power of two. The state
// lives in locals: stores to the table could otherwise alias it and force
// reloads on every entry.
struct portable_decoder {
    const type_plans& plans;
    std::uint64_t id;
    std::uint64_t offset;
    std::uint64_t descents;

    // False for a type byte that is not handled.
    bool step(const std::byte* entry, entry_t*& next) noexcept {
        const auto type = std::to_integer<std::uint8_t>(*entry);
        if (type & invalid_id_codes) [[unlikely]] {
            return false;
        }
        const type_plan& plan = plans[type];
        const std::uint64_t id_payload = load_u64(entry + 1);
        const std::uint64_t offset_payload = load_u64(entry + 1 + id_lengths[type]);
        const std::uint64_t next_id = (id & plan.id.keep) +
                                      (id_payload & plan.id.mask) * plan.id.multiplier +
                                      plan.id.addend;
        offset = (offset & plan.offset.keep) +
                 (offset_payload & plan.offset.mask) * plan.offset.multiplier +
                 plan.offset.addend;
        descents += next_id < id;
        id = next_id;
        *next++ = {id, offset};
        return true;
    }
};

void unpack_portable(cursor& c, const std::byte* end, entry_t* out, std::uint64_t count,
                     unsigned shift, std::optional<decode_error>& error, const std::byte* begin,
                     std::uint64_t first_byte) {
    block_walk w = start_walk(c, end, out, count);
    if (!w.more()) {
        return;
    }
    type_plans plans;
    make_plans(plans, shift);
    alignas(16) std::array<std::uint8_t, block_bytes> lengths;
    portable_decoder d{plans, c.previous.id, c.previous.offset, 0};
    while (w.more()) {
        const std::size_t starts = w.starts();
        fill_entry_lengths(w.at, starts, lengths.data());
        const bool counted = !w.room_for(starts);
        std::size_t q = 0;
        bool handled = true;
        while (q < starts && (!counted || w.next < w.table_end) &&
               (handled = d.step(w.at + q, w.next))) {
            q += lengths[q];
        }
        w.at += q;
        if (!handled) {
            error = unhandled_type_at(w, out, begin, first_byte);
            break;
        }
    }
    c = {w.at, static_cast<std::uint64_t>(w.next - out), {d.id, d.offset},
         c.sorted && d.descents == 0};
}

#if STILLFRONT_VECTOR_DECODER
// The same decoding with both fields of an entry in one 16-byte vector
// {ID, offset}, the table's own layout: one shuffle takes both payloads out
// of the bytes after the type byte and zero-extends them, and a shift per lane
// scales the offset. For processors with AVX2, chosen at run time.
struct vector_plan {
    __m128i shuffle; // payload bytes into their lanes; 0x80 gives a zero byte
    __m128i flip;    // all ones: the distance is subtracted
    __m128i addend;  // code 1's distance, and the +1 that makes a flip a negation
    __m128i shift;   // the offset lane's scaling
    __m128i keep;    // the bits of the previous values that remain
};

using vector_plans = std::array<vector_plan, 256>;

__m128i lanes(std::uint64_t id, std::uint64_t offset) {
    return _mm_set_epi64x(static_cast<long long>(offset), static_cast<long long>(id));
}

void make_vector_plans(vector_plans& plans, unsigned shift) {
    const auto flip = [](field_code c) { return c.subtract ? ~std::uint64_t{0} : 0; };
    const auto addend = [](field_code c) {
        return std::uint64_t{c.implicit} + (c.subtract ? 1u : 0u);
    };
    for (unsigned t = 0; t < plans.size(); ++t) {
        const field_code id = field_codes[t & 0x07];
        const field_code offset = field_codes[(t >> 4) & 0x07];
        const unsigned offset_shift = (t & scaled_bit) ? shift : 0;
        alignas(16) std::array<std::uint8_t, 16> shuffle{};
        for (unsigned j = 0; j < 8; ++j) {
            shuffle[j] = j < id.length ? static_cast<std::uint8_t>(j) : 0x80;
            shuffle[8 + j] =
                j < offset.length ? static_cast<std::uint8_t>(id.length + j) : 0x80;
        }
        plans[t] = {_mm_load_si128(reinterpret_cast<const __m128i*>(shuffle.data())),
                    lanes(flip(id), flip(offset)), lanes(addend(id), addend(offset)),
                    lanes(0, offset_shift), lanes(keep_of(id, 0), keep_of(offset, offset_shift))};
    }
}

#define STILLFRONT_AVX2 __attribute__((target("avx2")))

STILLFRONT_AVX2 void fill_entry_lengths_avx2(const std::byte* bytes, std::size_t count,
                                             std::uint8_t* lengths) {
    // Payload lengths by 4-bit code; ID codes 8 and above are rejected before use.
    const __m128i by_code = _mm_setr_epi8(8, 0, 1, 1, 2, 2, 2, 4, 8, 0, 1, 1, 2, 2, 2, 4);
    const __m128i by_code_and_type = _mm_add_epi8(by_code, _mm_set1_epi8(1));
    const __m128i low4 = _mm_set1_epi8(0x0F);
    for (std::size_t i = 0; i < count; i += length_lanes) {
        const __m128i types = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i id = _mm_and_si128(types, low4);
        const __m128i offset = _mm_and_si128(_mm_srli_epi16(types, 4), low4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lengths + i),
                         _mm_add_epi8(_mm_shuffle_epi8(by_code_and_type, id),
                                      _mm_shuffle_epi8(by_code, offset)));
    }
}

struct vector_decoder {
    const vector_plans& plans;
    __m128i state; // {ID, offset} of the previous entry
    std::uint64_t id;
    std::uint64_t descents;

    // False for a type byte that is not handled.
    [[gnu::always_inline]] STILLFRONT_AVX2 bool step(const std::byte* entry,
                                                     entry_t*& next) noexcept {
        const auto type = std::to_integer<std::uint8_t>(*entry);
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
};

// The block loop below is unpack_portable's, written again on purpose: a
// template shared by both would have to carry the AVX2 target (and so run
// AVX2 code on processors without it) or could not inline this step.
STILLFRONT_AVX2 void unpack_vector(cursor& c, const std::byte* end, entry_t* out,
                                   std::uint64_t count, unsigned shift,
                                   std::optional<decode_error>& error, const std::byte* begin,
                                   std::uint64_t first_byte) {
    block_walk w = start_walk(c, end, out, count);
    if (!w.more()) {
        return;
    }
    vector_plans plans;
    make_vector_plans(plans, shift);
    alignas(16) std::array<std::uint8_t, block_bytes> lengths;
    vector_decoder d{plans, lanes(c.previous.id, c.previous.offset), c.previous.id, 0};
    while (w.more()) {
        const std::size_t starts = w.starts();
        fill_entry_lengths_avx2(w.at, starts, lengths.data());
        const bool counted = !w.room_for(starts);
        std::size_t q = 0;
        bool handled = true;
        while (q < starts && (!counted || w.next < w.table_end) &&
               (handled = d.step(w.at + q, w.next))) {
            q += lengths[q];
        }
        w.at += q;
        if (!handled) {
            error = unhandled_type_at(w, out, begin, first_byte);
            break;
        }
    }
    alignas(16) std::array<std::uint64_t, 2> last;
    _mm_store_si128(reinterpret_cast<__m128i*>(last.data()), d.state);
    c = {w.at, static_cast<std::uint64_t>(w.next - out), {last[0], last[1]},
         c.sorted && d.descents == 0};
}

#undef STILLFRONT_AVX2
#endif

// Any pointer size, and the end of the buffer: checks the room of each entry.
void unpack_checked(cursor& c, const std::byte* end, entry_t* out, std::uint64_t count,
                    std::uint32_t pointer_size, std::optional<decode_error>& error,
                    const std::byte* begin, std::uint64_t first_byte) {
    while (c.index < count) {
        const auto fail = [&](decode_errc what, std::uint32_t value) {
            error = decode_error{what, false, c.index,
                                 first_byte + static_cast<std::uint64_t>(c.at - begin), value};
        };
        if (c.at == end) {
            fail(decode_errc::cut_short, 0);
            return;
        }
        const auto type = std::to_integer<std::uint8_t>(*c.at);
        if (type & invalid_id_codes) {
            fail(decode_errc::unhandled_type, type);
            return;
        }
        const field_code id_code = field_codes[type & 0x07];
        const field_code offset_code = field_codes[(type >> 4) & 0x07];
        if (end - c.at < 1 + id_code.length + offset_code.length) {
            fail(decode_errc::cut_short, 0);
            return;
        }
        const bool scaled = (type & scaled_bit) != 0;
        if (scaled && pointer_size == 0) {
            fail(decode_errc::zero_pointer_size, 0);
            return;
        }
        const std::uint64_t id =
            apply(id_code, load_bounded(c.at + 1, id_code.length), c.previous.id);
        const std::byte* offset_at = c.at + 1 + id_code.length;
        const std::uint64_t base = scaled ? c.previous.offset / pointer_size : c.previous.offset;
        std::uint64_t offset = apply(offset_code, load_bounded(offset_at, offset_code.length), base);
        if (scaled) {
            offset *= pointer_size;
        }
        c.sorted &= id >= c.previous.id;
        out[c.index] = {id, offset};
        c.previous = {id, offset};
        c.at = offset_at + offset_code.length;
        ++c.index;
    }
}

class memory_source {
public:
    explicit memory_source(std::span<const std::byte> bytes) noexcept : bytes_(bytes) {}

    bool read(std::span<std::byte> into) noexcept {
        if (bytes_.size() - position_ < into.size()) {
            position_ = bytes_.size();
            return false;
        }
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), into.size(),
                    into.begin());
        position_ += into.size();
        return true;
    }

    bool skip(std::uint64_t count) noexcept {
        if (bytes_.size() - position_ < count) {
            position_ = bytes_.size();
            return false;
        }
        position_ += static_cast<std::size_t>(count);
        return true;
    }

    [[nodiscard]] std::uint64_t position() const noexcept { return position_; }

private:
    std::span<const std::byte> bytes_;
    std::size_t position_{0};
};

} // namespace

std::string to_string(const decode_error& error) {
    const std::string where = error.in_header
                                  ? fmt::format("in the header at byte {}", error.byte)
                                  : fmt::format("in entry {} at byte {}", error.entry, error.byte);
    switch (error.what) {
    case decode_errc::cut_short:
        return fmt::format("cut short {}", where);
    case decode_errc::unsupported_format:
        return fmt::format("unsupported format {} (expected {}) {}", error.value, format_version,
                           where);
    case decode_errc::unhandled_type:
        return fmt::format("unhandled type 0x{:02x} {}", error.value, where);
    case decode_errc::zero_pointer_size:
        return fmt::format("scaled offset with pointer size 0 {}", where);
    }
    return fmt::format("unknown error {}", where);
}

header_result decode_header(std::span<const std::byte> file) {
    memory_source source{file};
    return read_header(source);
}

namespace detail {

bool vector_decoder_available() noexcept {
#if STILLFRONT_VECTOR_DECODER
    // Also checks that the system saves the vector registers.
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

unpack_result unpack_with(decoder which, std::span<const std::byte> bytes,
                          std::uint32_t pointer_size, std::span<entry_t> table,
                          std::uint64_t first_byte, std::uint64_t first_entry, entry_t previous) {
    unpack_result result;
    cursor c{bytes.data(), 0, previous, true};
    const std::byte* const begin = bytes.data();
    const std::byte* const end = begin + bytes.size();
    entry_t* const out = table.data();
    const std::uint64_t count = table.size();
    if (std::has_single_bit(pointer_size)) {
        const auto shift = static_cast<unsigned>(std::countr_zero(pointer_size));
#if STILLFRONT_VECTOR_DECODER
        if (which == decoder::automatic && vector_decoder_available()) {
            unpack_vector(c, end, out, count, shift, result.error, begin, first_byte);
        } else
#endif
        {
            unpack_portable(c, end, out, count, shift, result.error, begin, first_byte);
        }
    }
    // The tail, and files whose pointer size is not a power of two.
    if (!result.error) {
        unpack_checked(c, end, out, count, pointer_size, result.error, begin, first_byte);
    }
    // Entry indexes in errors count from the file's first entry.
    if (result.error) {
        result.error->entry += first_entry;
    }
    result.decoded = c.index;
    result.size = static_cast<std::uint64_t>(c.at - begin);
    result.sorted = c.sorted;
    return result;
}

} // namespace detail

unpack_result unpack(std::span<const std::byte> bytes, std::uint32_t pointer_size,
                     std::span<entry_t> table, std::uint64_t first_byte,
                     std::uint64_t first_entry, entry_t previous) {
    return detail::unpack_with(detail::decoder::automatic, bytes, pointer_size, table, first_byte,
                               first_entry, previous);
}

bool is_ascending(std::span<const entry_t> table) noexcept {
    return std::is_sorted(table.begin(), table.end(), by_id);
}

void sort_table(std::span<entry_t> table, bool already_sorted) {
    if (already_sorted) {
        return;
    }
    std::sort(table.begin(), table.end(), by_id);
}

file_result decode_file(std::span<const std::byte> file) {
    file_result result;
    header_result header = decode_header(file);
    result.header = header.header;
    result.header_size = header.size;
    if (header.error) {
        result.error = header.error;
        return result;
    }
    const auto entries = file.subspan(static_cast<std::size_t>(header.size));
    // Every packed entry takes at least one byte.
    const std::uint64_t room = std::min<std::uint64_t>(header.header.address_count, entries.size());
    result.entries.resize(static_cast<std::size_t>(room));
    const unpack_result unpacked =
        unpack(entries, header.header.pointer_size, result.entries, header.size);
    result.entries.resize(static_cast<std::size_t>(unpacked.decoded));
    result.sorted = unpacked.sorted;
    result.error = unpacked.error;
    if (!result.error && room < header.header.address_count) {
        result.error = decode_error{decode_errc::cut_short, false, room, file.size(), 0};
    }
    return result;
}

const entry_t* find(std::span<const entry_t> table, std::uint64_t id) noexcept {
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const entry_t& e, std::uint64_t key) { return e.id < key; });
    return it != table.end() && it->id == id ? &*it : nullptr;
}

namespace messages {

std::string unsupported_format(std::uint32_t format) {
    return fmt::format("Unsupported address library format: {}\nCompiled IDDatabase version: {}\n"
                       "This means this script extender plugin is incompatible with the address "
                       "library available for this version of the game, and thus does not "
                       "support it.",
                       format, format_version);
}

std::string id_not_found(std::uint64_t id) {
    return fmt::format("Failed to find the id within the address library: {}\nCompiled "
                       "IDDatabase version: {}\nThis means this script extender plugin is "
                       "incompatible with the address library for this version of the game, and "
                       "thus does not support it.",
                       id, format_version);
}

std::string version_mismatch(const Version& read_in) {
    return fmt::format("Address library version mismatch.\nRead-in: {}", read_in.to_string("."));
}

std::string library_unusable(std::string_view path_utf8, const Version& game,
                             std::string_view platform_name) {
    return fmt::format(
        "Failed to locate an appropriate address library with the path: {}\nThis means you are "
        "either missing the address library for this specific version of the game or running on "
        "unsupported platform.\nPlease continue to the mod page for address library to download "
        "an appropriate version or platform. \nIf one is not available, then it is likely that "
        "address library has not yet added support for this version of the game or this "
        "platform.\nCurrent version: {}\nCurrent platform: {}",
        path_utf8.empty() ? std::string_view{"<unknown filename>"} : path_utf8,
        game.to_string("."), platform_name);
}

std::string missing_file(std::string_view path) {
    return fmt::format("Failed to find address library file: \n{}", path);
}

std::string mapping_name(const Version& game, std::int32_t platform) {
    return fmt::format("CommonLibSF-Offsets-v{}-{}-{}", format_version, game.to_string("-"),
                       platform);
}

} // namespace messages
} // namespace REL::database
