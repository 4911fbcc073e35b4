// The texts of the address library's reports.

#include "REL/LibraryMessages.h"

#include <fmt/format.h>

namespace REL::database {

namespace messages {

// Two outcomes are told apart: each code other than zero_pointer_size gives "unhandled type", so a
// new decode_errc value falls under that text until it has a branch here. The views point at
// string literals, so they stay valid after the call.
std::string_view rejected_entry(decode_errc what) noexcept {
    return what == decode_errc::zero_pointer_size ? "address library pointer size is 0"
                                                  : "unhandled type";
}

// The first number is the format passed in, the second the format_version this code was compiled
// with, so the report shows both sides of the mismatch.
std::string unsupported_format(std::uint32_t format) {
    return fmt::format("Unsupported address library format: {}\nCompiled IDDatabase version: {}\n"
                       "This means this script extender plugin is incompatible with the address "
                       "library available for this version of the game, and thus does not "
                       "support it.",
                       format, format_version);
}

// Shares its closing advice with unsupported_format, but the number shown first is the ID that was
// looked up, in decimal.
std::string id_not_found(std::uint64_t id) {
    return fmt::format("Failed to find the id within the address library: {}\nCompiled "
                       "IDDatabase version: {}\nThis means this script extender plugin is "
                       "incompatible with the address library for this version of the game, and "
                       "thus does not support it.",
                       id, format_version);
}

// The text holds just the version that was read in; the version it was compared with does not
// appear.
std::string version_mismatch(const Version& read_in) {
    return fmt::format("Address library version mismatch.\nRead-in: {}", read_in.to_string("."));
}

// An empty path is replaced by a placeholder, so the first line never ends in nothing. Both arms
// of the conditional have to be string views, hence the explicit wrapping of the literal.
std::string library_unusable(std::string_view path_utf8, const Version& game,
                             std::string_view platform_name) {
    return fmt::format(
        "Failed to locate an appropriate address library with the path: {}\nThis means you are "
        "either missing the address library for this specific version of the game or running on "
        "unsupported platform.\nPlease continue to the mod page for address library to download "
        "an appropriate version or platform. \nIf one is not available, then it is likely that "
        "address library has not yet added support for this version of the game or this "
        "platform.\nCurrent version: {}\nCurrent platform: {}",
        path_utf8.empty() ? std::string_view{"<unknown filename>"} : path_utf8, game.to_string("."),
        platform_name);
}

std::string offset_outside_image(std::uint64_t id, std::uint64_t offset, std::uint64_t image_size) {
    return fmt::format(
        "address library ID {} has offset {:#x} outside the game's image of {:#x} bytes", id,
        offset, image_size);
}

std::string missing_file(std::string_view path) {
    return fmt::format("Failed to find address library file: \n{}", path);
}

// The format version, the game's version and the platform are all part of the name, so processes
// that differ in one of them use different mappings instead of sharing a table that does not fit.
// Processes find each other's mapping by this exact text, so a change to the pattern separates old
// builds from new ones.
std::string mapping_name(const Version& game, std::int32_t platform) {
    return fmt::format("CommonLibSF-Offsets-v{}-{}-{}", format_version, game.to_string("-"),
                       platform);
}

} // namespace messages

} // namespace REL::database
