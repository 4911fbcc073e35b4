// A game with its C run time linked in, as MSVC's static run time is: its
// free takes blocks back to the process heap. (The msvcrt.dll that this
// program imports is the simulation's own run time, not the game's.)

#include "TextHeap.h"

#include <windows.h>

namespace simgame {

const char* game_text_heap() {
    return "process";
}

bool free_game_text(void* text) {
    return ::HeapValidate(::GetProcessHeap(), 0, text) && ::HeapFree(::GetProcessHeap(), 0, text);
}

} // namespace simgame
