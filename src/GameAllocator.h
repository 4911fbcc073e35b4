#pragma once

// Which allocator the game's own `free` takes a block back from, told by the
// C run-time DLL that the game's executable imports. Platform-free.

#include <cstdint>
#include <span>
#include <string_view>

/// The DLL of the universal C run time, which hosts the "api-ms-win-crt-"
/// API sets wherever they are resolved.
inline constexpr std::string_view kUniversalCrtModule = "ucrtbase.dll";

/// Where a block that the game will free must come from.
struct GameAllocator {
    enum class Kind : std::uint8_t {
        process_heap, // HeapAlloc(GetProcessHeap())
        c_run_time,   // the malloc of `module`
    };
    Kind kind{Kind::process_heap};
    /// For c_run_time, the DLL's name as the executable imports it.
    std::string_view module;
};

/// The allocator of a game whose executable imports the DLLs `imports`. The
/// first of them that names, in any ASCII case, "ucrtbase.dll" or a version
/// of the API set "api-ms-win-crt-heap-l1-MAJOR-MINOR.dll" (which forwards
/// to it) means the universal C run time as a DLL: its malloc. Otherwise the
/// game has its C run time linked in, which allocates from the process heap.
/// msvcrt.dll is not a C run time the game can be built with (a program of
/// another compiler imports it): it counts as no C run time.
[[nodiscard]] GameAllocator GameAllocatorFor(std::span<const std::string_view> imports) noexcept;
