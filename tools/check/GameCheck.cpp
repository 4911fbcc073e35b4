/*
 * Turns the executable's version resource into either a parsed version or the stop for the player,
 * and adds one line to the report in each case. Reading the resource fails through its result,
 * parsing the text through an exception; both stops share the same reason and fix, and differ in
 * the message they carry.
 */
#include "GameCheck.h"

#include "REL/LibraryName.h"
#include "REL/VersionResource.h"

#include <fmt/format.h>
#include <stdexcept>

namespace check {

GameVersion CheckGame(const REL::file_reader& executable, std::int32_t platform, Report& report) {
    constexpr std::string_view why = "the game's version cannot be read from Starfield.exe";
    const Fix fix =
        Say("let Steam or the Xbox app verify the game's files (Starfield.exe is damaged)");
    const REL::version_resource_result text = REL::read_product_version(executable);
    if (!text) {
        report.add(fmt::format("game: not found ({})", text.error->detail));
        return {std::nullopt, Stop{std::string(REL::module_message(text.error->what)),
                                   std::string(why), fix, Subject::game}};
    }
    // The report line is formatted inside the try too, so a standard exception from there ends in
    // the same stop.
    try {
        const REL::Version version = REL::parse_product_version(text.product_version);
        report.add(fmt::format("game: {} {}", version.to_string("."),
                               REL::database::platform_name(platform)));
        return {version, std::nullopt};
    } catch (const std::exception& e) {
        report.add(
            fmt::format("game: not found (its ProductVersion cannot be read: {})", e.what()));
        return {std::nullopt, Stop{e.what(), std::string(why), fix, Subject::game}};
    }
}

} // namespace check
