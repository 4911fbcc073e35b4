#pragma once

// The one door from the edits to the address library: an address-library ID
// to its address in the running game. The plugin resolves through REL::ID
// (GameAddress.cpp, Windows side); native tests put the game's stand-ins
// behind it. Callers keep the result in a function-local static, so each place
// of use resolves once per process. Ends the process for an unknown ID.

#include <cstdint>

[[nodiscard]] std::uint64_t ResolveGameAddress(std::uint64_t id);
