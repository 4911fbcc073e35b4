// Loading the address library into the table shared with the other plugins
// of the process: the checks of REL/LibraryChecks.h in their order, with the
// shared mapping joined, or created and decoded into a chunk at a time, where
// the order puts it. A failure is a value until load_file reports it, once.

#include "REL/ID.h"
#include "SFSE/ReportAndFail.h"
#include "win/Text.h"

#include <cstring>
#include <system_error>
#include <vector>

namespace REL {
namespace {

// The failures that end the process whatever `failOnError` says.
bool fatal_whatever_the_flag(const database::load_failure& failure) {
    return failure.check == database::load_check::file_opens ||
           failure.check == database::load_check::mapping_name ||
           (failure.error && failure.error->what == database::decode_errc::unsupported_format);
}

// The file goes through one small buffer, a chunk at a time: a buffer as large
// as the file would be as many fresh pages again as a quarter of the table,
// and first touches of memory are much of the loading's time.
constexpr std::size_t chunk = std::size_t{256} << 10;

} // namespace

void IDDatabase::discard() noexcept {
    table_ = {};
    mapping.close();
}

bool IDDatabase::load_file(std::wstring_view path, const Version& version, bool failOnError) {
    const auto failure = try_load_file(path, version);
    if (!failure) {
        return true;
    }
    if (failOnError || fatal_whatever_the_flag(*failure)) {
        ReportAndFail(failure->message, failure->location);
    }
    return false;
}

std::optional<database::load_failure> IDDatabase::try_load_file(std::wstring_view path,
                                                                const Version& version) {
    using database::load_check;
    const database::load_context context{version, static_cast<std::int32_t>(platform_),
                                         win::try_wide_to_utf8(path).value_or(std::string{})};
    // Whatever ends this call early, a value or an exception, leaves no table.
    struct discard_unless_kept {
        IDDatabase& database;
        bool kept{false};
        ~discard_unless_kept() {
            if (!kept) {
                database.discard();
            }
        }
    } guard{*this};

    database::istream_t in{path};
    if (!in.is_open()) {
        return database::load_failure{
            load_check::file_opens, std::string(database::messages::open_failed), std::nullopt, 0};
    }
    load_check step = load_check::header;
    try {
        const database::header_result read = database::read_header(in);
        step = load_check::count;
        const std::uint64_t file_size = in.position() + in.remaining();
        if (auto failure = database::check_before_entries(read, file_size, context)) {
            return failure;
        }
        const database::header_t& header = read.header;
        const auto name = win::try_utf8_to_wide(
            database::messages::mapping_name(version, static_cast<std::int32_t>(platform_)));
        if (!name) {
            return database::load_failure{load_check::mapping_name,
                                          "Failed to generate memory map name.", std::nullopt, 0};
        }
        const std::uint64_t count = header.address_count;
        const std::uint64_t size = count * sizeof(database::entry_t);
        if (mapping.open(*name, size)) {
            // Another plugin decoded this table already; its entries are not read.
            table_ = {static_cast<database::entry_t*>(mapping.view()), count};
        } else {
            if (!mapping.create(*name, size)) {
                return database::load_failure{load_check::mapping,
                                              std::string(database::messages::mapping_failed),
                                              std::nullopt, 0};
            }
            table_ = {static_cast<database::entry_t*>(mapping.view()), count};
            step = load_check::entries;
            bool came_sorted = false;
            if (const auto stopped = unpack_file(in, header, came_sorted)) {
                return database::entries_failure(*stopped, context);
            }
            database::sort_table(table_, came_sorted);
        }
        in.close();
        guard.kept = true;
        return std::nullopt;
    } catch (const std::system_error&) {
        // Stream errors: a read or a size query that fails.
        return database::unreadable(step, context);
    }
}

std::optional<database::decode_error> IDDatabase::unpack_file(database::istream_t& in,
                                                              const database::header_t& header,
                                                              bool& came_sorted) {
    // An entry cut by a chunk's end moves to the buffer's start for the next.
    std::vector<std::byte> buffer(chunk + database::max_packed_entry_size);
    std::uint64_t first_byte = in.position();
    std::uint64_t decoded = 0;
    database::entry_t previous{0, 0};
    bool sorted = true;
    std::size_t carried = 0;
    for (;;) {
        const std::size_t got = in.read_some(std::span(buffer).subspan(carried, chunk));
        const std::size_t held = carried + got;
        const database::unpack_result result = database::unpack(
            std::span(buffer).first(held), header.pointer_size,
            table_.subspan(static_cast<std::size_t>(decoded)), first_byte, decoded, previous);
        sorted = sorted && result.sorted;
        decoded += result.decoded;
        if (result.decoded != 0) {
            previous = table_[static_cast<std::size_t>(decoded - 1)];
        }
        if (!result.error) {
            came_sorted = sorted;
            return std::nullopt;
        }
        const bool more_to_read = got == chunk;
        if (result.error->what != database::decode_errc::cut_short || !more_to_read) {
            return result.error;
        }
        const auto consumed = static_cast<std::size_t>(result.size);
        carried = held - consumed;
        std::memmove(buffer.data(), buffer.data() + consumed, carried);
        first_byte += consumed;
    }
}

} // namespace REL
