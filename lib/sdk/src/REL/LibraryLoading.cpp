// The address-library database: the file's location, its loading into the
// shared table and the resolution of IDs. The decoding itself is the
// platform-free REL/LibraryFormat.h; this unit turns its results into the reports.

#include "REL/ID.h"

#include "REL/LibraryName.h"
#include "REL/Module.h"
#include "SFSE/ReportAndFail.h"

#include "win/Text.h"

#include <windows.h>

#include <atomic>
#include <fmt/format.h>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace REL {
namespace {

std::wstring current_directory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // Gives the length without the terminator when it fits, and the size
        // needed with the terminator when it does not.
        const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) {
            throw std::filesystem::filesystem_error(
                "current_path()", std::error_code(static_cast<int>(::GetLastError()),
                                                  std::system_category()));
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

bool is_missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_BAD_NETPATH || error == ERROR_INVALID_NAME;
}

// Whether anything (a folder too) is at `path`, following symbolic links.
bool exists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    DWORD error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_SUCCESS;
    if (error == ERROR_SUCCESS && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // The attributes are the link's own; opening it finds its target.
        const HANDLE target =
            ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (target == INVALID_HANDLE_VALUE) {
            error = ::GetLastError();
        } else {
            ::CloseHandle(target);
        }
    }
    if (error == ERROR_SUCCESS) {
        return true;
    }
    if (is_missing(error)) {
        return false;
    }
    throw std::filesystem::filesystem_error(
        "exists", std::filesystem::path(path),
        std::error_code(static_cast<int>(error), std::system_category()));
}

std::string utf8_or_empty(std::wstring_view text) {
    return win::try_wide_to_utf8(text).value_or(std::string{});
}

// The process's database and its load state: constant-initialised, so they
// exist before any code runs and need no construction order.
constinit IDDatabase process_database;
constinit std::atomic<bool> loaded{false};

// std::mutex has no constant constructor with this run-time's threads; a local
// static is still made once, under the compiler's thread-safe initialisation.
std::mutex& load_lock() {
    static std::mutex lock;
    return lock;
}

} // namespace

static_assert(static_cast<std::int32_t>(IDDatabase::Platform::Steam) == database::steam_platform &&
              static_cast<std::int32_t>(IDDatabase::Platform::MicrosoftStore) ==
                  database::microsoft_store_platform);

std::string_view IDDatabase::platform_name(Platform platform) noexcept {
    return database::platform_name(static_cast<std::int32_t>(platform));
}

IDDatabase& IDDatabase::get() {
    if (!loaded.load(std::memory_order_acquire)) {
        const std::lock_guard guard{load_lock()};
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

std::wstring IDDatabase::addresslib_filename() {
    const Version version = Module::get().version;
    std::wstring path = current_directory();
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        path += L'\\';
    }
    platform = ::GetModuleHandleW(L"steam_api64") ? Platform::Steam : Platform::MicrosoftStore;
    // The folder and the name are ASCII: digits, dashes and letters.
    for (const char c : fmt::format("{}\\{}", database::library_folder,
                                    database::library_file_name(version, static_cast<std::int32_t>(platform)))) {
        path += static_cast<wchar_t>(c);
    }
    if (!exists(path)) {
        // UTF-8, which is what the report reads, so that any path shows as it is.
        ReportAndFail(database::messages::missing_file(utf8_or_empty(path)));
    }
    return path;
}

bool IDDatabase::load_file(std::wstring_view path, const Version& version, bool failOnError) {
    database::istream_t in{path};
    if (!in.is_open()) {
        ReportAndFail(database::messages::open_failed);
    }
    // A failure leaves no table: the mapping it pointed into is closed, so that
    // no view dangles and a table this call created but did not finish is not
    // left published for the next plugin to join.
    const auto discard = [&] {
        table = {};
        mapping.close();
        return false;
    };
    const auto fail = [&](std::string_view message) {
        if (failOnError) {
            ReportAndFail(message);
        }
        return discard();
    };
    try {
        database::header_t header;
        header.read(in);
        if (header.version != version) {
            return fail(database::messages::version_mismatch(header.version));
        }
        const std::uint64_t count = header.address_count;
        if (database::entries_room(count, in.remaining()) < count) {
            // The file is cut short whatever its entries hold; asking for a
            // mapping of the count it claims could commit gigabytes first.
            throw std::ios_base::failure("address library ends before its declared entries");
        }
        const auto name = win::try_utf8_to_wide(
            database::messages::mapping_name(version, static_cast<std::int32_t>(platform)));
        if (!name) {
            ReportAndFail("Failed to generate memory map name.");
        }
        const std::uint64_t size = count * sizeof(database::entry_t);
        if (mapping.open(*name, size)) {
            // Another plugin decoded this table already; its entries are not read.
            table = {static_cast<database::entry_t*>(mapping.view()), count};
        } else {
            if (!mapping.create(*name, size)) {
                return fail(database::messages::mapping_failed);
            }
            table = {static_cast<database::entry_t*>(mapping.view()), count};
            const std::optional<bool> sorted = unpack_entries(in, header, failOnError);
            if (!sorted) {
                return discard();
            }
            database::sort_table(table, *sorted);
        }
        in.close();
        return true;
    } catch (const std::system_error&) {
        // Stream errors: the file ends early or cannot be read.
        return fail(database::messages::library_unusable(utf8_or_empty(path), version,
                                                         platform_name(platform)));
    }
}

bool IDDatabase::unpack_file(database::istream_t& in, const database::header_t& header,
                             bool failOnError) {
    return unpack_entries(in, header, failOnError).has_value();
}

std::optional<bool> IDDatabase::unpack_entries(database::istream_t& in,
                                               const database::header_t& header,
                                               bool failOnError) {
    // The file goes through one small buffer, a chunk at a time: a buffer as
    // large as the file would be as many fresh pages again as a quarter of the
    // table, and first touches of memory are much of the loading's time. An
    // entry cut by a chunk's end moves to the buffer's start for the next.
    constexpr std::size_t chunk = std::size_t{256} << 10;
    std::vector<std::byte> buffer(chunk + database::max_packed_entry_size);
    std::uint64_t first_byte = in.position();
    std::uint64_t decoded = 0;
    database::entry_t previous{0, 0};
    bool sorted = true;
    std::size_t carried = 0;
    database::unpack_result result;
    for (;;) {
        const std::size_t got = in.read_some(std::span(buffer).subspan(carried, chunk));
        const std::size_t held = carried + got;
        result = database::unpack(std::span(buffer).first(held), header.pointer_size,
                                  table.subspan(static_cast<std::size_t>(decoded)), first_byte,
                                  decoded, previous);
        sorted = sorted && result.sorted;
        decoded += result.decoded;
        if (result.decoded != 0) {
            previous = table[static_cast<std::size_t>(decoded - 1)];
        }
        const bool more_to_read = got == chunk;
        if (!result.error) {
            return sorted;
        }
        if (result.error->what != database::decode_errc::cut_short || !more_to_read) {
            break;
        }
        const auto consumed = static_cast<std::size_t>(result.size);
        carried = held - consumed;
        std::memmove(buffer.data(), buffer.data() + consumed, carried);
        first_byte += consumed;
    }
    if (result.error->what == database::decode_errc::cut_short) {
        throw std::ios_base::failure("address library ends inside its entries");
    }
    if (failOnError) {
        ReportAndFail(database::messages::rejected_entry(result.error->what));
    }
    return std::nullopt;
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
