#pragma once

// Building address-library bytes by hand in tests, so that the decoder is checked
// against files that its own encoder did not write.

#include "REL/LibraryFormat.h"
#include "REL/Unpack.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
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

/// A header built by naming the fields that differ from a plain one (format 2,
/// version 1.2.3.4, no name, pointer size 8, no entries):
/// `header().count(0xFFFFFFFF).format(1)`. Each setter gives a changed copy, so
/// one builder can serve as the base of several headers.
class header_builder {
public:
    [[nodiscard]] header_builder format(std::uint32_t value) const {
        return with(&header_builder::format_, value);
    }
    /// Each part is a 32-bit field in the file; the reader keeps its low 16 bits.
    [[nodiscard]] header_builder version(std::uint32_t major, std::uint32_t minor,
                                         std::uint32_t patch, std::uint32_t build) const {
        header_builder copy = *this;
        copy.version_ = {major, minor, patch, build};
        return copy;
    }
    [[nodiscard]] header_builder version(const REL::Version& game) const {
        return version(game.major, game.minor, game.patch, game.build);
    }
    [[nodiscard]] header_builder name(std::string_view value) const {
        header_builder copy = *this;
        copy.name_ = value;
        return copy;
    }
    [[nodiscard]] header_builder pointer_size(std::uint32_t value) const {
        return with(&header_builder::pointer_size_, value);
    }
    [[nodiscard]] header_builder count(std::uint32_t value) const {
        return with(&header_builder::count_, value);
    }

    /// The header's bytes, as the file holds them.
    operator bytes() const {
        return header(format_, {version_[0], version_[1], version_[2], version_[3]}, name_,
                      pointer_size_, count_);
    }

private:
    [[nodiscard]] header_builder with(std::uint32_t header_builder::*field,
                                      std::uint32_t value) const {
        header_builder copy = *this;
        copy.*field = value;
        return copy;
    }

    std::uint32_t format_{2};
    std::array<std::uint32_t, 4> version_{1, 2, 3, 4};
    std::string name_;
    std::uint32_t pointer_size_{8};
    std::uint32_t count_{0};
};

/// A plain header, to name its changed fields on: see header_builder.
inline header_builder header() {
    return {};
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
