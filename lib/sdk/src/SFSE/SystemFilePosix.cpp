// The file seam on POSIX: open(2) with O_NONBLOCK, then fstat(2) of what was
// opened.

#include "SFSE/SystemFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace SFSE::detail {
namespace {

file_type type_of(mode_t mode) noexcept {
    if (S_ISREG(mode)) {
        return file_type::regular;
    }
    if (S_ISDIR(mode)) {
        return file_type::directory;
    }
    if (S_ISFIFO(mode)) {
        return file_type::pipe;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return file_type::device;
    }
    if (S_ISSOCK(mode)) {
        return file_type::socket;
    }
    return file_type::other;
}

// What a failed open met. A socket cannot be opened, and a named pipe with no
// reader cannot be opened for writing without waiting (both ENXIO): those are
// named by their type, looked up after the open, which only words the error.
opened_file not_opened(const std::filesystem::path& path, int error) {
    opened_file result;
    if (error == ENOENT || error == ENOTDIR) {
        return result;
    }
    struct stat status {};
    if (error == ENXIO && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        result.type = type_of(status.st_mode);
        return result;
    }
    result.type = error == EISDIR ? file_type::directory : file_type::unopened;
    result.reason = std::strerror(error);
    return result;
}

// The type of the file open at `descriptor`, which stays open only for a
// regular file (or a pipe, with `keep_pipe`).
opened_file examined(int descriptor, bool keep_pipe) {
    opened_file result;
    system_file file(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        result.type = file_type::unopened;
        result.reason = std::strerror(errno);
        return result;
    }
    result.type = type_of(status.st_mode);
    if (result.type == file_type::regular || (result.type == file_type::pipe && keep_pipe)) {
        // Reads and writes wait as usual from here on.
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        result.file = std::move(file);
    }
    return result;
}

} // namespace

void system_file::close(std::intptr_t native) noexcept {
    if (native != invalid) {
        ::close(static_cast<int>(native));
    }
}

std::optional<std::uint64_t> system_file::size() const noexcept {
    struct stat status {};
    if (::fstat(static_cast<int>(native_), &status) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

std::optional<std::size_t> system_file::read_some(std::span<std::byte> into,
                                                  std::string& reason) noexcept {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(native_), into.data(), into.size());
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            reason = std::strerror(errno);
            return std::nullopt;
        }
    }
}

bool system_file::read_at(std::uint64_t offset, std::span<std::byte> into) noexcept {
    while (!into.empty()) {
        const ssize_t got = ::pread(static_cast<int>(native_), into.data(), into.size(),
                                    static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        into = into.subspan(static_cast<std::size_t>(got));
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool system_file::write_all(std::span<const std::byte> bytes, std::string& reason) noexcept {
    while (!bytes.empty()) {
        const ssize_t put = ::write(static_cast<int>(native_), bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            reason = std::strerror(errno);
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return true;
}

opened_file open_to_read(const std::filesystem::path& path, bool pipe_may_wait) {
    // Without O_NONBLOCK, opening a pipe waits for its writer: only where a
    // pipe is to be read. A pipe opened without waiting and then again to
    // wait would lose a writer that came, wrote and left in between, and the
    // second open would wait for ever.
    const int flags = pipe_may_wait ? O_RDONLY | O_CLOEXEC : O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    const int descriptor = ::open(path.c_str(), flags);
    if (descriptor < 0) {
        return not_opened(path, errno);
    }
    return examined(descriptor, pipe_may_wait);
}

opened_file open_to_write(const std::filesystem::path& path) {
    // Not O_TRUNC: what is there is emptied only once it is known to be a file.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return not_opened(path, errno);
    }
    opened_file result = examined(descriptor, false);
    if (result.file && ::ftruncate(descriptor, 0) != 0) {
        result.type = file_type::unopened;
        result.reason = std::strerror(errno);
        result.file = system_file{};
    }
    return result;
}

} // namespace SFSE::detail
