#include "IdsUsed.h"

#include "config/Keys.h"

#include <algorithm>

std::vector<std::uint64_t> IdsUsed(const Config& config, std::span<const Element> rows) {
    std::vector<std::uint64_t> used;
    if (!ReadFlag(config, Keys::Enable)) {
        return used;
    }
    const auto use = [&](const Element& element) {
        // A setting's edit reads the game's collection before any key, so it
        // needs its IDs whatever its key says; a menu member only when its key
        // has it moved.
        if (!element.kind->ids_even_when_kept && ReadFlag(config, element.key)) {
            return;
        }
        for (const std::uint64_t id : element.kind->ids) {
            if (std::find(used.begin(), used.end(), id) == used.end()) {
                used.push_back(id);
            }
        }
    };
    for (const Moment moment : kMoments) {
        for (const Element& element : rows) {
            if (element.kind->moment == moment) {
                use(element);
            }
        }
    }
    return used;
}
