#pragma once

// The description of the game's executable image: base, sections, product
// version and file path. Windows side.

#include "REL/Segment.h"
#include "REL/Version.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace REL {

/// The full path of the process's executable in the ANSI code page, cut at
/// 260 characters. The view points into the calling thread's own buffer, which
/// that thread's next call rewrites; a call from any thread is safe.
/// Throws std::system_error with GetLastError() when the query fails.
[[nodiscard]] std::string_view process_path();

class Module {
public:
    /// The description of the module at `base` (its two lowest bits cleared),
    /// built on the first request. Reports and ends the process for a null
    /// base. Throws std::runtime_error when the product version cannot be read
    /// (std::invalid_argument or std::out_of_range when it cannot be parsed);
    /// nothing is kept then, and a later call tries again.
    /// Safe from any thread: the registry is locked while it is searched and
    /// while a new description is built.
    [[nodiscard]] static const Module& get(std::uint64_t base);

    /// The description of the process's own executable, found through its own
    /// module handle (any path length, any characters). Built once, whichever
    /// thread asks first; the others wait for it. Fails as get(base), and a
    /// later call then tries again.
    [[nodiscard]] static const Module& get();

    /// Reads the headers at `base` and the executable's version; for the
    /// registry only. `filename` is always the process's executable.
    explicit Module(std::uint64_t base);

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    [[nodiscard]] const Segment& segment(Segment::Kind kind) const {
        return segments[static_cast<std::size_t>(kind)];
    }

    /// The names of the DLLs that the image imports, in the order and the
    /// spelling of its import descriptors (REL/ImportTable.h). The views point
    /// into the loaded image, which stays as long as the module.
    [[nodiscard]] std::vector<std::string_view> imported_modules() const;

    std::uint64_t base{0};
    /// The bytes the image takes in memory from `base` (SizeOfImage): every
    /// address of the game lies below base + image_size.
    std::uint64_t image_size{0};
    std::array<Segment, Segment::total> segments{};
    Version version{};
    std::wstring filename;
};

} // namespace REL
