/*
 * Builds the file that maps IDs to offsets for the plugin, and offers ways to damage it, bypass it
 * and time it. write_library gathers the game's addresses, adds filler, sorts, packs and writes;
 * the LibraryFile it returns gives the other functions their path, sizes and entries, so it has to
 * run first. corrupt_entries overwrites the packed entries on disk, precreate_table copies the
 * entries kept in memory into named shared memory without opening the file, and
 * report_decode_timing reads the file back and decodes it.
 */
#include "AddressLibrary.h"

#include "Game.h"
#include "REL/LibraryChecks.h"
#include "REL/LibraryFormat.h"
#include "REL/LibraryName.h"
#include "REL/Pack.h"
#include "Text.h"
#include "win/UniqueAny.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <span>
#include <vector>
#include <windows.h>

namespace simgame {
namespace {

// "1.7.23.1" for a header that must not match; malformed text gives 0.0.0.0.
REL::Version parse_version(std::string_view text) {
    // Parts that are not reached stay zero, so "1.7" gives 1.7.0.0. A number above 65535 counts as
    // malformed and ends the parsing, and anything after the fourth number is ignored.
    std::uint16_t parts[4]{};
    for (auto& part : parts) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), part);
        if (error != std::errc{}) {
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (!text.empty() && text.front() == '.') {
            text.remove_prefix(1);
        }
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

// Filler in the manner of a real library: IDs ascending with small gaps,
// offsets mostly a few pointer sizes apart and now and then far away.
void add_filler(std::vector<REL::database::entry_t>& entries, std::uint32_t count,
                const std::vector<std::uint64_t>& taken) {
    // A xorshift generator with a fixed seed, so the same count and taken IDs give the same
    // entries in every run. The state must not start at zero, because shifts and xors would keep
    // it there.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::uint64_t id = 1;
    std::uint64_t offset = 0x1000;
    entries.reserve(entries.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t roll = next();
        // Three rolls in four step by one, the fourth by 2 to 41. The step is never zero, so
        // filler IDs cannot repeat.
        id += (roll % 4 == 0) ? 2 + (roll >> 8) % 40 : 1;
        while (std::find(taken.begin(), taken.end(), id) != taken.end()) {
            ++id;
        }
        // A near step is 8 to 512 bytes. A far one lands anywhere in 512 MiB above 0x1000, even
        // below the previous offset, and later steps go on from there. Offsets stay multiples of
        // 8.
        offset = (roll % 16 == 0) ? 0x1000 + ((roll >> 16) % 0x4000000) * 8
                                  : offset + 8 * (1 + (roll >> 24) % 64);
        entries.push_back({id, offset});
    }
}

} // namespace

REL::Version game_version() {
    return {SIMGAME_VERSION_MAJOR, SIMGAME_VERSION_MINOR, SIMGAME_VERSION_PATCH,
            SIMGAME_VERSION_BUILD};
}

std::filesystem::path plugins_folder() {
    std::filesystem::path folder = std::filesystem::current_path();
    for (const std::string_view segment : REL::database::plugins_folder) {
        folder /= std::filesystem::path(segment);
    }
    return folder;
}

LibraryFile write_library(const Options& options, bool steam) {
    LibraryFile library;
    library.path =
        plugins_folder() / to_wide(REL::database::library_file_name(
                               game_version(), steam ? REL::database::steam_platform
                                                     : REL::database::microsoft_store_platform));
    std::filesystem::create_directories(library.path.parent_path());
    // A folder takes the file's name, so opening it as a file fails. The sizes stay zero and the
    // entries empty, which makes corrupt_entries return at once for this result.
    if (options.library_folder) {
        std::filesystem::create_directories(library.path);
        say("library folder " + to_utf8(library.path.wstring()));
        return library;
    }

    // The base of the running executable. The file holds offsets from it, since the base can
    // differ from one run to the next.
    const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
    std::vector<REL::database::entry_t> entries;
    std::vector<std::uint64_t> real_ids;
    for (const GameAddress& address : game_addresses()) {
        // Recorded before the check for omission, so that filler cannot take an omitted ID and
        // make it resolvable after all.
        real_ids.push_back(address.id);
        if (std::find(options.omitted_ids.begin(), options.omitted_ids.end(), address.id) !=
            options.omitted_ids.end()) {
            continue;
        }
        // The first pair for an ID wins. Its second number goes in as the offset itself, with no
        // base subtracted.
        const auto moved =
            std::find_if(options.moved_ids.begin(), options.moved_ids.end(),
                         [&](const auto& id_offset) { return id_offset.first == address.id; });
        entries.push_back({address.id, moved != options.moved_ids.end() ? moved->second
                                                                        : address.address - base});
    }
    add_filler(entries, options.filler_entries, real_ids);
    // Until here the real IDs stand in front of the filler, whose IDs start near 1.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });

    // Another version goes into the header only. The file name keeps the game's version, so the
    // file is still found by name and then disagrees inside.
    REL::database::pack_options pack_options;
    pack_options.version =
        options.library_version ? parse_version(*options.library_version) : game_version();
    pack_options.name = "simgame";
    pack_options.pointer_size = options.pointer_size;
    std::vector<std::byte> bytes = REL::database::pack(entries, pack_options);
    // Patched after packing, so the rest of the file stays well formed. A value of 5 becomes the
    // bytes 05 00 00 00.
    if (options.library_format) {
        // The header's first field, little-endian.
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[i] = static_cast<std::byte>(*options.library_format >> (8 * i));
        }
    }
    // 32 bytes and the seven letters of the name make 39; corrupt_entries starts writing at that
    // offset.
    library.header_size = 32 + pack_options.name.size();
    // A cut beyond the end changes nothing. A shorter one limits what is written, while the
    // returned entries remain complete.
    library.size = options.library_cut ? std::min<std::uint64_t>(*options.library_cut, bytes.size())
                                       : bytes.size();

