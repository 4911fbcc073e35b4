// The address library's checks in their one order, and the text of each
// check's report.

#include "REL/LibraryChecks.h"

#include "REL/LibraryName.h"

#include <algorithm>

namespace REL::database {

load_failure unreadable(load_check check, const load_context& context,
                        SFSE::source_position location) {
    return {check,
            messages::library_unusable(context.path_utf8, context.game.value_or(Version{}),
                                       platform_name(context.platform)),
            std::nullopt, 0, location};
}

std::optional<load_failure> check_before_entries(const header_result& read, std::uint64_t file_size,
                                                 const load_context& context) {
    if (read.error) {
        if (read.error->what == decode_errc::unsupported_format) {
            return load_failure{load_check::header, messages::unsupported_format(read.error->value),
                                read.error, 0};
        }
        load_failure failure = unreadable(load_check::header, context);
        failure.error = read.error;
        return failure;
    }
    const header_t& header = read.header;
    if (context.game && header.version != *context.game) {
        return load_failure{load_check::version, messages::version_mismatch(header.version),
                            std::nullopt, 0};
    }
    // Every packed entry takes at least one byte, so a count above the bytes
    // left is a file cut short whatever its entries hold; it is found before
    // anything of that count is allocated.
    if (header.address_count > file_size - std::min(file_size, read.size)) {
        load_failure failure = unreadable(load_check::count, context);
        failure.error = decode_error{decode_errc::count_exceeds_file, false, 0, file_size,
                                     header.address_count};
        return failure;
    }
    return std::nullopt;
}

load_failure entries_failure(const decode_error& error, const load_context& context,
                             SFSE::source_position location) {
    if (error.what == decode_errc::cut_short) {
        load_failure failure = unreadable(load_check::entries, context, location);
        failure.error = error;
        return failure;
    }
    return {load_check::entries, std::string(messages::rejected_entry(error.what)), error, 0,
            location};
}

resolution resolve(std::span<const entry_t> table, std::uint64_t id,
                   std::optional<std::uint64_t> image_size) {
    const entry_t* entry = find(table, id);
    if (!entry) {
        return {0,
                load_failure{load_check::id_present, messages::id_not_found(id), std::nullopt, id}};
    }
    // A damaged library, or a shared table another plugin filled with garbage,
    // must not send a call or a write to an arbitrary address.
    if (image_size && entry->offset >= *image_size) {
        return {0, load_failure{load_check::offset_in_image,
                                messages::offset_outside_image(id, entry->offset, *image_size),
                                std::nullopt, id}};
    }
    return {entry->offset, std::nullopt};
}

checked_file check_file(std::span<const std::byte> file, const load_context& context) {
    checked_file result;
    const header_result read = decode_header(file);
    result.file.header = read.header;
    result.file.header_size = read.size;
    result.failure = check_before_entries(read, file.size(), context);
    if (!result.failure) {
        result.file.entries.resize(read.header.address_count);
        const unpack_result unpacked =
            unpack(file.subspan(static_cast<std::size_t>(read.size)), read.header.pointer_size,
                   result.file.entries, read.size);
        result.file.entries.resize(static_cast<std::size_t>(unpacked.decoded));
        result.file.sorted = unpacked.sorted;
        if (unpacked.error) {
            result.failure = entries_failure(*unpacked.error, context);
        }
    }
    if (result.failure) {
        result.file.error = result.failure->error;
    }
    return result;
}

file_result decode_file(std::span<const std::byte> file) {
    return check_file(file, {}).file;
}

} // namespace REL::database
