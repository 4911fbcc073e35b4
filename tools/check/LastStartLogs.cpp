#include "LastStartLogs.h"

#include "GameFiles.h"
#include "LastStart.h"
#include "Plugin/Version.h"
#include "PluginCheck.h"
#include "PluginDll.h"
#include "System.h"
#include "WholeFile.h"

#include <algorithm>
#include <fmt/format.h>
#include <system_error>
#include <tuple>
#include <utility>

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

// Each of the files that decide the next start that is there: when its
// data was last written, and the versions of the plugin's DLL and the game
// now, where they can be read.
std::vector<DecidingFile> WriteTimes(const NextStart& next) {
    std::vector<DecidingFile> files;
    for (const fs::path& path : next.files) {
        const auto written = sys::last_written(path);
        if (!written) {
            continue;
        }
        DecidingFile file{Shown(path), *written};
        if (path == next.dll) {
            file.judged = Judged::plugin_dll;
            if (const tools::whole_file read = tools::read_whole_file(path)) {
                file.version = ExaminePluginDll(read.bytes, Plugin::NAME).version;
            }
        } else if (path == next.executable) {
            file.judged = Judged::game;
            file.version = next.game;
        }
        files.push_back(std::move(file));
    }
    return files;
}

// The first deciding file changed since `log` was written, by what it names.
const DecidingFile* ChangedSinceWritten(const fs::path& log, const NamedVersions& named,
                                        std::span<const DecidingFile> files) {
    const auto written = sys::last_written(log);
    return written ? ChangedSince(*written, named, files) : nullptr;
}

// What a refusal means and its fix, where the tool knows them.
struct RefusalAdvice {
    std::string_view meaning; // empty where it is not known
    Fix fix;
};

RefusalAdvice Advise(const PluginEntry& refused, std::string_view where, const NextStart& next) {
    const Fix download = DownloadPluginAgain(Shown(next.dll));
    switch (refused.refusal) {
    case Refusal::game_version:
        return {"it is made for another game version or script extender",
                Say(fmt::format("update the plugin and the script extender (SFSE) to their "
                                "releases for {}",
                                next.game ? fmt::format("game version {}.{}.{}", next.game->major,
                                                        next.game->minor, next.game->patch)
                                          : std::string("the game's version")))};
    case Refusal::dll_missing:
        return {"a DLL it needs is missing (Windows' error 126)", download};
    case Refusal::damaged_dll:
        return {"the DLL is damaged or not a 64-bit DLL (Windows' error 193)", download};
    case Refusal::no_version_data:
        return {"the script extender found no version record in the DLL", download};
    case Refusal::unknown:
        break;
    }
    return {{},
            Say(fmt::format("send this line of the script extender's log to the plugin's page: {}",
                            where))};
}

// The finding of the log's line `text` at `where`, which decides what the
// last start says: a refusal means the plugin will not run; a line not
// understood leaves it unknown.
Finding Deciding(const std::string& shown_line, std::string_view text, std::string_view where,
                 const PluginEntry& entry, std::string_view dll, const NextStart& next) {
    if (entry.says == PluginEntry::Says::unknown_shape) {
        return {shown_line, Effect::unknown,
                fmt::format("whether the script extender loads the plugin is unknown (its log's "
                            "line {} about it is in a form this tool does not know)",
                            where),
                Say(fmt::format("start the game once through sfse_loader.exe, then run the check "
                                "again; if the script extender's log says the same of {} again, "
                                "send that line to the plugin's page",
                                dll)),
                Subject::log};
    }
    const RefusalAdvice advice = Advise(entry, where, next);
    return {shown_line, Effect::not_run,
            fmt::format("the script extender did not load it at its last start (\"{}\"){}{}", text,
                        advice.meaning.empty() ? "" : ": ", advice.meaning),
            advice.fix, Subject::log};
}

// The lines of `bytes`, without their line ends.
std::vector<std::string> Lines(std::span<const std::byte> bytes) {
    std::vector<std::string> lines;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        at = end + 1;
    }
    return lines;
}

// One of the extender's logs, read for the plugin.
struct ExtenderLogFile {
    fs::path path;
    std::vector<std::string> lines{};
    ExtenderLog read{};
    const DecidingFile* changed{nullptr}; // why it is from an earlier start
    std::optional<std::string> unreadable{};
};

