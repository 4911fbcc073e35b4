/*
 * Opens a file by path and either hands it on still open, with its size, or reads its bytes into
 * memory up to the caller's limit. Both entry points go through detail::open_to_read, and when
 * that gives no file they turn the type it reports into a failure code and a phrase. The phrases
 * name no path and mostly read on from a subject, as in "is a directory".
 */
#include "SFSE/WholeFile.h"

#include "SFSE/SystemFile.h"

#include <algorithm>
#include <limits>

namespace SFSE {
namespace {

whole_file refused(read_failure failure, std::string error) {
    whole_file file;
    file.failure = failure;
    file.error = std::move(error);
    return file;
}

// A limit that is a whole multiple of 1048576 is worded in MB, any other in bytes: 2097152 gives
// "2 MB", 1500000 gives "1500000 bytes".
std::string too_large(std::uintmax_t limit) {
    constexpr std::uintmax_t mb = 1 << 20;
    const std::string size =
        limit % mb == 0 ? std::to_string(limit / mb) + " MB" : std::to_string(limit) + " bytes";
    return "is larger than " + size + ", which no such file is";
}

// Anything at the name that is not to be read, in words; empty for a file.
whole_file not_read(const detail::opened_file& opened) {
    switch (opened.type) {
    case detail::file_type::missing:
        return refused(read_failure::no_such_file, "no such file");
    case detail::file_type::unopened:
        return refused(read_failure::unreadable, "not readable (" + opened.reason + ")");
    case detail::file_type::directory:
        return refused(read_failure::directory, "is a directory");
    case detail::file_type::pipe:
        return refused(read_failure::not_a_file, "is a named pipe, not a file");
    case detail::file_type::device:
        return refused(read_failure::not_a_file, "is a device, not a file");
    case detail::file_type::socket:
        return refused(read_failure::not_a_file, "is a socket, not a file");
    case detail::file_type::other:
        return refused(read_failure::not_a_file, "is not a file");
    case detail::file_type::regular:
        break;
    }
    return {};
}

} // namespace

file_to_read open_file_to_read(const std::filesystem::path& path) {
    // False is what read_whole_file passes when its caller does not want pipes read. The result
    // here needs a size, which a pipe cannot give.
    detail::opened_file opened = detail::open_to_read(path, false);
    file_to_read result;
    if (!opened.file) {
        whole_file refusal = not_read(opened);
        result.failure = refusal.failure;
        result.error = std::move(refusal.error);
        return result;
    }
    const std::optional<std::uint64_t> size = opened.file.size();
    if (!size) {
        result.failure = read_failure::unreadable;
        result.error = "not readable (its size is not known)";
        return result;
    }
    result.file = std::move(opened.file);
    result.size = *size;
    return result;
}

whole_file read_whole_file(const std::filesystem::path& path, pipes pipe, std::uintmax_t limit) {
    detail::opened_file opened = detail::open_to_read(path, pipe == pipes::read);
    if (!opened.file) {
        return not_read(opened);
    }
    const bool is_pipe = opened.type == detail::file_type::pipe;
    // No size is not a failure here, unlike in open_file_to_read: the loop below then holds the
    // file to the limit by counting what arrives.
    const std::optional<std::uint64_t> size = is_pipe ? std::nullopt : opened.file.size();
    if (size && *size > limit) {
        return refused(read_failure::too_large, too_large(limit));
    }
    // One byte more than the size, so that the end shows in the same read; a
    // file whose size says nothing (/proc's are 0, a pipe has none) grows the
    // buffer, up to one byte past the limit, which shows a file that grew
    // past it.
    const std::uintmax_t most =
        limit == std::numeric_limits<std::uintmax_t>::max() ? limit : limit + 1;
    whole_file file;
    file.bytes.resize(
        static_cast<std::size_t>(std::min<std::uintmax_t>(size.value_or(0) + 1, most)));
    std::size_t filled = 0;
    for (;;) {
        std::string reason;
        // Each read lands behind the bytes already held. The free part must not be empty, because
        // a read of 0 bytes counts as the end; the growth at the bottom of the loop sees to that.
        const auto got = opened.file.read_some(std::span(file.bytes).subspan(filled), reason);
        if (!got) {
            return refused(read_failure::unreadable, "not readable (" + reason + ")");
        }
        filled += *got;
        // Checked before growing: with a limit of 100 the buffer stops at 101 bytes, and filling
        // the last of them is refused here, so a full buffer never has to grow beyond that.
        if (filled > limit) {
            return refused(read_failure::too_large, too_large(limit));
        }
        if (*got == 0) {
            break;
        }
        // A file that reports size 0 starts with 1 byte and goes 2, 4, 8 and so on, the last step
        // cut to one past the limit.
        if (filled == file.bytes.size()) {
            file.bytes.resize(
                static_cast<std::size_t>(std::min<std::uintmax_t>(file.bytes.size() * 2, most)));
        }
    }
    file.bytes.resize(filled);
    return file;
}

} // namespace SFSE
