// The named mapping that holds the shared table, over Win32 file mappings.

#include "REL/SharedMapping.h"

#include "win/Handle.h"

#include <string>
#include <utility>
#include <windows.h>

namespace REL::database {
namespace {

// Used for the handle and the view alike, as a view cannot ask for more access than its handle was
// opened with.
constexpr DWORD access = FILE_MAP_READ | FILE_MAP_WRITE;

// A string view need not end in a zero, which the Win32 call requires, hence the copy.
HANDLE open_existing(std::wstring_view name) {
    const std::wstring terminated{name};
    return ::OpenFileMappingW(access, FALSE, terminated.c_str());
}

// Maps from the start of the mapping; Windows takes a size of 0 as the whole mapping.
void* map(HANDLE handle, std::uint64_t size) {
    return ::MapViewOfFile(handle, access, 0, 0, static_cast<SIZE_T>(size));
}

} // namespace

shared_mapping_t& shared_mapping_t::operator=(shared_mapping_t&& other) noexcept {
    // Without this test, moving an object to itself would close the mapping it is meant to keep.
    if (this != &other) {
        close();
        handle_ = std::move(other.handle_);
        view_ = std::move(other.view_);
    }
    return *this;
}

// Handle and view stay in locals until both exist, so a failure releases what was obtained and
// leaves the object closed.
bool shared_mapping_t::open(std::wstring_view name, std::uint64_t size) {
    close();
    win::unique_handle handle{open_existing(name)};
    if (!handle) {
        return false;
    }
    win::unique_view view{map(handle.get(), size)};
    if (!view) {
        return false;
    }
    handle_ = std::move(handle);
    view_ = std::move(view);
    return true;
}

bool shared_mapping_t::create(std::wstring_view name, std::uint64_t size) {
    close();
    // The mapping may have been created since open() looked.
    handle_.reset(open_existing(name));
    if (!handle_) {
        const std::wstring terminated{name};
        // INVALID_HANDLE_VALUE backs the mapping with the paging file instead of a file on disk.
        // Should another process create the name just before this call, Windows returns a handle
        // to that mapping, with its existing size.
        handle_.reset(::CreateFileMappingW(
            INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
            static_cast<DWORD>(size & 0xFFFF'FFFF), terminated.c_str()));
        if (!handle_) {
            return false;
        }
    }
    view_.reset(map(handle_.get(), size));
    return view_.is_valid();
}

void shared_mapping_t::close() noexcept {
    // The view goes first, then the handle it was mapped from, the reverse of how they were
    // obtained.
    view_.reset();
    handle_.reset();
}

} // namespace REL::database
