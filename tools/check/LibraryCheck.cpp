/*
 * Judges an address library from what the caller found at its path and turns each way it can fail
 * into report lines. CheckLibrary goes from the file's state through decoding and sorting to the
 * lookup of each of GameId::All; a failure before the lookups sets a stop and returns at once, so
 * a result with a stop has no failing IDs. StopForIdsUsed works on that result afterwards, once
 * the configuration is known, and picks out a failing ID that matters to it.
 */
#include "LibraryCheck.h"

#include "Elements.h"
#include "GameTypes.h"
#include "IdsUsed.h"
#include "REL/LibraryMessages.h"
#include "REL/LibraryName.h"
#include "REL/Table.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace check {

namespace {

namespace messages = REL::database::messages;

} // namespace

// A failing ID alone gives a line and an entry in `failing_ids` but no stop, because which IDs
// matter depends on the configuration, which is not known here.
CheckedLibrary CheckLibrary(std::string_view path_utf8, const LibraryFile& file,
                            const REL::Version& game, std::int32_t platform,
                            std::uint64_t image_size, Report& report) {
    const auto line = [&](std::string_view what) {
        report.add({fmt::format("library: {}: {}", path_utf8, what),
                    Effect::none,
                    {},
                    {},
                    Subject::library});
    };
    // Both separators count: "Plugins\a.bin" gives "Plugins" and "a.bin". The path needs one of
    // them, since without it `folder` is the whole text and `name` is empty; the 1 skips the
    // separator and is left out then, to keep substr within the text.
    const std::string_view folder = path_utf8.substr(0, path_utf8.find_last_of("\\/"));
    const std::string_view name =
        path_utf8.substr(folder.size() + (folder.size() < path_utf8.size() ? 1 : 0));
    const std::string download =
        fmt::format("the address library for game version {} ({})", game.to_string("."),
                    REL::database::platform_name(platform));
    const Fix replace = Replace(Download::library, download, std::string(path_utf8), {});
    // `replace` is set even for a library that turns out well, as StopForIdsUsed takes its fix
    // from here.
    CheckedLibrary result{{}, std::nullopt, replace};
    // Only records the stop; each caller must still return.
    const auto stop = [&](std::string message, std::string why, Fix fix) {
        result.stop = Stop{std::move(message), std::move(why), std::move(fix), Subject::library};
    };
    switch (file.state) {
    case LibraryFile::State::missing:
        line("missing");
        stop(messages::missing_file(path_utf8), "no address library for this game version",
             Put(Download::library, download, std::string(name), std::string(folder)));
        return result;
    case LibraryFile::State::folder:
        // The plugin takes anything at the path for its file and fails to open it.
        line("a folder, not a file");
        // One fix of two steps in this order: the folder has to go before a file can take its
        // name.
        stop(std::string(messages::open_failed), "the address library cannot be opened",
             DeleteFolder(std::string(path_utf8))
                 .then(Put(Download::library, download, std::string(name), std::string(folder))
                           .steps.front()));
        return result;
    case LibraryFile::State::unopenable:
        line(fmt::format("cannot be opened ({})", file.reason));
        stop(std::string(messages::open_failed), "the address library cannot be opened", replace);
        return result;
    case LibraryFile::State::read:
        break;
    }
    // The plugin's own checks, in its order.
    REL::database::checked_file checked =
        REL::database::check_file(file.bytes, {game, platform, std::string(path_utf8)});
    if (checked.failure) {
        // A library for another version gets its own wording, with the version from its header.
        // For the other failures `error` must be set, as it is dereferenced below.
        if (checked.failure->check == REL::database::load_check::version) {
            line(fmt::format("made for {}", checked.file.header.version.to_string(".")));
            stop(std::move(checked.failure->message),
                 "the address library is made for another game version", replace);
        } else {
            line(fmt::format("damaged: {}", REL::database::to_string(*checked.failure->error)));
            stop(std::move(checked.failure->message), "the address library is damaged", replace);
        }
        return result;
    }
    std::vector<REL::database::entry_t>& entries = checked.file.entries;
    if (entries.empty()) {
        // A shared table of no bytes cannot be made.
        line("damaged: it holds no entries");
        stop(std::string(messages::mapping_failed), "the address library holds no entries",
             replace);
        return result;
    }
    REL::database::sort_table(entries, checked.file.sorted);
    // Headers too short to give the image's size leave the offsets unchecked.
    const auto image = image_size != 0 ? std::optional(image_size) : std::nullopt;
    std::vector<REL::database::load_failure> failing;
    // Goes on after a failure, so that each failing ID gets its line and the list keeps the order
    // of GameId::All.
    for (const std::uint64_t id : GameId::All) {
        if (auto resolved = REL::database::resolve(entries, id, image); !resolved) {
            line(resolved.failure->check == REL::database::load_check::id_present
                     ? fmt::format("lacks ID {}", id)
                     : resolved.failure->message);
            // Moved only after the line above has read the failure's check and message.
            failing.push_back(std::move(*resolved.failure));
        }
    }
    if (failing.empty()) {
        line(fmt::format("ok, {} entries", entries.size()));
    }
    result.failing_ids = std::move(failing);
    return result;
}

// The outer loop runs over the IDs used, so their order decides, not that of `failing_ids`: with 7
// and 3 used and 3 and 7 failing, the stop is for 7. An empty `failing_ids` gives no stop.
std::optional<Stop> StopForIdsUsed(const Config& config, const CheckedLibrary& library) {
    for (const std::uint64_t id : IdsUsed(config)) {
        const auto failing =
            std::find_if(library.failing_ids.begin(), library.failing_ids.end(),
                         [id](const REL::database::load_failure& f) { return f.id == id; });
        if (failing != library.failing_ids.end()) {
            return Stop{failing->message, "the address library lacks an entry the plugin uses",
                        library.replace, Subject::library};
        }
    }
    return std::nullopt;
}

} // namespace check
