#include "IdsUsed.h"

#include "Elements.h"
#include "config/Keys.h"

#include <algorithm>

std::vector<std::uint64_t> IdsUsed(const Config& config) {
    std::vector<std::uint64_t> used;
    if (!ReadFlag(config, Keys::Enable)) {
        return used;
    }
    for (const Element& element : Elements::All) {
        // The host's message reads the game's settings before any key, so a
        // setting element needs its IDs whatever its key says; a menu member
        // only when its key has it moved.
        if (!element.edits_settings() && ReadFlag(config, element.key)) {
            continue;
        }
        for (const std::uint64_t id : element.ids) {
            if (std::find(used.begin(), used.end(), id) == used.end()) {
                used.push_back(id);
            }
        }
    }
    return used;
}
