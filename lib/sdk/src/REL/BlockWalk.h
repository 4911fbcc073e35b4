#pragma once

// The block loop of the fast decoders, written once over their per-entry step.
//
// A header rather than a unit of its own: each fast decoder instantiates the
// loop in its own unit, so that the loop is compiled for that unit's target
// (the AVX2 one for AVX2) and the step inlines into it. For the same reason
// everything here has internal linkage, and the loop uses no inline function
// of the standard library: in the AVX2 unit such a function would be compiled
// for AVX2, and the linker could keep that copy for every other caller too.

#include "FastDecoders.h"

#include <cstddef>
#include <cstdint>

namespace REL::database {
namespace {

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
        const auto left = static_cast<std::size_t>(last_start - at) + 1;
        return left < block_bytes ? left : block_bytes;
    }
    // Each entry takes at least a byte: with this many left the table cannot
    // fill up inside the block, and the walk need not count.
    [[nodiscard]] bool room_for(std::size_t starts) const noexcept {
        return static_cast<std::size_t>(table_end - next) >= starts;
    }
};

// `Decoder` is one fast decoder's per-entry step:
//   plan_table                 what it needs about each type byte, for one
//                              pointer size, built by
//   make_plans(plans, shift)   (static) for a pointer size of 1 << `shift`;
//   Decoder(plans, previous)   starts after the entry `previous`;
//   fill_lengths(bytes, count, lengths)
//                              (static) `lengths[i]`: the length of an entry
//                              whose type byte is `bytes[i]`, for `count` bytes
//                              rounded up to whole `length_lanes` (the last
//                              start's 17 bytes of room cover the rounding);
//   step(entry, next)          decodes the entry at `entry` into `*next++`,
//                              false (and nothing written) for a type byte it
//                              does not handle;
//   last()                     the entry decoded last;
//   descents                   how many decoded IDs were below the one before.
// The plans are built only when there is an entry to decode: the tail of a
// file in pieces often has none. Inlined into each decoder's entry point: as a
// function of its own the loop measured about a tenth slower.
template <class Decoder>
[[gnu::always_inline]] inline void walk_blocks(detail::cursor& c, const std::byte* end,
                                               entry_t* out, std::uint64_t count,
                                               unsigned shift) noexcept {
    const bool has_room = static_cast<std::size_t>(end - c.at) >= max_packed_entry_size;
    block_walk w{c.at, out + c.index, out + count, has_room ? end - max_packed_entry_size : c.at,
                 has_room};
    if (!w.more()) {
        return;
    }
    typename Decoder::plan_table plans;
    Decoder::make_plans(plans, shift);
    alignas(16) std::uint8_t lengths[block_bytes];
    Decoder d{plans, c.previous};
    while (w.more()) {
        const std::size_t starts = w.starts();
        Decoder::fill_lengths(w.at, starts, lengths);
        const bool counted = !w.room_for(starts);
        std::size_t q = 0;
        bool handled = true;
        while (q < starts && (!counted || w.next < w.table_end) &&
               (handled = d.step(w.at + q, w.next))) {
            q += lengths[q];
        }
        w.at += q;
        if (!handled) {
            break;
        }
    }
    c = {w.at, static_cast<std::uint64_t>(w.next - out), d.last(), c.sorted && d.descents == 0};
}

} // namespace
} // namespace REL::database
