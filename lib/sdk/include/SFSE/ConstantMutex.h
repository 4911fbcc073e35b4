#pragma once

// The lock for state that must exist before any code runs: the host state's
// and the address-library database's. Platform-free.

#include <atomic>

namespace SFSE::detail {

/// A plain, non-recursive lock that can be constant-initialised (std::mutex
/// cannot be on mingw-w64's threads). Waits by blocking, not spinning.
class constant_mutex {
public:
    constexpr constant_mutex() noexcept = default;
    constant_mutex(const constant_mutex&) = delete;
    constant_mutex& operator=(const constant_mutex&) = delete;

    void lock() noexcept {
        while (locked_.test_and_set(std::memory_order_acquire)) {
            locked_.wait(true, std::memory_order_relaxed);
        }
    }
    void unlock() noexcept {
        locked_.clear(std::memory_order_release);
        locked_.notify_one();
    }

private:
    std::atomic_flag locked_;
};

} // namespace SFSE::detail
