// The plugin's files and the downloads in a game folder made from any bytes:
// each line is a file (a folder when it ends in '/') in the place its first
// character picks (0 the game's folder, 1 Data, 2 Data/SFSE, 3 the plugins
// folder, 4 SFSE/Plugins, 5 the Documents' Starfield folder, 6 its My Games),
// the rest of the line its name. What the DLL's lines and the configuration
// files' name is there, in the folders they say; and every fix that renames,
// deletes or moves a file, done literally, ends its finding: the DLL's lines
// after their fixes ask for no more renames or deletions, and a
// configuration file moved or renamed as asked is then where the plugin reads
// it.

#include "FolderChecksSystem.h"
#include "FolderFindings.h"
#include "FuzzCheck.h"
#include "GameFiles.h"
#include "GameView.h"
#include "ScratchFolder.h"
#include "System.h"
#include "config/Config.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view dll = "sfse-stillfront.dll";
constexpr std::string_view library = "versionlib-1-11-36-0.bin";

const fs::path& scratch() {
    return fuzz::scratch_folder("place");
}

bool plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\:*?\"<>|\0", 10)) == std::string_view::npos;
}

// What the report says to do to one path, as the player would do it.
struct Done {
    bool done{false};
    std::string undone_line; // the finding's line, which must not come back
};

Done DoFix(const check::Finding& finding, const fs::path& plugins) {
    if (finding.fix.empty()) {
        return {};
    }
    // A deletion's "then put NAME from the plugin's archive" is the player's
    // to do with the archive: the first step is this one's.
    const check::FixStep& step = finding.fix.steps.front();
    const bool alone = finding.fix.steps.size() == 1;
    const fs::path path = fs::u8path(step.path);
    std::error_code error;
    switch (step.action) {
    case check::FixAction::rename: {
        const fs::path into = path.parent_path() / fs::u8path(step.name);
        FUZZ_CHECK(check::Present(path));
        if (check::Present(into)) {
            return {}; // another finding says what to do there first
        }
        fs::rename(path, into, error);
        return {!error, finding.line};
    }
    case check::FixAction::remove:
        FUZZ_CHECK(check::Present(path));
        fs::remove_all(path, error);
        return {!error, finding.line};
    case check::FixAction::move:
        if (!alone || fs::u8path(step.to) != plugins) {
            return {};
        }
        FUZZ_CHECK(check::Present(path));
        fs::rename(path, plugins / path.filename(), error);
        return {!error, finding.line};
    default:
        return {};
    }
}

check::Report PluginPlace(const fs::path& game, const fs::path& documents) {
    const check::GameView view(game);
    const check::Places places{view, game, view.find(check::PluginsFolder()).path, std::string(dll),
                               std::string(library)};
    check::Report report;
    const check::NotLoaded not_loaded = check::ExaminePluginPlace(places, documents, report);
    // The script extender leaves the plugin unloaded exactly when a DLL's line says it will not
    // run.
    FUZZ_CHECK(not_loaded.has_value() ==
               std::any_of(report.findings.begin(), report.findings.end(),
                           [](const check::Finding& finding) {
                               return finding.subject == check::Subject::dll &&
                                      finding.effect == check::Effect::not_run;
                           }));
    return report;
}

check::ConfigFile ConfigAt(std::string_view relative, const fs::path& game,
                           const fs::path& documents) {
    const check::GameView view(game);
    const check::Places places{view, game, view.find(check::PluginsFolder()).path, std::string(dll),
                               std::string(library)};
    return check::ConfigFileAt(relative, places, documents);
}

bool has_line(const check::Report& report, const std::string& line) {
    for (const check::Finding& finding : report.findings) {
        if (finding.line == line) {
            return true;
        }
    }
    return false;
}

} // namespace

// The system's answers: the files' own times, and every file writable.
namespace check::sys {

std::optional<fs::file_time_type> last_changed(const fs::path& path) {
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(path, error);
    return error ? std::nullopt : std::optional(written);
}

} // namespace check::sys

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = scratch();
    std::error_code error;
    fs::remove_all(root, error);
    const fs::path game = root / "Starfield";
    const fs::path plugins = game / check::PluginsFolder();
    const fs::path documents = root / "My Games" / "Starfield";
    const std::array<fs::path, 7> places{game,
                                         game / "Data",
                                         game / "Data" / "SFSE",
                                         plugins,
                                         game / "SFSE" / "Plugins",
                                         documents,
                                         documents.parent_path()};
    for (const fs::path& place : places) {
        fs::create_directories(place, error);
    }

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.size() < 2 || line[0] < '0' || line[0] > '6') {
            continue;
        }
        const bool is_folder = line.ends_with('/');
        const std::string_view name = line.substr(1, line.size() - 1 - (is_folder ? 1 : 0));
        if (!plain_name(name)) {
            continue;
        }
        const fs::path path = places[static_cast<std::size_t>(line[0] - '0')] / fs::u8path(name);
        if (is_folder) {
            fs::create_directories(path, error);
        } else {
            std::ofstream{path};
        }
    }

    // The DLL's lines, their fixes done until none is left that renames or deletes.
    check::Report report = PluginPlace(game, documents);
    for (int round = 0; round < 8; ++round) {
        std::vector<std::string> undone;
        for (const check::Finding& finding : report.findings) {
            if (const Done done = DoFix(finding, plugins); done.done) {
                undone.push_back(done.undone_line);
            }
        }
        if (undone.empty()) {
            break;
        }
        report = PluginPlace(game, documents);
        for (const std::string& line : undone) {
            FUZZ_CHECK(!has_line(report, line));
        }
    }

    for (const std::string_view relative : {Config::default_path, Config::custom_path}) {
        const std::string name = check::Utf8(fs::path(relative).filename());
        const check::ConfigFile file = ConfigAt(relative, game, documents);
        for (const check::Finding& finding : file.beside) {
            if (finding.line.ends_with(": the plugin never reads it there")) {
                const std::string_view shown = std::string_view(finding.line).substr(8);
                const fs::path there =
                    fs::u8path(shown.substr(0, shown.find(": the plugin never reads it there")));
                FUZZ_CHECK(check::Present(there));
                FUZZ_CHECK(check::Utf8(there.filename()).size() == name.size());
            }
        }
        // Every fix of the names beside it, done in their order, leaves none.
        bool all_done = !file.beside.empty();
        for (const check::Finding& finding : file.beside) {
            if (!finding.fix.empty() && !DoFix(finding, plugins).done) {
                all_done = false;
                break;
            }
        }
        if (all_done) {
            const check::ConfigFile moved = ConfigAt(relative, game, documents);
            FUZZ_CHECK(moved.beside.empty());
        }
    }
    return 0;
}
