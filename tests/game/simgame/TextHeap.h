#pragma once

// How this build of the game frees a text that it was given: with its C run
// time's free, which takes a block back only from that run time's heap. Each
// build of the game links one of the two definitions: TextHeapProcess.cpp (a
// run time linked in, on the process heap) or TextHeapCrt.cpp (the universal
// C run time's DLL).

namespace simgame {

/// The heap that free_game_text frees to, for the game's first line.
[[nodiscard]] const char* game_text_heap();

/// Frees `text` as the game's run time does, once the block is found valid in
/// that run time's heap. False, with nothing freed, when it is not.
[[nodiscard]] bool free_game_text(void* text);

} // namespace simgame
