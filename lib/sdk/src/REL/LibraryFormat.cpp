// The address-library file format: the header, the whole file decoded in
// memory, the table's order and search, and the texts of the reports.

#include "REL/LibraryFormat.h"

#include <fmt/format.h>

#include <algorithm>

namespace REL::database {
namespace {

// The table's one order: ascending unsigned IDs.
constexpr auto by_id = [](const entry_t& a, const entry_t& b) { return a.id < b.id; };

// The byte source of `decode_header`.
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
    case decode_errc::count_exceeds_file:
        return fmt::format("cut short: {} entries declared and the file ends at byte {}", error.value,
                           error.byte);
    }
    return fmt::format("unknown error {}", where);
}

header_result decode_header(std::span<const std::byte> file) {
    memory_source source{file};
    return read_header(source);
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

const entry_t* find(std::span<const entry_t> table, std::uint64_t id) noexcept {
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const entry_t& e, std::uint64_t key) { return e.id < key; });
    return it != table.end() && it->id == id ? &*it : nullptr;
}

namespace messages {

std::string_view rejected_entry(decode_errc what) noexcept {
    return what == decode_errc::zero_pointer_size ? "address library pointer size is 0"
                                                  : "unhandled type";
}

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
