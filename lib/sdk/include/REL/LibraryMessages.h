#pragma once

// The texts of the address library's reports, the plugin's and the check
// tool's alike, so both word them the same way; and the shared table's name.
// Platform-free.

#include "REL/LibraryFormat.h"
#include "REL/Version.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace REL::database {

namespace messages {
inline constexpr std::string_view open_failed = "failed to open address library file";
inline constexpr std::string_view mapping_failed = "failed to create shared mapping";
/// The report for an entry the decoder turned down: "unhandled type", or the
/// pointer size of 0 that a scaled entry cannot use.
[[nodiscard]] std::string_view rejected_entry(decode_errc what) noexcept;
[[nodiscard]] std::string unsupported_format(std::uint32_t format);
[[nodiscard]] std::string id_not_found(std::uint64_t id);
[[nodiscard]] std::string version_mismatch(const Version& read_in);
/// `path_utf8` empty gives "<unknown filename>".
[[nodiscard]] std::string library_unusable(std::string_view path_utf8, const Version& game,
                                           std::string_view platform_name);
[[nodiscard]] std::string missing_file(std::string_view path);
/// "address library ID 57291 has offset 0x... outside the game's image of 0x... bytes".
[[nodiscard]] std::string offset_outside_image(std::uint64_t id, std::uint64_t offset,
                                               std::uint64_t image_size);
/// "CommonLibSF-Offsets-v2-1-2-3-4-0" for 1.2.3.4 on platform 0.
[[nodiscard]] std::string mapping_name(const Version& game, std::int32_t platform);
} // namespace messages

} // namespace REL::database
