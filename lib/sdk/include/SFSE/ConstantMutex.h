#pragma once

// The lock for state that must exist before any code runs: the host state's
// and the address-library database's. Platform-free.

#include <atomic>
#include <thread>

namespace SFSE::detail {

/// A plain, non-recursive lock that can be constant-initialised (std::mutex
/// cannot be on mingw-w64's threads). A waiter yields its time slice between
/// tries: it is held only for a first use, so waits are short and rare.
/// (atomic_flag::wait is no help here: where the C++ library has no futex, as
/// on mingw-w64, its notify does not take the waiters' mutex, so a wake-up
/// that comes between a waiter's test and its sleep is lost, and the waiter
/// sleeps for good.)
class constant_mutex {
public:
    constexpr constant_mutex() noexcept = default;
    constant_mutex(const constant_mutex&) = delete;
    constant_mutex& operator=(const constant_mutex&) = delete;

    void lock() noexcept {
        while (locked_.test_and_set(std::memory_order_acquire)) {
            while (locked_.test(std::memory_order_relaxed)) {
                std::this_thread::yield();
            }
        }
    }
    void unlock() noexcept { locked_.clear(std::memory_order_release); }

private:
    std::atomic_flag locked_;
};

} // namespace SFSE::detail
