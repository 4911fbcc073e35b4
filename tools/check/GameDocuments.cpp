#include "GameDocuments.h"

#include "GameFiles.h"
#include "LastStart.h"
#include "SFSE/AsciiCase.h"
#include "System.h"
#include "WholeFile.h"

#include <algorithm>
#include <chrono>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <system_error>

namespace check {
namespace fs = std::filesystem;
namespace {

// Why the plugin could not write `log`, or nothing when it could: asked of
// the file when it is there, else of the nearest folder that is (the plugin
// makes the folders below it). The player's Documents are only looked at.
std::optional<std::string> WhyNotWritable(const fs::path& log) {
    std::error_code error;
    if (fs::exists(log, error)) {
        return sys::why_write_is_refused(log, false);
    }
    fs::path folder = log.parent_path();
    while (!fs::exists(folder, error) && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    if (!fs::is_directory(folder, error)) {
        return Shown(folder) + " is not a folder";
    }
    return sys::why_write_is_refused(folder, true);
}

// "2026-12-30 21:04:11", in local time as the log's own lines are.
std::optional<std::string> LastWritten(const fs::path& file) {
    std::error_code error;
    const auto written = fs::last_write_time(file, error);
    if (error) {
        return std::nullopt;
    }
    const auto system = std::chrono::file_clock::to_sys(written);
    return fmt::format(
        "{:%Y-%m-%d %H:%M:%S}",
        fmt::localtime(std::chrono::system_clock::to_time_t(
            std::chrono::time_point_cast<std::chrono::system_clock::duration>(system))));
}

// When each of `paths` that is there last changed.
std::vector<DecidingFile> WriteTimes(std::span<const fs::path> paths) {
    std::vector<DecidingFile> files;
    for (const fs::path& path : paths) {
        if (const auto changed = sys::last_changed(path)) {
            files.push_back({Shown(path), *changed});
        }
    }
    return files;
}

// The first deciding file changed since `log` was written, if any.
const DecidingFile* ChangedSinceWritten(const fs::path& log, std::span<const DecidingFile> files) {
    const auto written = sys::last_changed(log);
    return written ? ChangedSince(*written, files) : nullptr;
}

// The finding of the extender's line `text` at `where` that says the DLL did
// not load, with its fix where the line makes it clear.
Finding NotLoaded(const std::string& shown_line, std::string_view text, std::string_view where,
                  const ExtenderLine& read, const std::optional<REL::Version>& game) {
    const std::string version =
        game ? fmt::format("game version {}.{}.{}", game->major, game->minor, game->patch)
             : std::string("the game's version");
    return {shown_line, Effect::not_run,
            fmt::format("the script extender did not load it at its last start (\"{}\")", text),
            read.blames_a_version
                ? fmt::format("update the plugin and the script extender (SFSE) to their "
                              "releases for {}",
                              version)
                : fmt::format("send this line of the script extender's log to the plugin's "
                              "page: {}",
                              where),
            Subject::log};
}

// The script extender's own logs beside the plugin's (their names are the
// extender's, "sfse.txt" and the like): each line that names the DLL, and
// the first that says it did not load, when the log is of the last start.
void ReportExtenderLog(const fs::path& sfse_folder, std::string_view dll,
                       std::span<const DecidingFile> deciding,
                       const std::optional<REL::Version>& game, Report& report) {
    const std::string wanted = SFSE::ascii_folded(dll);
    bool refused = false;
    for (const fs::path& folder : {sfse_folder, sfse_folder / "Logs"}) {
        for (const check::FolderEntry& entry : ListFolder(folder)) {
            const std::string name = SFSE::ascii_folded(entry.name);
            if (entry.is_folder || !name.starts_with("sfse") ||
                !(name.ends_with(".txt") || name.ends_with(".log"))) {
                continue;
            }
            const fs::path path = folder / fs::u8path(entry.name);
            const std::vector<std::string> lines = TextLines(path);
            const DecidingFile* changed = nullptr;
            bool first = true;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (SFSE::ascii_folded(lines[i]).find(wanted) == std::string::npos) {
                    continue;
                }
                if (first) {
                    first = false;
                    changed = ChangedSinceWritten(path, deciding);
                    if (changed) {
                        report.add(fmt::format("extender log: {}: written before {} changed, so "
                                               "its lines are from an earlier start and decide "
                                               "nothing",
                                               Shown(path), changed->shown));
                    }
                }
                const std::string where = fmt::format("{}:{}", Shown(path), i + 1);
                const std::string line = fmt::format("extender log: {}: {}", where, lines[i]);
                const ExtenderLine read = ReadExtenderLine(lines[i], dll);
                if (!changed && !refused && read.says == ExtenderLine::Says::not_loaded) {
                    refused = true;
                    report.add(NotLoaded(line, lines[i], where, read, game));
                } else {
                    report.add(line);
                }
            }
        }
    }
}

} // namespace

void ReportLog(const Documents& documents, std::string_view dll,
               const std::optional<std::string>& note, const NextStart& next, Report& report) {
    if (!documents.starfield) {
        report.add({"log: none found: " + documents.none, Effect::none, {}, {}, Subject::log});
        return;
    }
    const fs::path log = PluginLog(*documents.starfield);
    const fs::path folder = log.parent_path();
    // Read once, and never waited for: a named pipe at its name is not opened as a file.
    const tools::whole_file read = tools::read_whole_file(log);
    if (read.failure == tools::read_failure::directory) {
        report.add(
            {"log: " + Shown(log) + ": a folder, not a file; the plugin cannot write its log",
             Effect::none,
             {},
             "delete the folder " + Shown(log) + " (the plugin writes its log file there)",
             Subject::log});
    } else if (read.failure == tools::read_failure::not_a_file) {
        report.add({"log: " + Shown(log) + ": " + read.error + ", so the plugin writes no log",
                    Effect::none,
                    {},
                    "delete " + Shown(log) + " (the plugin writes its log file there)",
                    Subject::log});
    } else if (const auto why = WhyNotWritable(log)) {
        report.add({"log: " + Shown(log) + ": cannot be written (" + *why + ")",
                    Effect::none,
                    {},
                    "make " + Shown(folder) + " a folder you may write to",
                    Subject::log});
    }
    if (!read) {
        report.add(
            "log: none yet in " + Shown(folder) +
            ": the plugin writes it when the game starts with it through the script extender");
    } else {
        report.add("log: " + Shown(log));
        if (const auto written = LastWritten(log)) {
            report.add("log written: " + *written);
        }
        const std::vector<DecidingFile> deciding = WriteTimes(next.files);
        const DecidingFile* changed = note ? nullptr : ChangedSinceWritten(log, deciding);
        if (note || changed) {
            report.add(
                "log note: " + (note ? *note : "written before " + changed->shown + " changed") +
                "; the lines below are from an earlier start");
        }
        for (const std::string& line : TextLines(std::string_view(
                 reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()))) {
            report.add("  " + line);
        }
    }
    ReportExtenderLog(*documents.starfield / "SFSE", dll, WriteTimes(next.files), next.game,
                      report);
}

} // namespace check
