#pragma once

// The order of the address library's checks, one rule for the plugin, the
// check tool and versionlib: the header, the game version, the count against
// the bytes left, the entries, and then for each ID used, that the table holds
// it and that its offset lies inside the game's image. Platform-free: a failed
// check is a value that names the check and holds the exact text of the
// plugin's report, so the Windows side only shows it and the tools print it.

#include "REL/LibraryFormat.h"
#include "REL/LibraryMessages.h"
#include "REL/Table.h"
#include "REL/Unpack.h"
#include "REL/Version.h"
#include "SFSE/SourcePosition.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace REL::database {

/// The loading's checks, in the order they are made. Those marked "Windows
/// side" are made by the plugin's loading itself (and predicted by the check
/// tool); the others are made here.
enum class load_check : std::uint8_t {
    file_present,    // Windows side: something is at the library's path
    file_opens,      // Windows side
    header,          // read whole, of format 2
    version,         // the running game's
    count,           // the bytes after the header can hold the declared entries
    mapping_name,    // Windows side: the shared table's name converts
    mapping,         // Windows side: the shared table is joined or made
    entries,         // every entry decodes
    id_present,      // the table holds an ID that is used
    offset_in_image, // and that ID's offset lies inside the game's image
};

/// A check that failed: which one, the exact text of the plugin's report, for
/// the file's own faults (header, count, entries) where in the file, for the
/// two checks of an ID the ID, and the source position of the check, which the
/// report's box names. The position is taken where the failure is made, so
/// each check that builds one names itself; a helper that builds it for its
/// caller takes its caller's position the same way.
struct load_failure {
    load_check check{load_check::header};
    std::string message;
    std::optional<decode_error> error;
    std::uint64_t id{0};
    SFSE::source_position location;

    load_failure(load_check failed, std::string text,
                 std::optional<decode_error> where_in_file = std::nullopt,
                 std::uint64_t failed_id = 0,
                 SFSE::source_position at = SFSE::source_position::current())
        : check(failed), message(std::move(text)), error(where_in_file), id(failed_id),
          location(at) {}
};

/// What the checks compare the file with, and what the reports name.
struct load_context {
    /// The running game's version; none skips the version check (versionlib,
    /// which knows no game).
    std::optional<Version> game;
    /// REL::IDDatabase::Platform's number, for the report of a file cut short.
    std::int32_t platform{1};
    /// The library's path as that report names it; empty gives "<unknown filename>".
    std::string path_utf8;
};

/// The report of a file that ends early or cannot be read, at `check`.
[[nodiscard]] load_failure
unreadable(load_check check, const load_context& context,
           SFSE::source_position location = SFSE::source_position::current());

/// The checks before the entries, in order: the header as `read`, the version,
/// and the count against the `file_size` bytes of the whole file.
[[nodiscard]] std::optional<load_failure> check_before_entries(const header_result& read,
                                                               std::uint64_t file_size,
                                                               const load_context& context);

/// The failure of the entries' check for the decoder's `error`.
[[nodiscard]] load_failure
entries_failure(const decode_error& error, const load_context& context,
                SFSE::source_position location = SFSE::source_position::current());

/// An ID resolved through the last two checks: its offset, or the failure.
struct resolution {
    std::uint64_t offset{0};
    std::optional<load_failure> failure;

    explicit operator bool() const noexcept { return !failure; }
};

/// The first entry of `id` in `table` (sorted by ascending ID) and, with an
/// `image_size`, that its offset lies below it.
[[nodiscard]] resolution resolve(std::span<const entry_t> table, std::uint64_t id,
                                 std::optional<std::uint64_t> image_size);

/// A whole file decoded in memory: its header and entries, in file order.
struct file_result {
    header_t header{};
    std::uint64_t header_size{0};
    std::vector<entry_t> entries;
    bool sorted{true};
    std::optional<decode_error> error;

    explicit operator bool() const noexcept { return !error; }
};

/// The checks up to the entries over a whole file in memory, and its entries
/// decoded in file order (not sorted). `file.error` is the failure's `error`.
struct checked_file {
    file_result file;
    std::optional<load_failure> failure;

    explicit operator bool() const noexcept { return !failure; }
};

/// Allocates no more entries than the file's bytes can hold.
[[nodiscard]] checked_file check_file(std::span<const std::byte> file, const load_context& context);

/// check_file for no game in particular: the header, the count and the entries.
[[nodiscard]] file_result decode_file(std::span<const std::byte> file);

} // namespace REL::database
