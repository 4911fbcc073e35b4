// Decoding the packed entries: the checked decoder, and the dispatch that lets
// a fast decoder go first.

#include "REL/Unpack.h"

#include "FastDecoders.h"
#include "FieldCodes.h"
#include "REL/LittleEndian.h"

#include <bit>

namespace REL::database {
namespace {

using detail::cursor;

// Written so that the compiler can select instead of branch: the mix of codes
// in a real file is not predictable.
[[nodiscard]] std::uint64_t apply(field_code code, std::uint64_t value,
                                  std::uint64_t previous) noexcept {
    const std::uint64_t distance = value + code.implicit;
    const std::uint64_t relative = code.subtract ? previous - distance : previous + distance;
    return code.absolute ? value : relative;
}

// Any pointer size, and the end of the buffer: checks the room of each entry,
// and reports the first entry it cannot decode.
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
        const std::uint64_t id = apply(id_code, load_le(c.at + 1, id_code.length), c.previous.id);
        const std::byte* offset_at = c.at + 1 + id_code.length;
        const std::uint64_t base = scaled ? c.previous.offset / pointer_size : c.previous.offset;
        std::uint64_t offset = apply(offset_code, load_le(offset_at, offset_code.length), base);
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

} // namespace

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

unpack_result unpack_with([[maybe_unused]] decoder which, std::span<const std::byte> bytes,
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
            unpack_vector(c, end, out, count, shift);
        } else
#endif
        {
            unpack_portable(c, end, out, count, shift);
        }
    }
    // The tail, files whose pointer size is not a power of two, and the entry
    // that stopped a fast decoder, which is reported from here.
    unpack_checked(c, end, out, count, pointer_size, result.error, begin, first_byte);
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
                     std::span<entry_t> table, std::uint64_t first_byte, std::uint64_t first_entry,
                     entry_t previous) {
    return detail::unpack_with(detail::decoder::automatic, bytes, pointer_size, table, first_byte,
                               first_entry, previous);
}

} // namespace REL::database
