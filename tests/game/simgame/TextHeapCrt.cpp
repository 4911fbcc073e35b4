// A game that imports the universal C run time's heap functions from the DLL
// its build names (crt_free.def.in): ucrtbase.dll, or the API set that
// forwards to it. Under Wine that run time keeps a heap of its own.

#include "TextHeap.h"

#include <cstdint>
#include <windows.h>

// free and _get_heap_handle of that DLL, imported under names of their own:
// every other C call of the simulation stays msvcrt's.
extern "C" __declspec(dllimport) void simgame_crt_free(void* block);
extern "C" __declspec(dllimport) std::intptr_t simgame_crt_get_heap_handle();

namespace simgame {

const char* game_text_heap() {
    return "c-run-time";
}

bool free_game_text(void* text) {
    const auto heap = reinterpret_cast<HANDLE>(simgame_crt_get_heap_handle());
    if (!::HeapValidate(heap, 0, text)) {
        return false;
    }
    simgame_crt_free(text);
    return true;
}

} // namespace simgame
