#include "LibraryFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace versionlib {
namespace {

namespace fs = std::filesystem;
using REL::database::entry_t;

// Entries decoded at a time by the check: 1 MiB of table, which stays in the
// cache. Much smaller blocks pay, on every call, the decoder's set-up and the
// lengths it works out past the block's last entry.
constexpr std::size_t check_block = 65536;

[[noreturn]] void unreadable(const std::string& path, std::string_view what) {
    throw failure{bad_usage, fmt::format("versionlib: {}: {}", path, what)};
}

[[noreturn]] void unreadable_errno(const std::string& path, int error) {
    unreadable(path, fmt::format("not readable ({})", std::strerror(error)));
}

} // namespace

std::vector<std::byte> read_file(const std::string& path) {
    std::error_code ignored;
    const fs::file_status status = fs::status(path, ignored);
    if (status.type() == fs::file_type::not_found) {
        unreadable(path, "no such file");
    }
    if (status.type() == fs::file_type::directory) {
        // Opening would succeed on Linux and fail with "Permission denied" on
        // Windows; neither says what is wrong.
        unreadable(path, "is a directory");
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) {
        unreadable_errno(path, errno);
    }
    // One byte more than the size, so that the end shows in the same read; a
    // file of unknown size (a pipe) grows the buffer.
    const std::uintmax_t size =
        status.type() == fs::file_type::regular ? fs::file_size(path, ignored) : 0;
    std::vector<std::byte> bytes(size == static_cast<std::uintmax_t>(-1) ? 1 : size + 1);
    std::size_t filled = 0;
    for (;;) {
        filled += std::fread(bytes.data() + filled, 1, bytes.size() - filled, file.get());
        if (filled < bytes.size()) {
            break;
        }
        bytes.resize(bytes.size() * 2);
    }
    if (std::ferror(file.get())) {
        unreadable_errno(path, errno);
    }
    bytes.resize(filled);
    return bytes;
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
    if (result.header.error) {
        result.error = result.header.error;
        return result;
    }
    const std::uint64_t count = result.header.header.address_count;
    std::vector<entry_t> block(static_cast<std::size_t>(std::min<std::uint64_t>(count, check_block)));
    std::uint64_t at = result.header.size;
    entry_t previous{0, 0};
    while (result.decoded < count) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), count - result.decoded));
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
