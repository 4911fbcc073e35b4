#pragma once

// The address-library database: where the file is (LibraryLocation.cpp), its
// loading into the table shared with other plugins of the process
// (LibraryLoading.cpp), and the resolution of IDs to addresses (IDLookup.cpp).
// Windows side (implemented over Win32), though this header includes no
// Windows header.

#include "REL/LibraryFormat.h"
#include "REL/SharedMapping.h"
#include "REL/Stream.h"
#include "REL/Version.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace REL {

class IDDatabase {
public:
    enum class Platform : std::int32_t { Steam = 0, MicrosoftStore = 1 };

    static constexpr std::uint32_t FORMAT_VERSION = database::format_version;

    /// The process's database, loaded on the first call (the library file for
    /// the running game, or the end of the process with a report).
    [[nodiscard]] static IDDatabase& get();

    /// The process's database uses get(); tests and tools may make their own.
    constexpr IDDatabase() noexcept = default;
    IDDatabase(const IDDatabase&) = delete;
    IDDatabase& operator=(const IDDatabase&) = delete;

    /// The offset of `id` from the executable's base. Reports and ends the
    /// process when the table does not hold it.
    [[nodiscard]] std::uint64_t id2offset(std::uint64_t id) const;

    /// The library's path for the running game: the current directory, then
    /// Data\SFSE\Plugins\versionlib-A-B-C-D[-1].bin. Sets `platform`. Returns
    /// only when the path exists; reports and ends the process when it is
    /// missing; throws std::filesystem::filesystem_error when the current
    /// directory or the path cannot be examined.
    [[nodiscard]] std::wstring addresslib_filename();

    /// Reads the file at `path` for game version `version` into `table`, joining
    /// the table another plugin already shares or creating and decoding it.
    /// With `failOnError` every failure reports and ends the process; without it
    /// the failures it governs return false, with `table` empty and `mapping`
    /// closed. A count the file cannot hold is a file cut short, found before
    /// any mapping is asked for.
    bool load_file(std::wstring_view path, const Version& version, bool failOnError);

    /// Decodes the header's entries from `in` (just after the header) into
    /// `table`, whose size is the header's count, and sets `came_sorted`, when
    /// given, to whether they came in ascending ID order. Leaves sorting to the
    /// caller. A file cut short raises the stream's error; a rejected entry
    /// reports and ends the process with `failOnError`, and gives false without.
    bool unpack_file(database::istream_t& in, const database::header_t& header, bool failOnError,
                     bool* came_sorted = nullptr);

    /// addresslib_filename, then load_file for the running game.
    void load();

    [[nodiscard]] static std::string_view platform_name(Platform platform) noexcept;

    Platform platform{Platform::MicrosoftStore};
    /// The file load() read the table from; empty for a table loaded otherwise.
    std::wstring file_path;
    database::shared_mapping_t mapping;
    std::span<database::entry_t> table;
};

class ID {
public:
    constexpr explicit ID(std::uint64_t id) noexcept : id_(id) {}

    [[nodiscard]] constexpr std::uint64_t id() const noexcept { return id_; }

    /// The address in the running game: the executable's base plus the ID's
    /// offset. Loads the database on first use; ends the process when the ID
    /// is not in it or its offset lies outside the executable's image.
    [[nodiscard]] std::uint64_t address() const;

private:
    std::uint64_t id_;
};

} // namespace REL
