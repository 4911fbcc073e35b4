// The process's database, loaded once on first use, and the resolution of an
// ID to its address in the running game.

#include "REL/ID.h"

#include "REL/Module.h"
#include "SFSE/ConstantMutex.h"
#include "SFSE/ReportAndFail.h"

#include <atomic>
#include <mutex>

namespace REL {
namespace {

// The process's database and its load state: constant-initialised, so they
// exist before any code runs and need no construction order.
constinit IDDatabase process_database;
constinit std::atomic<bool> loaded{false};
constinit SFSE::detail::constant_mutex load_lock;

} // namespace

const IDDatabase& IDDatabase::get() {
    if (!loaded.load(std::memory_order_acquire)) {
        const std::lock_guard guard{load_lock};
        if (!loaded.load(std::memory_order_relaxed)) {
            process_database.load();
            loaded.store(true, std::memory_order_release);
        }
    }
    return process_database;
}

void IDDatabase::load() {
    const Version version = Module::get().version;
    file_path_ = addresslib_filename();
    load_file(file_path_, version, true);
}

std::uint64_t IDDatabase::id2offset(std::uint64_t id) const {
    const database::resolution found = database::resolve(table_, id, std::nullopt);
    if (!found) {
        ReportAndFail(found.failure->message);
    }
    return found.offset;
}

std::uint64_t ID::address() const {
    const Module& game = Module::get();
    const database::resolution found =
        database::resolve(IDDatabase::get().table(), id_, game.image_size);
    if (!found) {
        ReportAndFail(found.failure->message);
    }
    return game.base + found.offset;
}

} // namespace REL