    std::ofstream out(library.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(library.size));
    // Closed before the file is announced, so no bytes wait in the stream's buffer when a reader
    // opens it.
    out.close();
    library.entries = entries;
    say(fmt::format("library {} entries={} bytes={} version={}", to_utf8(library.path.wstring()),
                    entries.size(), library.size, pack_options.version.to_string(".")));
    return library;
}

void corrupt_entries(const LibraryFile& library) {
    // A file cut within its header, or replaced by a folder, has no entries to spoil, and no line
    // is printed.
    if (library.size <= library.header_size) {
        return;
    }
    // Opening for both reading and writing keeps the present content; out alone would empty the
    // file and lose the header.
    std::fstream file(library.path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(library.header_size));
    // Exactly as long as the part it replaces, so the file keeps its size and only the entries
    // differ.
    const std::vector<char> garbage(library.size - library.header_size, static_cast<char>(0x0F));
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    say("library entries corrupted");
}

void precreate_table(const LibraryFile& library, bool steam) {
    // The name is built from version and platform, 0 for Steam and 1 for the other store. A loader
    // joins this table only if it arrives at the same name.
    const std::string name = REL::database::messages::mapping_name(game_version(), steam ? 0 : 1);
    const std::uint64_t size = library.entries.size() * sizeof(REL::database::entry_t);
    // Held, like another plugin's database, until the process ends.
    const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                              static_cast<DWORD>(size >> 32),
                                              static_cast<DWORD>(size), to_wide(name).c_str());
    void* view =
        mapping ? MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size) : nullptr;
    // Covers a failed mapping as well as a failed view. An empty entry list also ends here, since
    // a paging-file mapping cannot have size zero.
    if (view == nullptr) {
        say(fmt::format("table {} failed: error {}", name, GetLastError()));
        return;
    }
    std::copy(library.entries.begin(), library.entries.end(),
              static_cast<REL::database::entry_t*>(view));
    say(fmt::format("table {} precreated entries={}", name, library.entries.size()));
}

// The file read and decoded alone, the way the plugin that creates the table
// does: into a fresh paging-file mapping, whose first touches cost more than a
// heap block's. The heap figure is printed beside it.
void report_decode_timing(const LibraryFile& library) {
    const auto read_file = [&] {
        std::ifstream in(library.path, std::ios::binary);
        std::vector<std::byte> bytes(library.size);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    };
    const auto micros_since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count();
    };
    // The best of three rounds is kept, because interruptions can only add time. Starting from the
    // largest double lets the first round always replace it.
    double best = std::numeric_limits<double>::max();
    double best_heap = best;
    std::size_t decoded = 0;
    for (int round = 0; round < 3; ++round) {
        // The clock starts before the file is read, so the figure covers reading, header, mapping,
        // unpacking and sorting.
        auto start = std::chrono::steady_clock::now();
        {
            // The table's mapping is gone before the heap decode is timed.
            const std::vector<std::byte> bytes = read_file();
            const auto header = REL::database::decode_header(bytes);
            const std::uint64_t size =
                std::uint64_t{header.header.address_count} * sizeof(REL::database::entry_t);
            const win::unique_handle mapping(CreateFileMappingW(
                INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
                static_cast<DWORD>(size), nullptr));
            // Declared after the mapping and therefore destroyed before it: the view is unmapped
            // first, then the handle closed.
            const win::unique_view view(
                mapping ? MapViewOfFile(mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size)
                        : nullptr);
            if (!view || !header) {
                say("timing decode failed");
                return;
            }
            const std::span table(static_cast<REL::database::entry_t*>(view.get()),
                                  header.header.address_count);
            const auto unpacked =
                REL::database::unpack(std::span(bytes).subspan(header.size),
                                      header.header.pointer_size, table, header.size);
            REL::database::sort_table(table, unpacked.sorted);
            // Taken inside the block, so unmapping and closing are not counted.
            best = std::min(best, micros_since(start));
            decoded = unpacked.decoded;
        }

        start = std::chrono::steady_clock::now();
        // The file is read again within the timed span, so both figures include one read.
        REL::database::file_result result = REL::database::decode_file(read_file());
        REL::database::sort_table(result.entries, result.sorted);
        best_heap = std::min(best_heap, micros_since(start));
    }
    say(fmt::format("timing decode {:.1f} entries={}", best, decoded));
    say(fmt::format("timing decode_heap {:.1f}", best_heap));
}

} // namespace simgame
