#include "WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace tools {
namespace fs = std::filesystem;

whole_file read_whole_file(const fs::path& path) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.error = std::string("not readable (") + std::strerror(errno) + ")";
        return file;
    }
    // One byte more than the size, so that the end shows in the same read; a
    // file of unknown size (a pipe) grows the buffer.
    const std::uintmax_t size =
        status.type() == fs::file_type::regular ? fs::file_size(path, ignored) : 0;
    file.bytes.resize(size == static_cast<std::uintmax_t>(-1) ? 1 : static_cast<std::size_t>(size) + 1);
    std::size_t filled = 0;
    for (;;) {
        in.read(reinterpret_cast<char*>(file.bytes.data() + filled),
                static_cast<std::streamsize>(file.bytes.size() - filled));
        filled += static_cast<std::size_t>(in.gcount());
        if (filled < file.bytes.size()) {
            break;
        }
        file.bytes.resize(file.bytes.size() * 2);
    }
    if (in.bad()) {
        file.bytes.clear();
        file.error = "not readable (read error)";
        return file;
    }
    file.bytes.resize(filled);
    return file;
}

} // namespace tools
