#pragma once

// The address-library database, one class whose source is in three units named
// after its steps: where the file is (LibraryLocation.cpp), its loading into
// the table shared with the other plugins of the process (LibraryLoading.cpp),
// and the process's database with the resolution of IDs (IDLookup.cpp).
// Windows side (implemented over Win32), though this header includes no
// Windows header.

#include "REL/LibraryChecks.h"
#include "REL/LibraryFormat.h"
#include "REL/SharedMapping.h"
#include "REL/Stream.h"
#include "REL/Version.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace REL {

class IDDatabase {
public:
    enum class Platform : std::int32_t { Steam = 0, MicrosoftStore = 1 };

    static constexpr std::uint32_t FORMAT_VERSION = database::format_version;

    /// The process's database, loaded on the first call (the library file for
    /// the running game, or the end of the process with a report). Read-only:
    /// the table it holds is shared with every plugin of the process.
    [[nodiscard]] static const IDDatabase& get();

    /// get() that gives up instead of ending the process: loads the process's
    /// database unless it is loaded, and gives none once it is (get() then
    /// returns it without loading), or the first check that failed, with the
    /// text get() would have reported; the database then stays unloaded, and
    /// a later call tries again. Throws what try_addresslib_filename throws.
    [[nodiscard]] static std::optional<database::load_failure> try_get();

    /// The process's database is get()'s; tests and tools may make their own.
    constexpr IDDatabase() noexcept = default;
    IDDatabase(const IDDatabase&) = delete;
    IDDatabase& operator=(const IDDatabase&) = delete;

    /// The offset of `id` from the executable's base. Reports and ends the
    /// process when the table does not hold it.
    [[nodiscard]] std::uint64_t id2offset(std::uint64_t id) const;

    /// The decoded table, sorted by ascending ID; empty until a load succeeds.
    [[nodiscard]] std::span<const database::entry_t> table() const noexcept { return table_; }
    /// The game's platform, as addresslib_filename() found it.
    [[nodiscard]] Platform platform() const noexcept { return platform_; }
    /// The file the process's database was read from; empty for a database
    /// loaded otherwise.
    [[nodiscard]] const std::wstring& file_path() const noexcept { return file_path_; }

    /// The library's path for the running game: the current directory, then
    /// Data\SFSE\Plugins\versionlib-A-B-C-D[-1].bin. Sets the platform. Returns
    /// only when the path exists; reports and ends the process when it is
    /// missing; throws std::filesystem::filesystem_error when the current
    /// directory or the path cannot be examined.
    [[nodiscard]] std::wstring addresslib_filename();

    /// The library's path, or why there is none.
    struct location {
        std::wstring path;
        std::optional<database::load_failure> failure; // file_present, with the report's text
    };
    /// addresslib_filename() that gives a missing file as a failure instead of
    /// ending the process; throws as it does.
    [[nodiscard]] location try_addresslib_filename();

    /// Reads the file at `path` for game version `version` into the table,
    /// joining the table another plugin already shares or creating and decoding
    /// it; true once the table is in place. `failOnError` governs four
    /// failures: the version mismatch, the mapping that can be neither joined
    /// nor created, a rejected entry and a stream error (the file cut short,
    /// a count it cannot hold, a read that fails). With it they report and end
    /// the process; without it they give false. The file that cannot be
    /// opened, a format other than 2 and the shared table's name that cannot
    /// be made report and end the process either way. A false leaves no table
    /// and nothing published under the shared name.
    bool load_file(std::wstring_view path, const Version& version, bool failOnError);

    /// load_file's checks without a report: the first that failed, with the
    /// text load_file would report, or none with the table in place. Never
    /// ends the process; a failure leaves what load_file's false leaves.
    [[nodiscard]] std::optional<database::load_failure> try_load_file(std::wstring_view path,
                                                                      const Version& version);

    [[nodiscard]] static std::string_view platform_name(Platform platform) noexcept;

private:
    /// addresslib_filename, then load_file for the running game.
    void load();
    /// load() that gives up: the first failure, or none with the table in place.
    [[nodiscard]] std::optional<database::load_failure> try_load();

    /// Decodes the header's entries from `in` (just after the header) into the
    /// table, whose size is the header's count, and sets `came_sorted` to
    /// whether they came in ascending ID order. Leaves sorting to the caller.
    /// Gives where the entries stop: a rejected entry or the file's end. A read
    /// that fails raises the stream's error.
    [[nodiscard]] std::optional<database::decode_error>
    unpack_file(database::istream_t& in, const database::header_t& header, bool& came_sorted);

    /// Forgets the table and closes the mapping, so that no view dangles and a
    /// table this database created but did not finish is not left published.
    void discard() noexcept;

    Platform platform_{Platform::MicrosoftStore};
    std::wstring file_path_;
    database::shared_mapping_t mapping;
    std::span<database::entry_t> table_;
};

class ID {
public:
    constexpr explicit ID(std::uint64_t id) noexcept : id_(id) {}

    [[nodiscard]] constexpr std::uint64_t id() const noexcept { return id_; }

    /// The address in the running game: the executable's base plus the ID's
    /// offset. Loads the database on first use; ends the process when the ID
    /// is not in it or its offset lies outside the executable's image.
    [[nodiscard]] std::uint64_t address() const;

    /// The ID's offset in the process's database, checked as address() checks
    /// it (present, inside the image), or the failure with the text address()
    /// would report. Never ends the process for the ID; loads the database as
    /// get() does.
    [[nodiscard]] database::resolution try_offset() const;

private:
    std::uint64_t id_;
};

} // namespace REL
