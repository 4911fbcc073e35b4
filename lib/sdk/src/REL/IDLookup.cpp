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

IDDatabase& IDDatabase::get() {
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
    file_path = addresslib_filename();
    load_file(file_path, version, true);
}

std::uint64_t IDDatabase::id2offset(std::uint64_t id) const {
    const database::entry_t* entry = database::find(table, id);
    if (!entry) {
        ReportAndFail(database::messages::id_not_found(id));
    }
    return entry->offset;
}

std::uint64_t ID::address() const {
    const Module& game = Module::get();
    const std::uint64_t offset = IDDatabase::get().id2offset(id_);
    // A damaged library, or a shared table another plugin filled with garbage,
    // must not send a call or a write to an arbitrary address.
    if (offset >= game.image_size) {
        ReportAndFail(database::messages::offset_outside_image(id_, offset, game.image_size));
    }
    return game.base + offset;
}

} // namespace REL
