// The library file's input stream over Win32 file reads, and the header read
// from it.

#include "REL/Stream.h"

#include "REL/LibraryFormat.h"
#include "REL/LibraryMessages.h"
#include "SFSE/ReportAndFail.h"
#include "win/Handle.h"

#include <algorithm>
#include <array>
#include <ios>
#include <system_error>
#include <windows.h>

namespace REL::database {

// The header is read a few bytes at a time; each ReadFile is a system call,
// so small reads are served from a block read ahead once.
struct istream_t::state {
    win::unique_file file;
    std::array<std::byte, 4096> ahead;
    std::size_t ahead_at{0};
    std::size_t ahead_end{0};

    // Takes what is read ahead into `into`; gives the count taken.
    std::size_t take_ahead(std::span<std::byte> into) noexcept {
        const std::size_t count = std::min(into.size(), ahead_end - ahead_at);
        std::copy_n(ahead.begin() + static_cast<std::ptrdiff_t>(ahead_at), count, into.begin());
        ahead_at += count;
        return count;
    }
};

namespace {

[[noreturn]] void fail_read(const char* what) {
    throw std::ios_base::failure(what);
}

// Reads until `size` bytes arrived or the file ended; gives the count read.
// ReadFile takes at most 4 GiB - 1 per call, and may return fewer bytes.
std::uint64_t read_fully(HANDLE file, std::byte* into, std::uint64_t size) {
    std::uint64_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::uint64_t>(size - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(file, into + done, chunk, &got, nullptr)) {
            fail_read("address library read failed");
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

} // namespace

istream_t::istream_t(std::wstring_view path) : state_(std::make_unique<state>()) {
    const std::wstring terminated{path};
    // No FILE_FLAG_BACKUP_SEMANTICS: a folder in place of the file does not open.
    state_->file.reset(::CreateFileW(terminated.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

istream_t::~istream_t() = default;
istream_t::istream_t(istream_t&&) noexcept = default;
istream_t& istream_t::operator=(istream_t&&) noexcept = default;

bool istream_t::is_open() const noexcept {
    return state_ && state_->file.is_valid();
}

void istream_t::read(std::span<std::byte> into) {
    if (!is_open()) {
        fail_read("address library is not open");
    }
    auto& s = *state_;
    std::size_t got = s.take_ahead(into);
    if (got < into.size() && into.size() - got < s.ahead.size()) {
        s.ahead_at = 0;
        s.ahead_end =
            static_cast<std::size_t>(read_fully(s.file.get(), s.ahead.data(), s.ahead.size()));
        got += s.take_ahead(into.subspan(got));
    }
    if (got < into.size()) {
        got += static_cast<std::size_t>(
            read_fully(s.file.get(), into.data() + got, into.size() - got));
    }
    position_ += got;
    if (got < into.size()) {
        fail_read("address library ends early");
    }
}

void istream_t::skip(std::uint64_t count) {
    if (!is_open()) {
        fail_read("address library is not open");
    }
    auto& s = *state_;
    const std::size_t ahead = std::min<std::uint64_t>(count, s.ahead_end - s.ahead_at);
    s.ahead_at += ahead;
    position_ += ahead;
    count -= ahead;
    if (count == 0) {
        return;
    }
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(count);
    if (!::SetFilePointerEx(state_->file.get(), distance, nullptr, FILE_CURRENT)) {
        fail_read("address library seek failed");
    }
    position_ += count;
}

std::size_t istream_t::read_some(std::span<std::byte> into) {
    if (!is_open()) {
        fail_read("address library is not open");
    }
    const std::size_t ahead = state_->take_ahead(into);
    const std::uint64_t got =
        ahead + read_fully(state_->file.get(), into.data() + ahead, into.size() - ahead);
    position_ += got;
    return static_cast<std::size_t>(got);
}

std::uint64_t istream_t::remaining() const {
    LARGE_INTEGER size{};
    if (!is_open() || !::GetFileSizeEx(state_->file.get(), &size)) {
        fail_read("address library size cannot be read");
    }
    const auto total = static_cast<std::uint64_t>(size.QuadPart);
    return total > position_ ? total - position_ : 0;
}

void istream_t::close() noexcept {
    if (state_) {
        state_->file.reset();
    }
}

namespace {

// The header reading of REL/LibraryFormat.h over the stream, whose errors (the
// end of the file, a read that fails) stand for "cut short".
struct stream_source {
    istream_t& in;
    bool read(std::span<std::byte> into) {
        try {
            in.read(into);
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }
    bool skip(std::uint64_t count) {
        in.skip(count);
        return true;
    }
    [[nodiscard]] std::uint64_t position() const noexcept { return in.position(); }
};

} // namespace

header_result read_header(istream_t& in) {
    stream_source source{in};
    return read_header(source);
}

void header_t::read(istream_t& in) {
    const header_result result = read_header(in);
    if (!result.error) {
        *this = result.header;
    } else if (result.error->what == decode_errc::unsupported_format) {
        ReportAndFail(messages::unsupported_format(result.error->value));
    } else {
        fail_read("address library ends inside its header");
    }
}

} // namespace REL::database
