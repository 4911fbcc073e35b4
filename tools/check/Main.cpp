// stillfront-check: what the plugin will do at the game's next start, from
// the files in the game's folder alone. Run in the game's folder or given it.

#include "Plugin/Version.h"
#include "REL/LibraryName.h"
#include "REL/SectionScan.h"
#include "Report.h"
#include "WholeFile.h"

#ifdef _WIN32
#include "SFSE/Logger.h"
#endif

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLoads = 0;
constexpr int kStops = 1;
constexpr int kBadArguments = 2;

constexpr const char* kUsage =
    "usage: stillfront-check [--documents DIR] [GAME_FOLDER]\n"
    "\n"
    "Says what the stillfront plugin will do at the game's next start, from the\n"
    "files alone: the game's version and platform, the address library, the two\n"
    "configuration files and what they decide, the message box that would end\n"
    "the game, and the plugin's log of the last run. One fact a line.\n"
    "\n"
    "  GAME_FOLDER      the folder of Starfield.exe (default: the current folder)\n"
    "  --documents DIR  the Documents folder that holds My Games\\Starfield\\SFSE\\Logs\n"
    "                   (default on Windows: the user's; elsewhere there is none,\n"
    "                   so give the one of the game's Wine or Proton prefix)\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when the plugin would load, 1 when the game would stop at\n"
    "start, 2 for bad arguments.\n";

struct Arguments {
    fs::path folder{"."};
    std::optional<fs::path> documents;
};

std::string Utf8(const fs::path& path) {
    const auto text = path.u8string();
    return {text.begin(), text.end()};
}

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

std::optional<fs::path> DocumentsLogFolder(const Arguments& arguments) {
    if (arguments.documents) {
        return *arguments.documents / "My Games" / "Starfield" / "SFSE" / "Logs";
    }
#ifdef _WIN32
    return SFSE::log::log_directory();
#else
    return std::nullopt;
#endif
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

void ReportLog(const Arguments& arguments) {
    const auto folder = DocumentsLogFolder(arguments);
    if (!folder) {
        std::cout << "log: no documents folder (give --documents DIR)\n";
        return;
    }
    const fs::path log = *folder / (std::string(Plugin::NAME) + ".log");
    if (const auto why = WhyNotWritable(log)) {
        std::cout << "log: " << Utf8(log) << ": cannot be written (" << *why << ")\n";
    }
    std::ifstream in(log, std::ios::binary);
    if (!in) {
        return;
    }
    std::cout << "log: " << Utf8(log) << "\n";
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::cout << "  " << line << "\n";
    }
}

// The whole check, in the game's folder (the current directory).
check::Report CheckFolder() {
    check::Report report;
    // The plugin reads its configuration first: switched off, it looks at
    // neither the game nor the library, so nothing there can stop it.
    Config& config = Config::GetSingleton();
    config.Load();
    const bool plugin_on = ReadFlag(config, Keys::Enable);
    const fs::path game_folder = fs::current_path();
    const fs::path executable = game_folder / "Starfield.exe";
    std::error_code error;
    const std::int32_t platform = fs::exists(game_folder / "steam_api64.dll", error)
                                      ? REL::database::steam_platform
                                      : REL::database::microsoft_store_platform;
    if (!fs::is_regular_file(executable, error)) {
        report.add("game: not found (no Starfield.exe in " + Utf8(game_folder) + ")");
        return report;
    }
    const tools::whole_file game = tools::read_whole_file(executable);
    if (!game) {
        report.add("game: not found (Starfield.exe cannot be read: " + game.error + ")");
        return report;
    }
    const auto version = check::CheckGame(game.bytes, platform, report);
    if (!version && plugin_on) {
        return report;
    }
#ifdef _WIN32
    const fs::path folder = "Data\\SFSE\\Plugins";
#else
    const fs::path folder = "Data/SFSE/Plugins";
#endif
    std::vector<REL::database::load_failure> lacking;
    if (version) {
        const fs::path library = game_folder / folder / REL::database::library_file_name(*version, platform);
        lacking = check::CheckLibrary(Utf8(library), ReadLibrary(library), *version, platform,
                                      REL::image_size(game.bytes), report);
    }
    if (report.stop && plugin_on) {
        return report; // the plugin stops before it reads a key but the master switch
    }
    report.stop.reset(); // off: nothing of the game's or the library's stops it
    check::CheckConfig(config, lacking, report);
    return report;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    bool folder_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return kLoads;
        }
        if (arg == "--documents") {
            if (i + 1 == argc) {
                std::cerr << "stillfront-check: --documents needs a folder\n";
                return kBadArguments;
            }
            arguments.documents = fs::u8path(argv[++i]);
        } else if (arg.starts_with("-") && arg != "-") {
            std::cerr << "stillfront-check: unknown option '" << arg << "' (see --help)\n";
            return kBadArguments;
        } else if (folder_given) {
            std::cerr << "stillfront-check: one game folder only (see --help)\n";
            return kBadArguments;
        } else {
            arguments.folder = fs::u8path(arg);
            folder_given = true;
        }
    }
    std::error_code error;
    if (!fs::is_directory(arguments.folder, error)) {
        std::cerr << "stillfront-check: " << Utf8(arguments.folder) << " is not a folder\n";
        return kBadArguments;
    }
    if (arguments.documents) {
        arguments.documents = fs::absolute(*arguments.documents, error).lexically_normal();
    }
    // The plugin reads its files relative to the current directory: the game's folder.
    fs::current_path(arguments.folder, error);
    if (error) {
        std::cerr << "stillfront-check: cannot enter " << Utf8(arguments.folder) << ": " << error.message() << "\n";
        return kBadArguments;
    }
    // What Config::Load and the log folder's query log is said by the report.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("stillfront-check"));

    try {
        const check::Report report = CheckFolder();
        for (const std::string& line : report.lines) {
            std::cout << line << "\n";
        }
        if (report.stop) {
            std::cout << "would stop: " << check::OneLine(*report.stop) << "\n";
        }
        ReportLog(arguments);
        return report.stop ? kStops : kLoads;
    } catch (const std::exception& e) {
        std::cerr << "stillfront-check: " << e.what() << "\n";
        return kStops;
    }
}
