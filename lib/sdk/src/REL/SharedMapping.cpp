// The named mapping that holds the shared table, over Win32 file mappings.

#include "REL/ID.h"

#include "win/Handle.h"

#include <windows.h>

#include <string>
#include <utility>

namespace REL::database {

// Declared in this order so that destruction unmaps the view before it closes
// the handle.
struct shared_mapping_t::state {
    win::unique_handle handle;
    win::unique_view view;
};

namespace {

constexpr DWORD access = FILE_MAP_READ | FILE_MAP_WRITE;

HANDLE open_existing(std::wstring_view name) {
    const std::wstring terminated{name};
    return ::OpenFileMappingW(access, FALSE, terminated.c_str());
}

void* map(HANDLE handle, std::uint64_t size) {
    return ::MapViewOfFile(handle, access, 0, 0, static_cast<SIZE_T>(size));
}

} // namespace

shared_mapping_t::~shared_mapping_t() { delete state_; }

shared_mapping_t::shared_mapping_t(shared_mapping_t&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)) {}

shared_mapping_t& shared_mapping_t::operator=(shared_mapping_t&& other) noexcept {
    if (this != &other) {
        delete std::exchange(state_, std::exchange(other.state_, nullptr));
    }
    return *this;
}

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
    if (!state_) {
        state_ = new state{};
    }
    state_->handle = std::move(handle);
    state_->view = std::move(view);
    return true;
}

bool shared_mapping_t::create(std::wstring_view name, std::uint64_t size) {
    close();
    if (!state_) {
        state_ = new state{};
    }
    // The mapping may have been created since open() looked.
    state_->handle.reset(open_existing(name));
    if (!state_->handle) {
        const std::wstring terminated{name};
        state_->handle.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                                  static_cast<DWORD>(size >> 32),
                                                  static_cast<DWORD>(size & 0xFFFF'FFFF),
                                                  terminated.c_str()));
        if (!state_->handle) {
            return false;
        }
    }
    state_->view.reset(map(state_->handle.get(), size));
    return state_->view.is_valid();
}

void shared_mapping_t::close() noexcept {
    if (state_) {
        state_->view.reset();
        state_->handle.reset();
    }
}

void* shared_mapping_t::view() const noexcept { return state_ ? state_->view.get() : nullptr; }

bool shared_mapping_t::holds_handle() const noexcept {
    return state_ && state_->handle.is_valid();
}

} // namespace REL::database
