// The decoded table's order and its search.

#include "REL/Table.h"

#include <algorithm>

namespace REL::database {
namespace {

// The table's one order: ascending unsigned IDs.
constexpr auto by_id = [](const entry_t& a, const entry_t& b) { return a.id < b.id; };

} // namespace

bool is_ascending(std::span<const entry_t> table) noexcept {
    return std::is_sorted(table.begin(), table.end(), by_id);
}

void sort_table(std::span<entry_t> table, bool already_sorted) {
    if (already_sorted) {
        return;
    }
    std::sort(table.begin(), table.end(), by_id);
}

const entry_t* find(std::span<const entry_t> table, std::uint64_t id) noexcept {
    const auto it =
        std::lower_bound(table.begin(), table.end(), id,
                         [](const entry_t& e, std::uint64_t key) { return e.id < key; });
    return it != table.end() && it->id == id ? &*it : nullptr;
}

} // namespace REL::database
