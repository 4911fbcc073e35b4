#include "GameDocuments.h"

#include "GameFiles.h"
#include "GameLocation.h"
#include "Plugin/Version.h"
#include "SFSE/AsciiCase.h"
#include "System.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fstream>
#include <system_error>

namespace check {
namespace fs = std::filesystem;
namespace {

// The first of `candidates` that is a folder.
std::optional<fs::path> FirstFolder(std::span<const fs::path> candidates) {
    const auto found = std::find_if(candidates.begin(), candidates.end(), IsFolder);
    return found == candidates.end() ? std::nullopt : std::optional(*found);
}

// Why the plugin could not write `log`, or nothing when it could: asked of
// the file when it is there, else of the nearest folder that is, by making
// and removing a file in it. Nothing of the log itself changes.
std::optional<std::string> WhyNotWritable(const fs::path& log) {
    std::error_code error;
    if (fs::exists(log, error)) {
        std::ofstream out(log, std::ios::binary | std::ios::app);
        return out ? std::nullopt : std::optional<std::string>(ErrnoText(errno));
    }
    fs::path folder = log.parent_path();
    while (!fs::exists(folder, error) && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    if (!fs::is_directory(folder, error)) {
        return Shown(folder) + " is not a folder";
    }
    const fs::path probe = folder / "stillfront-check.probe";
    {
        std::ofstream out(probe, std::ios::binary);
        if (!out) {
            return ErrnoText(errno);
        }
    }
    fs::remove(probe, error);
    return std::nullopt;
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

// The script extender's own logs beside the plugin's (their names are the
// extender's, "sfse.txt" and the like): each line that names the DLL.
void ReportExtenderLog(const fs::path& sfse_folder, std::string_view dll, Report& report) {
    const std::string wanted = SFSE::ascii_folded(dll);
    for (const fs::path& folder : {sfse_folder, sfse_folder / "Logs"}) {
        for (const check::FolderEntry& entry : ListFolder(folder)) {
            const std::string name = SFSE::ascii_folded(entry.name);
            if (entry.is_folder || !name.starts_with("sfse") ||
                !(name.ends_with(".txt") || name.ends_with(".log"))) {
                continue;
            }
            const std::vector<std::string> lines = TextLines(folder / fs::u8path(entry.name));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (SFSE::ascii_folded(lines[i]).find(wanted) != std::string::npos) {
                    report.add(fmt::format("extender log: {}:{}: {}",
                                           Shown(folder / fs::u8path(entry.name)), i + 1,
                                           lines[i]));
                }
            }
        }
    }
}

} // namespace

Documents FindDocuments(const std::optional<fs::path>& given, const fs::path& game_folder) {
    const auto in = [](const fs::path& documents) {
        return Documents{documents / "My Games" / "Starfield", ""};
    };
    if (given) {
        if (!IsFolder(*given)) {
            return {std::nullopt, Shown(*given) + ": no such folder (given to --documents)"};
        }
        return in(*given);
    }
    const std::vector<fs::path> proton = check::ProtonDocuments(game_folder);
    if (const auto found = FirstFolder(proton)) {
        return in(*found);
    }
    // pfx/drive_c/users/steamuser/Documents: the prefix is four folders up.
    const std::optional<fs::path> proton_prefix =
        proton.empty()
            ? std::nullopt
            : std::optional(proton.front().parent_path().parent_path().parent_path().parent_path());
    if (proton_prefix && IsFolder(*proton_prefix)) {
        return {std::nullopt, "no Documents folder in the game's Proton prefix " +
                                  Shown(*proton_prefix) +
                                  " (the game has not been started through Steam yet)"};
    }
    if (const auto prefix = check::WinePrefix(game_folder)) {
        std::vector<std::string> users;
        for (const check::FolderEntry& entry : ListFolder(*prefix / "drive_c" / "users")) {
            users.push_back(entry.name);
        }
        if (const auto found = FirstFolder(check::WineDocuments(*prefix, users))) {
            return in(*found);
        }
        return {std::nullopt, "no Documents folder in the game's Wine prefix " + Shown(*prefix)};
    }
    if (auto own = sys::user_starfield_documents()) {
        return {std::move(own), ""};
    }
    if (proton_prefix) {
        return {std::nullopt, "the game's Proton prefix " + Shown(*proton_prefix) +
                                  " is not there (the game has not been started through "
                                  "Steam yet)"};
    }
    return {std::nullopt, "no Documents folder of this user (give --documents DIR)"};
}

void ReportLog(const Documents& documents, std::string_view dll,
               const std::optional<std::string>& note, Report& report) {
    if (!documents.starfield) {
        report.add({"log: none found: " + documents.none, Effect::none, {}, {}, Subject::log});
        return;
    }
    const fs::path folder = *documents.starfield / "SFSE" / "Logs";
    const fs::path log = folder / (std::string(Plugin::NAME) + ".log");
    if (IsFolder(log)) {
        report.add(
            {"log: " + Shown(log) + ": a folder, not a file; the plugin cannot write its log",
             Effect::none,
             {},
             "delete the folder " + Shown(log) + " (the plugin writes its log file there)",
             Subject::log});
    } else if (const auto why = WhyNotWritable(log)) {
        report.add({"log: " + Shown(log) + ": cannot be written (" + *why + ")",
                    Effect::none,
                    {},
                    "make " + Shown(folder) + " a folder you may write to",
                    Subject::log});
    }
    std::ifstream in(log, std::ios::binary);
    if (!in || IsFolder(log)) {
        report.add(
            "log: none yet in " + Shown(folder) +
            ": the plugin writes it when the game starts with it through the script extender");
    } else {
        report.add("log: " + Shown(log));
        if (const auto written = LastWritten(log)) {
            report.add("log written: " + *written);
        }
        if (note) {
            report.add("log note: " + *note + "; the lines below are from an earlier start");
        }
        for (const std::string& line : TextLines(log)) {
            report.add("  " + line);
        }
    }
    ReportExtenderLog(*documents.starfield / "SFSE", dll, report);
}

} // namespace check
