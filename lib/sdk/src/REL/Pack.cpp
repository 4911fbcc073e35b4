/*
 * Serialises ID and offset pairs into the address library's binary form: a header, then for each
 * entry a type byte, the ID's payload and the offset's payload. Both values are coded against the
 * entry before, starting from zero, so the bytes depend on the order of the entries and can only
 * be decoded from the start. Multi-byte numbers are written lowest byte first.
 */
#include "REL/Pack.h"

#include <limits>
#include <stdexcept>

namespace REL::database {
namespace {

struct encoding {
    std::uint8_t code;
    std::uint8_t length;
    std::uint64_t payload;
};

// The same field codes as the decoder's, most compact first. Distances wrap
// around like the decoder's arithmetic, so any value is reachable.
encoding choose(std::uint64_t value, std::uint64_t previous) {
    const std::uint64_t up = value - previous;
    const std::uint64_t down = previous - value;
    if (up == 1) {
        return {1, 0, 0};
    }
    if (up <= 0xFF) {
        return {2, 1, up};
    }
    if (down <= 0xFF) {
        return {3, 1, down};
    }
    if (up <= 0xFFFF) {
        return {4, 2, up};
    }
    if (down <= 0xFFFF) {
        return {5, 2, down};
    }
    if (value <= 0xFFFF) {
        return {6, 2, value};
    }
    if (value <= 0xFFFF'FFFF) {
        return {7, 4, value};
    }
    return {0, 8, value};
}

// Writes the low `length` bytes, lowest first: 0x1234 with length 2 becomes 34 12.
void put(std::vector<std::byte>& out, std::uint64_t value, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

std::vector<std::byte> pack(std::span<const entry_t> entries, const pack_options& options) {
    // Both counts go into four-byte fields below and would be cut off silently if larger.
    if (entries.size() > std::numeric_limits<std::uint32_t>::max() ||
        options.name.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("too many entries or too long a name for an address library");
    }
    std::vector<std::byte> out;
    // The fixed header fields take 32 bytes: format, four version parts, name length, pointer size
    // and entry count, four bytes each. Four bytes an entry is an estimate; the vector grows if it
    // is too low.
    out.reserve(32 + options.name.size() + entries.size() * 4);
    put(out, format_version, 4);
    for (const std::uint16_t part : {options.version.major, options.version.minor,
                                     options.version.patch, options.version.build}) {
        put(out, part, 4);
    }
    put(out, options.name.size(), 4);
    for (const char c : options.name) {
        out.push_back(static_cast<std::byte>(c));
    }
    put(out, options.pointer_size, 4);
    put(out, entries.size(), 4);

    const std::uint64_t p = options.pointer_size;
    entry_t previous{0, 0};
    for (const entry_t& entry : entries) {
        const encoding id = choose(entry.id, previous.id);
        encoding offset = choose(entry.offset, previous.offset);
        bool scaled = false;
        // Dividing by the pointer size can shorten a distance. With p = 8, going from 0x1000 to
        // 0x1400 takes two bytes plain (0x400) but one scaled (0x280 - 0x200 = 0x80). Only exact
        // multiples qualify, as a remainder would be lost, and a tie stays unscaled.
        if (p != 0 && entry.offset % p == 0) {
            const encoding by_pointer = choose(entry.offset / p, previous.offset / p);
            if (by_pointer.length < offset.length) {
                offset = by_pointer;
                scaled = true;
            }
        }
        // Bits 0 to 2 hold the ID's code, bits 4 to 6 the offset's, bit 7 the scaling. The example
        // above with the next consecutive ID gives 0xA1.
        const auto type =
            static_cast<std::uint8_t>(id.code | (offset.code << 4) | (scaled ? 0x80 : 0));
        out.push_back(static_cast<std::byte>(type));
        put(out, id.payload, id.length);
        put(out, offset.payload, offset.length);
        previous = entry;
    }
    return out;
}

} // namespace REL::database
