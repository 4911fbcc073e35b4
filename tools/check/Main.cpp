// stillfront-check: what the plugin will do at the game's next start, from
// the files in the game's folder alone. Run in the game's folder or given it.

#include "GameFiles.h"
#include "Plugin/Version.h"
#include "REL/LibraryName.h"
#include "REL/SectionScan.h"
#include "Report.h"
#include "System.h"
#include "Verdict.h"
#include "WholeFile.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <chrono>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLoads = 0;
constexpr int kStops = 1;
constexpr int kBadArguments = 2;
constexpr int kDoesNotRun = 3;

constexpr const char* kUsage =
    "usage: stillfront-check [--documents DIR] [GAME_FOLDER]\n"
    "\n"
    "Says what the stillfront plugin will do at the game's next start, from the\n"
    "files alone: the game's version and platform, the address library, the two\n"
    "configuration files and what they decide, the message box that would end\n"
    "the game, and the plugin's log of the last run; whether the script extender\n"
    "is there to load the plugin, and where the plugin's DLL lies. One fact a line.\n"
    "\n"
    "  GAME_FOLDER      the folder of Starfield.exe (default: the current folder)\n"
    "  --documents DIR  the Documents folder that holds My Games\\Starfield\\SFSE\\Logs\n"
    "                   (default on Windows: the user's; elsewhere there is none,\n"
    "                   so give the one of the game's Wine or Proton prefix)\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when the plugin would run and the game start, 1 when the\n"
    "game would stop at start, 2 for bad arguments, 3 when the plugin would not\n"
    "run at all (no game here, no script extender for it, no plugin DLL where\n"
    "the script extender looks, or an address library it cannot use while\n"
    "MainMenu.StopGameIfUnsupported = false lets the game start without it:\n"
    "\"would start without changes:\" and the message it would stop with),\n"
    "4 when the check itself failed (a fault of this tool, not of the game).\n";

struct Arguments {
    fs::path folder{"."};
    std::optional<fs::path> documents;
};

using check::Utf8;

std::string Reason(int error) { return std::generic_category().message(error); }

check::LibraryFile ReadLibrary(const fs::path& path) {
    check::LibraryFile file;
    std::error_code error;
    // Anything at the path counts as there, as the plugin's test does.
    if (!fs::exists(path, error) && !error) {
        return file;
    }
    if (fs::is_directory(path, error)) {
        file.state = check::LibraryFile::State::unopenable;
        file.reason = "a folder";
        return file;
    }
    tools::whole_file read = tools::read_whole_file(path);
    if (read) {
        file.state = check::LibraryFile::State::read;
        file.bytes = std::move(read.bytes);
    } else {
        file.state = check::LibraryFile::State::unopenable;
        file.reason = std::move(read.error);
    }
    return file;
}

// "Documents/My Games/Starfield": the one given, else the user's.
std::optional<fs::path> StarfieldDocuments(const Arguments& arguments) {
    if (arguments.documents) {
        return *arguments.documents / "My Games" / "Starfield";
    }
    return check::sys::user_starfield_documents();
}

