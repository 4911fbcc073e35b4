/*
 * Forwards each lookup to REL::ID and keeps no result itself.
 */
#include "GameAddress.h"

#include "REL/ID.h"

std::uint64_t ResolveGameAddress(std::uint64_t id) {
    return REL::ID(id).address();
}
