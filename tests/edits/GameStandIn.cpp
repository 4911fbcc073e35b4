/*
 * Puts a fake game behind the address lookup, so that edits run on memory a test can fill and
 * inspect. ResolveGameAddress turns an ID into the address of a field of the one Game, or of a
 * get, set or release function defined here. Those functions append to that Game's call list in
 * call order, and get answers from its member list. Nothing here clears this state, so a test has
 * to reset it.
 */
#include "GameStandIn.h"

#include "GameAddress.h"
#include "StartupSettings.h"

#include <cstdlib>
#include <iostream>
#include <optional>

namespace stand_in {

Game& game() {
    static Game instance;
    return instance;
}

UiValue make_value(void* object_interface, std::uint32_t type, std::uint64_t word) {
    UiValue value{};
    value.object_interface = object_interface;
    value.type = type;
    value.word = word;
    return value;
}

namespace {

// The call is recorded before the search, so a miss shows up too. A miss returns false and leaves
// `out` untouched; of two members with the same name, the first wins.
bool get_member(void* object_interface, std::uint64_t word, const char* member, UiValue* out,
                bool display_object) {
    game().calls.push_back({"get", object_interface, word, member, {}, display_object});
    for (const auto& [name, value] : game().members) {
        if (name == member) {
            *out = value;
            return true;
        }
    }
    return false;
}

bool set_member(void* object_interface, std::uint64_t word, const char* member,
                const UiValue* value, bool display_object) {
    game().calls.push_back({"set", object_interface, word, member, *value, display_object});
    return true;
}

void release_value(void* object_interface, UiValue* value, std::uint64_t word) {
    game().calls.push_back({"release", object_interface, word, {}, *value, false});
}

} // namespace

} // namespace stand_in

// The tests free it with the C run time, as a game built with this one would.
char* NewEmptyGameText() noexcept {
    // One byte holds just the terminator; when malloc fails, the caller gets null.
    auto* empty = static_cast<char*>(std::malloc(1));
    if (empty) {
        empty[0] = '\0';
    }
    return empty;
}

std::uint64_t ResolveGameAddress(std::uint64_t id) {
    using namespace stand_in;
    game().resolved.push_back(id);
    const game_elements::Addresses addresses{
        .setting_collection = reinterpret_cast<std::uintptr_t>(&game().collection),
        .ui_get_member = reinterpret_cast<std::uintptr_t>(&get_member),
        .ui_set_member = reinterpret_cast<std::uintptr_t>(&set_member),
        .ui_release_value = reinterpret_cast<std::uintptr_t>(&release_value),
        .variables = reinterpret_cast<std::uintptr_t>(game().variables.data()),
    };
    const std::optional<std::uintptr_t> address = game_elements::address_of(addresses, id);
    // An ID outside the table ends the test program, since there is no address to hand back.
    if (!address) {
        std::cerr << "unexpected address-library ID " << id << '\n';
        std::abort();
    }
    return *address;
}
