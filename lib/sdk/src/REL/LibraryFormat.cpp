// The address-library file format: the header read from memory, and the
// decoder's errors for people.

#include "REL/LibraryFormat.h"

#include <algorithm>
#include <fmt/format.h>

namespace REL::database {
namespace {

// The byte source of `decode_header`.
class memory_source {
public:
    explicit memory_source(std::span<const std::byte> bytes) noexcept : bytes_(bytes) {}

    // All or nothing: when fewer bytes are left than `into` holds, nothing is copied and the
    // position moves to the end. With 10 bytes and the position at 8, a read of 4 fails and leaves
    // it at 10.
    bool read(std::span<std::byte> into) noexcept {
        // Subtracting cannot wrap, since the position never passes the size; adding the count to
        // the position could, for a 64-bit count in `skip`.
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
        // The cast loses nothing: the count is at most the bytes left, which fit a size_t.
        position_ += static_cast<std::size_t>(count);
        return true;
    }

    [[nodiscard]] std::uint64_t position() const noexcept { return position_; }

private:
    // A view only: the caller's bytes must outlive this source.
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
    // Leaves out `where`: check_before_entries sets this error with entry 0 and `in_header` false,
    // which would read as a fault in the first entry.
    case decode_errc::count_exceeds_file:
        return fmt::format("cut short: {} entries declared and the file ends at byte {}",
                           error.value, error.byte);
    }
    return fmt::format("unknown error {}", where);
}

// Runs the same read_header that try_load_file runs on its stream.
header_result decode_header(std::span<const std::byte> file) {
    memory_source source{file};
    return read_header(source);
}

} // namespace REL::database
