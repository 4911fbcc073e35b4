#pragma once

// The address library of the simulated game's own process: the file that the
// plugin looks for below the current directory, holding the game's four IDs
// (offsets from this executable's base) and, for timing, many filler entries.

#include "Options.h"
#include "REL/LibraryFormat.h"
#include "REL/Version.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace simgame {

/// The game's version, as its version resource gives it.
[[nodiscard]] REL::Version game_version();

struct LibraryFile {
    std::filesystem::path path;
    std::uint64_t header_size{0};
    std::uint64_t size{0};
    std::vector<REL::database::entry_t> entries; // sorted, as a decoder leaves them
};

/// Writes (or, for the fault cases, cuts or replaces by a folder) the file for
/// this game's version and platform as the scenario says. Prints what it wrote.
[[nodiscard]] LibraryFile write_library(const Options& options, bool steam);

/// The game's plugins folder below the current directory, named as the
/// plugin and the tools name it; the configuration files go there too.
[[nodiscard]] std::filesystem::path plugins_folder();

/// Makes every byte after the header an entry type that no reader accepts, so
/// that only a reader that never decodes the entries can succeed.
void corrupt_entries(const LibraryFile& library);

/// Creates the shared table of this game's version and platform and writes
/// the library's decoded entries into it, as another plugin that loaded first
/// would, and holds it until the process ends. Prints what it made.
void precreate_table(const LibraryFile& library, bool steam);

/// Times reading and decoding the file alone, the way a first loader must.
void report_decode_timing(const LibraryFile& library);

} // namespace simgame
