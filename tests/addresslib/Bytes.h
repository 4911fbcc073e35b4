#pragma once

// Building address-library bytes by hand in tests, so that the decoder is checked
// against files that its own encoder did not write.

#include "REL/LibraryFormat.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace addresslib_test {

using bytes = std::vector<std::byte>;

inline void append(bytes& out, std::initializer_list<unsigned> values) {
    for (const unsigned v : values) {
        out.push_back(static_cast<std::byte>(v));
    }
}

inline void append_le(bytes& out, std::uint64_t value, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
    }
}

inline bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// A header with these fields, the format first.
inline bytes header(std::uint32_t format, std::initializer_list<std::uint32_t> version,
                    std::string_view name, std::uint32_t pointer_size, std::uint32_t count) {
    bytes out;
    append_le(out, format, 4);
    for (const std::uint32_t part : version) {
        append_le(out, part, 4);
    }
    append_le(out, name.size(), 4);
    for (const char c : name) {
        out.push_back(static_cast<std::byte>(c));
    }
    append_le(out, pointer_size, 4);
    append_le(out, count, 4);
    return out;
}

/// The four entries of the format's worked example (pointer size 8): IDs 100,
/// 101, 106, 406 at 0x1000, 0x1001, 0x1008, 0x1018.
inline bytes worked_example_entries() {
    bytes out;
    append(out, {0x00, 0x64, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0, 0, 0, 0, 0, 0});
    append(out, {0x11});
    append(out, {0x92, 0x05});
    append(out, {0xA4, 0x2C, 0x01, 0x02});
    return out;
}

using decoder = REL::database::detail::decoder;

/// Every decoder that this processor runs.
inline std::vector<decoder> decoders() {
    if (REL::database::detail::vector_decoder_available()) {
        return {decoder::automatic, decoder::portable};
    }
    return {decoder::portable};
}

inline const char* name_of(decoder which) {
    return which == decoder::portable ? "portable decoder" : "vector decoder";
}

} // namespace addresslib_test
