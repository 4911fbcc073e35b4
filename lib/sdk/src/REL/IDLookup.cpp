// The process's database, loaded once on first use, and the resolution of an
// ID to its address in the running game.

#include "REL/ID.h"
#include "REL/Module.h"
#include "SFSE/ConstantMutex.h"
#include "SFSE/ReportAndFail.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace REL {
namespace {

// The process's database and its load state: constant-initialised, so they
// exist before any code runs and need no construction order.
constinit IDDatabase process_database;
constinit std::atomic<bool> loaded{false};
constinit SFSE::detail::constant_mutex load_lock;

// Runs `load` under the lock unless the database is loaded; it counts as
// loaded once `load` gives true.
template <class Load> void load_once(Load load) {
    if (!loaded.load(std::memory_order_acquire)) {
        const std::lock_guard guard{load_lock};
        if (!loaded.load(std::memory_order_relaxed) && load()) {
            loaded.store(true, std::memory_order_release);
        }
    }
}

} // namespace

const IDDatabase& IDDatabase::get() {
    load_once([] {
        process_database.load();
        return true;
    });
    return process_database;
}

std::optional<database::load_failure> IDDatabase::try_get() {
    std::optional<database::load_failure> failure;
    load_once([&failure] {
        failure = process_database.try_load();
        return !failure;
    });
    return failure;
}

void IDDatabase::load() {
    const Version version = Module::get().version;
    file_path_ = addresslib_filename();
    load_file(file_path_, version, true);
}

std::optional<database::load_failure> IDDatabase::try_load() {
    const Version version = Module::get().version;
    location found = try_addresslib_filename();
    if (found.failure) {
        return found.failure;
    }
    if (auto failure = try_load_file(found.path, version)) {
        return failure;
    }
    file_path_ = std::move(found.path);
    return std::nullopt;
}

std::uint64_t IDDatabase::id2offset(std::uint64_t id) const {
    const database::resolution found = database::resolve(table_, id, std::nullopt);
    if (!found) {
        ReportAndFail(found.failure->message, found.failure->location);
    }
    return found.offset;
}

database::resolution ID::try_offset() const {
    return database::resolve(IDDatabase::get().table(), id_, Module::get().image_size);
}

std::uint64_t ID::address() const {
    const std::uint64_t base = Module::get().base;
    const database::resolution found = try_offset();
    if (!found) {
        ReportAndFail(found.failure->message, found.failure->location);
    }
    return base + found.offset;
}

} // namespace REL
