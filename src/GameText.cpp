// The empty text of the intro edit, which the game takes over and frees with
// its own run time: allocated where that run time's free takes it back.
// Windows side.

#include "GameAllocator.h"
#include "REL/Module.h"
#include "StartupSettings.h"

#include <cstddef>
#include <string>
#include <windows.h>

namespace {

using Allocate = void* (*)(std::size_t);

void* FromProcessHeap(std::size_t size) noexcept {
    return ::HeapAlloc(::GetProcessHeap(), 0, size);
}

// The malloc of the loaded DLL `module`, or null.
Allocate MallocOf(std::string_view module) {
    const HMODULE handle = ::GetModuleHandleA(std::string(module).c_str());
    if (!handle) {
        return nullptr;
    }
    // Through void*: a FARPROC cast straight to another function type trips -Wcast-function-type.
    void* const address = reinterpret_cast<void*>(::GetProcAddress(handle, "malloc"));
    return reinterpret_cast<Allocate>(address);
}

// The C run time that this plugin is built with keeps a heap of its own
// (msvcrt's), from which the game could not free. Neither can a game that
// imports the universal C run time free to the process heap under Wine and
// Proton, whose ucrtbase.dll also keeps its own heap (on Windows, it
// allocates from the process heap).
Allocate GameAllocate() {
    const GameAllocator allocator = GameAllocatorFor(REL::Module::get().imported_modules());
    if (allocator.kind == GameAllocator::Kind::c_run_time) {
        // An API set's name may not be known to GetModuleHandle where the
        // loader resolved it; its host is.
        for (const std::string_view module : {allocator.module, kUniversalCrtModule}) {
            if (const Allocate found = MallocOf(module)) {
                return found;
            }
        }
        // Not loaded, though the executable imports it: the universal C run
        // time on Windows allocates from the process heap.
    }
    return &FromProcessHeap;
}

} // namespace

char* NewEmptyGameText() noexcept {
    try {
        // Looked up by the first edit, whichever thread sends it; an
        // exception leaves it to the next call.
        static const Allocate allocate = GameAllocate();
        auto* empty = static_cast<char*>(allocate(1));
        if (empty) {
            empty[0] = '\0';
        }
        return empty;
    } catch (...) {
        // The executable's description cannot be read: no allocator is known
        // to match the game's free, and the old text stays.
        return nullptr;
    }
}
