/*
 * Converts between a game version with its platform and the library's file name, in both
 * directions. The writer leaves the platform number out for Steam and appends it otherwise; the
 * parser ignores case but accepts no second spelling of the same pair, so a parsed name leads back
 * to the same version and platform.
 */
#include "REL/LibraryName.h"

#include "SFSE/AsciiCase.h"
#include "SFSE/AsciiDigits.h"

#include <array>
#include <fmt/format.h>

namespace REL::database {

std::string library_file_name(const Version& game, std::int32_t platform) {
    if (platform == steam_platform) {
        return fmt::format("versionlib-{}.bin", game.to_string("-"));
    }
    return fmt::format("versionlib-{}-{}.bin", game.to_string("-"), platform);
}

std::optional<library_name_parts> parse_library_file_name(std::string_view name) {
    constexpr std::string_view prefix = "versionlib-";
    constexpr std::string_view suffix = ".bin";
    const std::string folded = SFSE::ascii_folded(name);
    // At least one character must lie between prefix and suffix, which also keeps the length given
    // to substr below from wrapping: 11 and 4 characters make 16 the shortest name that passes.
    if (folded.size() <= prefix.size() + suffix.size() || !folded.starts_with(prefix) ||
        !folded.ends_with(suffix)) {
        return std::nullopt;
    }
    std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::array<std::uint32_t, 5> parts{};
    std::size_t count = 0;
    while (count < parts.size()) {
        // Without another dash find gives npos, which min turns into the rest's full length,
        // marking the last piece.
        const std::size_t end = std::min(rest.find('-'), rest.size());
        const std::string_view piece = rest.substr(0, end);
        // A leading zero is no name library_file_name makes ("01", "-0" for Steam).
        if (piece.size() > 5 || !SFSE::all_ascii_digits(piece) ||
            (piece.size() > 1 && piece[0] == '0')) {
            return std::nullopt;
        }
        for (const char digit : piece) {
            parts[count] = parts[count] * 10 + static_cast<std::uint32_t>(digit - '0');
        }
        // Five digits at most keep the sum within 99999, so it cannot overflow before this test;
        // 65535 passes and 65536 does not.
        if (parts[count++] > 0xFFFF) {
            return std::nullopt;
        }
        if (end == rest.size()) {
            break;
        }
        rest.remove_prefix(end + 1);
        // A dash followed the fifth piece, so even "1-2-3-4-5-" is refused.
        if (count == parts.size()) {
            return std::nullopt; // more than five pieces
        }
    }
    // Four pieces mean Steam; a fifth that spells out Steam's number is refused because
    // library_file_name leaves it out.
    if (count < 4 || (count == 5 && parts[4] == steam_platform)) {
        return std::nullopt;
    }
    const auto part = [&](std::size_t i) { return static_cast<std::uint16_t>(parts[i]); };
    return library_name_parts{{part(0), part(1), part(2), part(3)},
                              count == 5 ? static_cast<std::int32_t>(parts[4]) : steam_platform};
}

// Every number other than steam_platform gets the second name.
std::string_view platform_name(std::int32_t platform) noexcept {
    return platform == steam_platform ? "Steam" : "Microsoft Store";
}

} // namespace REL::database