// Why the plugin could not write `log`, or nothing when it could: asked of
// the file when it is there, else of the nearest folder that is, by making
// and removing a file in it. Nothing of the log itself changes.
std::optional<std::string> WhyNotWritable(const fs::path& log) {
    std::error_code error;
    if (fs::exists(log, error)) {
        std::ofstream out(log, std::ios::binary | std::ios::app);
        return out ? std::nullopt : std::optional<std::string>(Reason(errno));
    }
    fs::path folder = log.parent_path();
    while (!fs::exists(folder, error) && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    if (!fs::is_directory(folder, error)) {
        return Utf8(folder) + " is not a folder";
    }
    const fs::path probe = folder / "stillfront-check.probe";
    {
        std::ofstream out(probe, std::ios::binary);
        if (!out) {
            return Reason(errno);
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
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(std::chrono::system_clock::to_time_t(
                                                   std::chrono::time_point_cast<std::chrono::system_clock::duration>(system))));
}

// The log of the last start, and when it was written. `no_log_this_start`:
// the predicted start stops before the plugin opens its log.
void ReportLog(const Arguments& arguments, bool no_log_this_start, std::string& out) {
    std::error_code error;
    if (arguments.documents && !fs::is_directory(*arguments.documents, error)) {
        out += "log: " + Utf8(*arguments.documents) + ": no such folder (given to --documents)\n";
        return;
    }
    const auto documents = StarfieldDocuments(arguments);
    if (!documents) {
        out += "log: no documents folder (give --documents DIR)\n";
        return;
    }
    const fs::path log = *documents / "SFSE" / "Logs" / (std::string(Plugin::NAME) + ".log");
    if (const auto why = WhyNotWritable(log)) {
        out += "log: " + Utf8(log) + ": cannot be written (" + *why + ")\n";
    }
    std::ifstream in(log, std::ios::binary);
    if (!in) {
        return;
    }
    out += "log: " + Utf8(log) + "\n";
    if (const auto written = LastWritten(log)) {
        out += "log written: " + *written + "\n";
    }
    if (no_log_this_start) {
        out += "log note: such a start stops before the plugin opens its log and writes none; "
               "the lines below are from an earlier start\n";
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out += "  " + line + "\n";
    }
}

// The plugins folder below the game's folder, as a relative path.
fs::path PluginsFolder() {
    fs::path folder;
    for (const std::string_view segment : REL::database::plugins_folder) {
        folder /= fs::path(segment);
    }
    return folder;
}

// Whether anything is at `path` (a broken link or an unreadable entry counts).
bool Present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Where the plugin's DLL lies, and the places a player or a mod manager
// might have put it that the script extender never looks in.
void ReportPluginPlace(const fs::path& game_folder, const std::optional<fs::path>& documents,
                       check::Report& report) {
    const std::string dll = std::string(Plugin::PRODUCT_NAME) + ".dll";
    const fs::path plugins = PluginsFolder();
    std::vector<fs::path> wrong{game_folder, game_folder / "Data", game_folder / "Data" / "SFSE",
                                game_folder / "Data" / plugins, game_folder / "SFSE" / "Plugins"};
    if (documents) {
        wrong.insert(wrong.end(), {*documents / "Data", *documents / plugins});
    }
    std::vector<std::string> found;
    for (const fs::path& folder : wrong) {
        if (Present(folder / dll)) {
            found.push_back(Utf8((folder / dll).make_preferred()));
        }
    }
    const fs::path folder = check::FindIgnoringCase(game_folder, plugins);
    const fs::path expected = (folder / dll).make_preferred();
    check::CheckPluginPlace(Utf8(expected), Present(expected), found, report);
    if (!Present(expected)) {
        check::NoteNearNames("plugin", check::NearNames(folder, dll), report);
    }
}

void ReportExtender(const fs::path& game_folder, const REL::Version& version, check::Report& report) {
    std::vector<std::string> runtimes;
    std::error_code error;
    for (fs::directory_iterator entry(game_folder, error), end; !error && entry != end; entry.increment(error)) {
        std::string name = Utf8(entry->path().filename());
        if (check::IsExtenderRuntime(name)) {
            runtimes.push_back(std::move(name));
        }
    }
    std::sort(runtimes.begin(), runtimes.end());
    check::CheckExtender(version, Present(check::FindIgnoringCase(game_folder, "sfse_loader.exe")), runtimes,
                         report);
}

// The whole check, in the game's folder (the current directory).
struct Prediction {
    check::Report report;
    bool stops_before_log{false};
};

// The bytes the game's image takes in memory, from its headers (0 when they
// cannot be read: the offsets are then not checked).
std::uint64_t ImageSize(const REL::file_reader& reader) {
    std::vector<std::byte> headers(static_cast<std::size_t>(std::min<std::uint64_t>(reader.size, 4096)));
    if (!reader.read(0, headers)) {
        return 0;
    }
    return REL::image_size(headers);
}

Prediction CheckFolder(const Arguments& arguments) {
    Prediction prediction;
    check::Report& report = prediction.report;
    const fs::path game_folder = fs::current_path();
    // The plugin reads its configuration first: switched off, it looks at
    // neither the game nor the library, so nothing there can stop it. The
    // configuration's own spelling of the folder is looked for first, as Wine
    // does; on Windows it is the same folder.
    const fs::path config_folder =
        check::FindIgnoringCase(game_folder, fs::path(Config::default_path).parent_path());
    Config& config = Config::GetSingleton();
    config.Load(config_folder);
    const bool plugin_on = ReadFlag(config, Keys::Enable);
    // A stop for the game or the library comes before the plugin opens its
    // log, unless the plugin, off or stepping aside, opens it all the same.
    const auto predicted = [&](bool stops_for_game_or_library) {
        prediction.stops_before_log = stops_for_game_or_library && plugin_on && !report.steps_aside;
        return prediction;
    };
    const auto check_config = [&](std::span<const REL::database::load_failure> failing_ids) {
        if (!plugin_on) {
            report.stop.reset(); // off: nothing of the game's or the library's stops it
        }
        const auto beside = [&](std::string_view path) {
            return check::NearNames(config_folder, Utf8(fs::path(path).filename()));
        };
        check::CheckConfig(config, failing_ids, {beside(Config::default_path), beside(Config::custom_path)},
                           report);
    };

    const fs::path executable = check::FindIgnoringCase(game_folder, "Starfield.exe");
    std::error_code error;
    const std::int32_t platform = fs::exists(check::FindIgnoringCase(game_folder, "steam_api64.dll"), error)
                                      ? REL::database::steam_platform
                                      : REL::database::microsoft_store_platform;
    if (!fs::is_regular_file(executable, error)) {
        report.add_not_run("game: not found (no Starfield.exe in " + Utf8(game_folder) + ")");
        ReportPluginPlace(game_folder, StarfieldDocuments(arguments), report);
        return prediction;
    }
    // Only the headers and the version resource are read, not the whole image.
    std::ifstream game(executable, std::ios::binary);
    const std::uintmax_t size = fs::file_size(executable, error);
    if (!game || error) {
        report.add("game: not found (Starfield.exe cannot be read: " + (error ? error.message() : Reason(errno)) +
                   ")");
        return prediction;
    }
    const REL::file_reader reader{size, [&game](std::uint64_t offset, std::span<std::byte> into) {
                                      game.clear();
                                      game.seekg(static_cast<std::streamoff>(offset));
                                      game.read(reinterpret_cast<char*>(into.data()),
                                                static_cast<std::streamsize>(into.size()));
                                      return game.gcount() == static_cast<std::streamsize>(into.size());
                                  }};
    const auto version = check::CheckGame(reader, platform, report);
    if (!version) {
        if (!plugin_on) {
            check_config({});
        }
        return predicted(true);
    }
    ReportExtender(game_folder, *version, report);
    for (const std::string& twins : check::CaseTwins(game_folder, PluginsFolder())) {
        report.add("folders: " + twins);
    }
    ReportPluginPlace(game_folder, StarfieldDocuments(arguments), report);
    const fs::path folder = check::FindIgnoringCase(game_folder, PluginsFolder());
    const std::string name = REL::database::library_file_name(*version, platform);
    const fs::path library = folder / name;
    const check::LibraryFile file = ReadLibrary(library);
    const auto failing_ids =
        check::CheckLibrary(Utf8(library), file, *version, platform, ImageSize(reader), report);
    if (file.state == check::LibraryFile::State::missing) {
        const std::int32_t other = platform == REL::database::steam_platform
                                       ? REL::database::microsoft_store_platform
                                       : REL::database::steam_platform;
        check::NoteNearNames("library",
                             check::NearNames(folder, name, {REL::database::library_file_name(*version, other)}),
                             report);
    }
    // The host reads the game's module and the library before the plugin opens its log.
    const bool stops_for_library = report.stop.has_value();
    if (stops_for_library && plugin_on && ReadFlag(config, Keys::StopGameIfUnsupported)) {
        return predicted(true); // the plugin stops before it reads a key but these two
    }
    check_config(failing_ids);
    return predicted(stops_for_library);
}

} // namespace

int check::Run(const std::vector<std::string>& args) {
    Arguments arguments;
    bool folder_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            sys::write_out(kUsage);
            return kLoads;
        }
        if (arg == "--documents") {
            if (i + 1 == args.size()) {
                sys::write_err("stillfront-check: --documents needs a folder\n");
                return kBadArguments;
            }
            arguments.documents = fs::u8path(args[++i]);
        } else if (arg.starts_with("-") && arg != "-") {
            sys::write_err("stillfront-check: unknown option '" + arg + "' (see --help)\n");
            return kBadArguments;
        } else if (folder_given) {
            sys::write_err("stillfront-check: one game folder only (see --help)\n");
            return kBadArguments;
        } else {
            arguments.folder = fs::u8path(arg);
            folder_given = true;
        }
    }
    std::error_code error;
    if (!fs::is_directory(arguments.folder, error)) {
        sys::write_err("stillfront-check: " + Utf8(arguments.folder) + " is not a folder\n");
        return kBadArguments;
    }
    if (arguments.documents) {
        arguments.documents = fs::absolute(*arguments.documents, error).lexically_normal();
    }
    // The plugin reads its files relative to the current directory: the game's folder.
    fs::current_path(arguments.folder, error);
    if (error) {
        sys::write_err("stillfront-check: cannot enter " + Utf8(arguments.folder) + ": " + error.message() + "\n");
        return kBadArguments;
    }
    // What Config::Load and the log folder's query log is said by the report.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("stillfront-check"));

    return RunGuarded(
        [&] {
            const Prediction prediction = CheckFolder(arguments);
            const check::Report& report = prediction.report;
            std::string out;
            for (const std::string& line : report.lines) {
                out += line + "\n";
            }
            if (report.stop) {
                out += (report.steps_aside ? "would start without changes: " : "would stop: ") +
                       check::OneLine(*report.stop) + "\n";
            }
            ReportLog(arguments, prediction.stops_before_log, out);
            sys::write_out(out);
            if (!report.runs || report.steps_aside) {
                return kDoesNotRun;
            }
            return report.stop ? kStops : kLoads;
        },
        sys::write_out, Plugin::VERSION_TEXT);
}
