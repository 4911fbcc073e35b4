#include "LibraryFile.h"

#include "WholeFile.h"

#include <algorithm>
#include <fmt/format.h>

namespace versionlib {
namespace {

using REL::database::entry_t;

// Entries decoded at a time by the check: 1 MiB of table, which stays in the
// cache. Much smaller blocks pay, on every call, the decoder's set-up and the
// lengths it works out past the block's last entry.
constexpr std::size_t check_block = 65536;

} // namespace

std::vector<std::byte> read_file(const std::string& path) {
    // The user names the file, so a pipe is read: versionlib check /dev/stdin.
    tools::whole_file file = tools::read_whole_file(path, tools::pipes::read);
    if (!file) {
        throw failure{bad_usage, fmt::format("versionlib: {}: {}", path, file.error)};
    }
    return std::move(file.bytes);
}

std::string describe(const REL::database::decode_error& error) {
    if (error.what == REL::database::decode_errc::unsupported_format) {
        return fmt::format("not an address-library file (format {}, expected {})", error.value,
                           REL::database::format_version);
    }
    return REL::database::to_string(error);
}

check_result check_library(std::span<const std::byte> file) {
    check_result result;
    result.header = REL::database::decode_header(file);
    // The plugin's order of checks, for no game in particular.
    if (const auto failure = REL::database::check_before_entries(result.header, file.size(), {})) {
        result.error = failure->error;
        return result;
    }
    const std::uint64_t count = result.header.header.address_count;
    std::vector<entry_t> block(
        static_cast<std::size_t>(std::min<std::uint64_t>(count, check_block)));
    std::uint64_t at = result.header.size;
    entry_t previous{0, 0};
    while (result.decoded < count) {
        const auto size =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), count - result.decoded));
        const auto unpacked = REL::database::unpack(
            file.subspan(static_cast<std::size_t>(at)), result.header.header.pointer_size,
            std::span(block).first(size), at, result.decoded, previous);
        at += unpacked.size;
        result.decoded += unpacked.decoded;
        if (unpacked.error) {
            result.error = unpacked.error;
            return result;
        }
        previous = block[size - 1];
    }
    result.trailing_bytes = file.size() - at;
    return result;
}

} // namespace versionlib
