#pragma once

// The address-library database: where the file is, its loading into the table
// shared with other plugins of the process, and the resolution of IDs to
// addresses. Windows side (implemented over Win32), though this header includes
// no Windows header.

#include "REL/LibraryFormat.h"
#include "REL/Version.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace REL {
namespace database {

/// A binary input stream over the library file, opened for reading without
/// denying other readers or writers. Every read takes exactly the asked number
/// of bytes; a read that reaches the end of the file or fails raises
/// std::ios_base::failure (a std::system_error).
class istream_t {
public:
    /// Opens `path`; is_open() tells whether that worked.
    explicit istream_t(std::wstring_view path);
    ~istream_t();
    istream_t(istream_t&&) noexcept;
    istream_t& operator=(istream_t&&) noexcept;

    [[nodiscard]] bool is_open() const noexcept;

    void read(std::span<std::byte> into);
    /// Moves on by `count` bytes; reading after the end of the file then fails.
    void skip(std::uint64_t count);
    /// Fills `into` from here, or less of it at the end of the file; gives the
    /// bytes read. A read that fails raises std::ios_base::failure.
    [[nodiscard]] std::size_t read_some(std::span<std::byte> into);
    [[nodiscard]] std::uint64_t position() const noexcept { return position_; }
    /// The bytes from here to the end of the file. A size query that fails
    /// raises std::ios_base::failure.
    [[nodiscard]] std::uint64_t remaining() const;

    void close() noexcept;

private:
    struct state;
    std::unique_ptr<state> state_;
    std::uint64_t position_{0};
};

/// An owned view of a named, paging-file-backed mapping. The view is unmapped
/// and then the handle closed by close() or at destruction, never earlier.
class shared_mapping_t {
public:
    constexpr shared_mapping_t() noexcept = default;
    ~shared_mapping_t();
    shared_mapping_t(shared_mapping_t&&) noexcept;
    shared_mapping_t& operator=(shared_mapping_t&&) noexcept;

    /// Joins the existing mapping `name` and maps `size` bytes of it. False with
    /// nothing held when there is no such mapping or the view cannot be mapped
    /// (a mapping smaller than `size`).
    [[nodiscard]] bool open(std::wstring_view name, std::uint64_t size);
    /// Joins the mapping `name` or creates it with `size` bytes, and maps `size`
    /// bytes. False when neither works; the handle may then stay held.
    [[nodiscard]] bool create(std::wstring_view name, std::uint64_t size);
    void close() noexcept;

    [[nodiscard]] void* view() const noexcept;
    [[nodiscard]] bool holds_handle() const noexcept;

private:
    struct state;
    // Owned; a plain pointer keeps the default constructor constant, so the
    // process's database needs no construction order.
    state* state_{nullptr};
};

} // namespace database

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
    /// `table`, whose size is the header's count. Leaves sorting to the caller.
    /// A file cut short raises the stream's error.
    bool unpack_file(database::istream_t& in, const database::header_t& header, bool failOnError);

    /// addresslib_filename, then load_file for the running game.
    void load();

    [[nodiscard]] static std::string_view platform_name(Platform platform) noexcept;

    Platform platform{Platform::MicrosoftStore};
    /// The file load() read the table from; empty for a table loaded otherwise.
    std::wstring file_path;
    database::shared_mapping_t mapping;
    std::span<database::entry_t> table;

private:
    // Decodes and says whether the entries came in order; nothing on failure.
    std::optional<bool> unpack_entries(database::istream_t& in, const database::header_t& header,
                       bool failOnError);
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

/// The address of ID `Id`, resolved the first time this is called and kept for
/// the life of the process; threads that arrive during the first resolution
/// wait for it.
template <std::uint64_t Id>
[[nodiscard]] std::uint64_t resolve_once() {
    static const std::uint64_t address = ID(Id).address();
    return address;
}

} // namespace REL
