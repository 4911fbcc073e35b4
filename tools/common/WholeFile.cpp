#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

namespace tools {
namespace fs = std::filesystem;
namespace {

// What is at a name that is neither a file nor a folder, for the error line.
std::string not_a_file(fs::file_type type) {
    switch (type) {
    case fs::file_type::fifo: return "is a named pipe, not a file";
    case fs::file_type::character:
    case fs::file_type::block: return "is a device, not a file";
    case fs::file_type::socket: return "is a socket, not a file";
    default: return "is not a file";
    }
}

std::string too_large(std::uintmax_t limit) {
    constexpr std::uintmax_t mb = 1 << 20;
    const std::string size = limit % mb == 0 ? std::to_string(limit / mb) + " MB" : std::to_string(limit) + " bytes";
    return "is larger than " + size + ", which no such file is";
}

} // namespace

whole_file read_whole_file(const fs::path& path, pipes pipe, std::uintmax_t limit) {
    whole_file file;
    std::error_code ignored;
    const fs::file_status status = fs::status(path, ignored);
    if (status.type() == fs::file_type::not_found) {
        file.error = "no such file";
        return file;
    }
    if (status.type() == fs::file_type::directory) {
        // Opening would succeed on Linux and fail with "Permission denied" on
        // Windows; neither says what is wrong.
        file.error = "is a directory";
        return file;
    }
    // Opening a named pipe waits for a writer, and a device such as
    // /dev/zero never ends; neither is looked at unless asked for.
    const bool readable_pipe = status.type() == fs::file_type::fifo && pipe == pipes::read;
    if (status.type() != fs::file_type::regular && status.type() != fs::file_type::none &&
        status.type() != fs::file_type::unknown && !readable_pipe) {
        file.error = not_a_file(status.type());
        return file;
    }
    std::error_code size_error;
    const std::uintmax_t size = fs::file_size(path, size_error);
    if (!size_error && size > limit) {
        file.error = too_large(limit);
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.error = std::string("not readable (") + std::strerror(errno) + ")";
        return file;
    }
    // One byte more than the size, so that the end shows in the same read; a
    // file whose size says nothing (/proc's are 0) grows the buffer, up to
    // one byte past the limit, which shows a file that grew past it.
    const std::uintmax_t most = limit == std::numeric_limits<std::uintmax_t>::max() ? limit : limit + 1;
    const std::uintmax_t expected = size_error ? 0 : size;
    file.bytes.resize(static_cast<std::size_t>(std::min(expected + 1, most)));
    std::size_t filled = 0;
    for (;;) {
        in.read(reinterpret_cast<char*>(file.bytes.data() + filled),
                static_cast<std::streamsize>(file.bytes.size() - filled));
        filled += static_cast<std::size_t>(in.gcount());
        if (filled < file.bytes.size() || filled > limit) {
            break;
        }
        file.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(file.bytes.size() * 2, most)));
    }
    if (in.bad()) {
        file.bytes.clear();
        file.error = "not readable (read error)";
        return file;
    }
    if (filled > limit) {
        file.bytes.clear();
        file.error = too_large(limit);
        return file;
    }
    file.bytes.resize(filled);
    return file;
}

} // namespace tools
