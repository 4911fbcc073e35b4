#pragma once

// A DLL file as the Windows loader takes it for a 64-bit process: its
// headers, the sections' bytes in the file, and the names it exports with the
// bytes at each; a program's file up to its sections, as Windows takes it to
// start it. Platform-free: works on a file's bytes, not on a loaded
// image (an RVA is mapped to its file offset through the section table).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace REL {

/// Why the loader of a 64-bit process would not load a file as a DLL, or
/// what makes its exports unreadable.
enum class dll_fault : std::uint8_t {
    empty,         // no bytes at all
    cut_short,     // its headers or a section's bytes run past the file's end
    not_an_image,  // no "MZ" or no "PE\0\0" where the headers point
    for_32_bit,    // machine i386 or a PE32 optional header
    other_machine, // a machine other than AMD64 (its number in `machine`)
    not_a_dll,     // the file header lacks IMAGE_FILE_DLL: a program
    not_a_program, // the file header has IMAGE_FILE_DLL where a program was wanted
    no_exports,    // no export directory
    damaged,       // the export directory or a name in it lies outside the sections' bytes
    name_too_long, // an exported name runs on past max_export_name bytes without its zero
};

/// The longest exported name read, in bytes before its zero: MSVC cuts a
/// decorated name at 4096 characters, and a real plugin's names are a few
/// dozen. Reading stops there, so a crafted file costs at most this much per
/// name instead of a scan to its section's end.
inline constexpr std::size_t max_export_name = 4096;

/// One exported name and the file's bytes from its address to the end of
/// its section's bytes in the file (empty when the address lies in no
/// section's bytes, as for a forwarded or zero-filled export).
struct dll_export {
    std::string_view name;
    std::span<const std::byte> bytes;
};

struct dll_file {
    std::optional<dll_fault> fault;
    std::uint16_t machine{0};
    std::vector<dll_export> exports; // by name, in the export table's order
};

/// Examines `file`, in this order: empty, the DOS and NT headers, machine and
/// optional-header kind (PE32+ for AMD64), IMAGE_FILE_DLL, every section's
/// bytes within the file, then the export directory and its names. The first
/// fault found is given, with the exports read before it (none but for
/// `damaged` and `name_too_long`). The views point into `file`. The work is
/// linear in the file's size: each name's end is searched for at most
/// max_export_name bytes on, a long name once however many names point into
/// it, and each address's section found by a binary search.
[[nodiscard]] dll_file read_dll_file(std::span<const std::byte> file);

/// What Windows is given the file as: a DLL to load, or a program to start.
enum class image_kind : std::uint8_t { dll, program };

/// Examines `file` as an image of `kind` that Windows loads into (or starts
/// as) a 64-bit process: read_dll_file's checks up to every section's bytes
/// within the file, IMAGE_FILE_DLL set for a DLL (else not_a_dll) and clear
/// for a program (else not_a_program). Its exports are not read.
[[nodiscard]] dll_file read_image_file(std::span<const std::byte> file, image_kind kind);

/// The bytes at the export `name`, or none when `file` exports no such name.
[[nodiscard]] std::optional<std::span<const std::byte>> exported(const dll_file& file,
                                                                 std::string_view name);

} // namespace REL
