// Loading the address library into the table shared with the other plugins
// of the process: the header checked against the game, the shared mapping
// joined or created, and the entries decoded into it a chunk at a time. The
// decoding itself is the platform-free REL/LibraryFormat.h; this unit turns its
// results into the reports.

#include "REL/ID.h"

#include "SFSE/ReportAndFail.h"

#include "win/Text.h"

#include <cstring>
#include <ios>
#include <system_error>
#include <vector>

namespace REL {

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
            bool came_sorted = false;
            if (!unpack_file(in, header, failOnError, &came_sorted)) {
                return discard();
            }
            database::sort_table(table, came_sorted);
        }
        in.close();
        return true;
    } catch (const std::system_error&) {
        // Stream errors: the file ends early or cannot be read.
        return fail(database::messages::library_unusable(
            win::try_wide_to_utf8(path).value_or(std::string{}), version, platform_name(platform)));
    }
}

bool IDDatabase::unpack_file(database::istream_t& in, const database::header_t& header,
                             bool failOnError, bool* came_sorted) {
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
            if (came_sorted) {
                *came_sorted = sorted;
            }
            return true;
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
    return false;
}

} // namespace REL