// The script extender's own logs beside the plugin's (their names are the
// extender's, "sfse.txt" and the like): its versions, each line of the
// plugin's entries, and the one that decides when the log is of the last
// start: the first refusal (LastStart's DecidingEntry in each log), else the
// first line not understood. A log the tool may not read leaves the last
// start unknown.
void ExamineExtenderLog(const fs::path& starfield, std::string_view dll,
                        std::span<const DecidingFile> deciding, const NextStart& next,
                        Report& report) {
    std::vector<ExtenderLogFile> logs;
    for (const fs::path& path : ExtenderLogs(starfield)) {
        ExtenderLogFile log{path};
        const tools::whole_file file = tools::read_whole_file(log.path);
        if (file) {
            log.lines = Lines(file.bytes);
            log.read = ReadExtenderLog(log.lines, dll, Plugin::NAME);
        } else {
            log.unreadable = file.error;
        }
        if (log.unreadable || !log.read.plugin_lines.empty()) {
            log.changed = ChangedSinceWritten(log.path, NamedIn(log.read), deciding);
        }
        logs.push_back(std::move(log));
    }
    // The finding that decides, of the logs of the last start.
    const auto decides =
        [&logs](PluginEntry::Says says) -> std::pair<const ExtenderLogFile*, const PluginEntry*> {
        for (const ExtenderLogFile& log : logs) {
            const PluginEntry* entry = log.changed ? nullptr : DecidingEntry(log.read);
            if (entry && entry->says == says) {
                return {&log, entry};
            }
        }
        return {nullptr, nullptr};
    };
    auto [deciding_log, deciding_entry] = decides(PluginEntry::Says::refused);
    const bool refused = deciding_entry != nullptr;
    if (!refused) {
        std::tie(deciding_log, deciding_entry) = decides(PluginEntry::Says::unknown_shape);
    }
    for (const ExtenderLogFile& log : logs) {
        if (log.changed) {
            report.add(fmt::format("extender log: {}: written before {} changed, so its lines are "
                                   "from an earlier start and decide nothing",
                                   Shown(log.path), log.changed->shown));
        }
        if (log.unreadable) {
            const std::string line = fmt::format("extender log: {}: cannot be read ({})",
                                                 Shown(log.path), *log.unreadable);
            if (log.changed || refused) {
                report.add(line);
            } else {
                report.add({line, Effect::unknown,
                            fmt::format("what the script extender's log {} says of the plugin's "
                                        "last start is unknown (this account may not read it)",
                                        Shown(log.path)),
                            Say(sys::permission_fix(Shown(log.path))), Subject::log});
            }
            continue;
        }
        if (log.read.start) {
            report.add(fmt::format("extender log: {}: script extender {}, run for game version {}",
                                   Shown(log.path), log.read.start->extender,
                                   log.read.start->game.to_string(".")));
        }
        for (const std::size_t i : log.read.plugin_lines) {
            const std::string where = fmt::format("{}:{}", Shown(log.path), i + 1);
            const std::string line = fmt::format("extender log: {}: {}", where, log.lines[i]);
            if (&log == deciding_log && deciding_entry && i == deciding_entry->line) {
                report.add(Deciding(line, log.lines[i], where, *deciding_entry, dll, next));
            } else {
                report.add(line);
            }
        }
    }
}

} // namespace

void ExamineLastStartLogs(const Documents& documents, std::string_view dll,
                          const std::optional<std::string>& note, const NextStart& next,
                          Report& report) {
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
             DeleteFolder(Shown(log), "the plugin writes its log file there"),
             Subject::log});
    } else if (read.failure == tools::read_failure::not_a_file) {
        report.add({"log: " + Shown(log) + ": " + read.error + ", so the plugin writes no log",
                    Effect::none,
                    {},
                    Delete(Shown(log), "the plugin writes its log file there"),
                    Subject::log});
    } else if (const auto why = WhyNotWritable(log)) {
        report.add({"log: " + Shown(log) + ": cannot be written (" + *why + ")",
                    Effect::none,
                    {},
                    Say("make " + Shown(folder) + " a folder you may write to"),
                    Subject::log});
    }
    const std::vector<DecidingFile> deciding = WriteTimes(next);
    if (!read) {
        report.add(
            "log: none yet in " + Shown(folder) +
            ": the plugin writes it when the game starts with it through the script extender");
    } else {
        report.add("log: " + Shown(log));
        if (const auto written = LogWritten(log)) {
            report.add("log written: " + WrittenText(*written));
        }
        const NamedVersions named = ReadPluginLog(Lines(read.bytes), Plugin::NAME);
        const DecidingFile* changed = note ? nullptr : ChangedSinceWritten(log, named, deciding);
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
    ExamineExtenderLog(*documents.starfield, dll, deciding, next, report);
}

} // namespace check
