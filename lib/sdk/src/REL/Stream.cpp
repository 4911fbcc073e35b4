// The library file's input stream over Win32 file reads, and the header read
// from it.

#include "REL/ID.h"
#include "SFSE/ReportAndFail.h"

#include "win/Handle.h"

#include <windows.h>

#include <algorithm>
#include <ios>
#include <vector>

namespace REL::database {

struct istream_t::state {
    win::unique_file file;
    std::vector<std::byte> block;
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

bool istream_t::is_open() const noexcept { return state_ && state_->file.is_valid(); }

void istream_t::read(std::span<std::byte> into) {
    if (!is_open()) {
        fail_read("address library is not open");
    }
    const std::uint64_t got = read_fully(state_->file.get(), into.data(), into.size());
    position_ += got;
    if (got < into.size()) {
        fail_read("address library ends early");
    }
}

void istream_t::skip(std::uint64_t count) {
    if (!is_open()) {
        fail_read("address library is not open");
    }
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(count);
    if (!::SetFilePointerEx(state_->file.get(), distance, nullptr, FILE_CURRENT)) {
        fail_read("address library seek failed");
    }
    position_ += count;
}

std::span<const std::byte> istream_t::read_block(std::uint64_t count) {
    if (!is_open()) {
        fail_read("address library is not open");
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(state_->file.get(), &size)) {
        fail_read("address library size unknown");
    }
    const auto file_size = static_cast<std::uint64_t>(size.QuadPart);
    const std::uint64_t left = file_size > position_ ? file_size - position_ : 0;
    auto& block = state_->block;
    block.resize(static_cast<std::size_t>(std::min(count, left)));
    const std::uint64_t got = read_fully(state_->file.get(), block.data(), block.size());
    position_ += got;
    return std::span<const std::byte>(block).first(static_cast<std::size_t>(got));
}

void istream_t::close() noexcept {
    if (state_) {
        state_->file.reset();
        state_->block = {};
    }
}

namespace {

// The header reading of REL/Database.h over the stream, whose own errors stand
// for "cut short".
struct stream_source {
    istream_t& in;
    bool read(std::span<std::byte> into) {
        in.read(into);
        return true;
    }
    bool skip(std::uint64_t count) {
        in.skip(count);
        return true;
    }
    [[nodiscard]] std::uint64_t position() const noexcept { return in.position(); }
};

} // namespace

void header_t::read(istream_t& in) {
    stream_source source{in};
    const header_result result = read_header(source);
    if (result.error) {
        // Only the format can be rejected here: the stream throws for the rest.
        ReportAndFail(messages::unsupported_format(result.error->value));
    }
    *this = result.header;
}

} // namespace REL::database
