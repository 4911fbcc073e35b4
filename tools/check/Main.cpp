// stillfront-check: what the plugin will do at the game's next start, from
// the files in the game's folder alone. Run in the game's folder, anywhere
// below it, or given it. The wiring: each rule is in a unit of its own.

#include "GameFiles.h"
#include "GameIni.h"
#include "GameLocation.h"
#include "NearMisses.h"
#include "Plugin/Version.h"
#include "REL/LibraryName.h"
#include "REL/SectionScan.h"
#include "Report.h"
#include "SFSE/AsciiCase.h"
#include "System.h"
#include "TextEncoding.h"
#include "Verdict.h"
#include "WholeFile.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

using check::Effect;
using check::Finding;
using check::Subject;
using check::Utf8;

constexpr const char* kUsage =
    "usage: stillfront-check [--documents DIR] [--full-paths] [FOLDER]\n"
    "\n"
    "Says what the stillfront plugin will do at the game's next start, from the\n"
    "files alone: the game's version and platform, the script extender, where\n"
    "the plugin's DLL lies, the address library, the two configuration files\n"
    "and what they decide, the game's own INI lines that remove an element, the\n"
    "message box that would end the game, and the plugin's log of the last run;\n"
    "one fact a line. It ends with one \"verdict:\" line and a \"fix:\" line for\n"
    "each thing to do, in the order to do them.\n"
    "\n"
    "  FOLDER           the game's folder (the one of Starfield.exe) or any folder\n"
    "                   below it (default: the current folder)\n"
    "  --documents DIR  the Documents folder that holds My Games\\Starfield\n"
    "                   (default: the one of the game's Proton or Wine prefix,\n"
    "                   else the user's)\n"
    "  --full-paths     write the home folder as it is, not as %USERPROFILE% or ~\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when the game would start with the plugin running (or off),\n"
    "1 when the game would stop at start, 2 for bad arguments, 3 when the plugin\n"
    "would not run at all (no game found, no script extender for it, no plugin\n"
    "DLL where the script extender looks, or an address library it cannot use\n"
    "while MainMenu.StopGameIfUnsupported = false lets the game start without\n"
    "it), 4 when the check itself failed (a fault of this tool, not of the game).\n";

struct Arguments {
    std::optional<fs::path> folder;
    std::optional<fs::path> documents;
    bool full_paths{false};
};

std::string Reason(int error) { return std::generic_category().message(error); }

// A path as the report names it, with the system's own separators.
std::string Shown(fs::path path) { return Utf8(path.make_preferred()); }

// Whether anything is at `path` (a broken link or an unreadable entry counts).
bool Present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The entries of `folder`, sorted by name (none when it cannot be listed).
std::vector<check::FolderEntry> Entries(const fs::path& folder) {
    std::vector<check::FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kind;
        entries.push_back({Utf8(entry->path().filename()), entry->is_directory(kind)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const check::FolderEntry& a, const check::FolderEntry& b) { return a.name < b.name; });
    return entries;
}

// The first file named `name` (in any letter case) at most a few folders
// down in `folder`: what an extracted archive holds.
std::optional<fs::path> FindInside(const fs::path& folder, std::string_view name) {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry.depth() > 5) {
            entry.disable_recursion_pending();
        }
        if (SFSE::equal_ignoring_ascii_case(Utf8(entry->path().filename()), name) && !entry->is_directory(error)) {
            return entry->path();
        }
    }
    return std::nullopt;
}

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

// The plugins folder below the game's folder, as a relative path.
fs::path PluginsFolder() {
    fs::path folder;
    for (const std::string_view segment : REL::database::plugins_folder) {
        folder /= fs::path(segment);
    }
    return folder;
}

// --- Near misses and downloads, each a finding with its one fix.

std::string_view KindText(check::NearMissKind kind) {
    using enum check::NearMissKind;
    switch (kind) {
    case folder_at_name: return "a folder at the file's name";
    case other_case: return "the name in other letter case";
    case second_download: return "a second download's name";
    case txt_appended: return "the name with .txt after it (Windows hides known extensions)";
    case separator: return "a dash or a space where the name has an underscore";
    case more_appended: return "the name with more after it";
    case alternative: return "the name for the other platform";
    case plugin_archive: return "the plugin's archive, not extracted";
    case library_archive: return "the address library's archive, not extracted";
    case plugin_folder: return "a folder extracted from the plugin's archive";
    case library_folder: return "a folder extracted from the address library's archive";
    }
    return "";
}

void AddNearMisses(std::string_view key, Subject subject, const fs::path& folder, std::string_view wanted,
                   check::Report& report, std::span<const std::string> alternatives = {}) {
    for (const check::NearMiss& miss : check::FindNearMisses(Entries(folder), wanted, alternatives)) {
        const std::string path = Shown(folder / fs::u8path(miss.name));
        std::string fix;
        if (miss.kind == check::NearMissKind::folder_at_name) {
            fix = fmt::format("delete the folder {} and put the file {} there", path, wanted);
        } else if (miss.kind != check::NearMissKind::alternative) {
            fix = fmt::format("rename {} to {}", path, wanted);
        }
        report.add({fmt::format("{}: beside it: {}: {}", key, miss.name, KindText(miss.kind)), Effect::none, {},
                    std::move(fix), subject, true});
    }
}

struct Places {
    fs::path game;
    fs::path plugins; // as found, in its letter case
    std::string dll;
    std::string library; // empty before the version is known
};

// Archives and extracted folders left in `folder`; the DLLs found inside
// extracted folders, for the DLL's line.
void AddDownloads(const fs::path& folder, const Places& places, check::Report& report,
                  std::vector<std::string>& dlls_inside) {
    using enum check::NearMissKind;
    for (const check::NearMiss& download : check::FindDownloads(Entries(folder))) {
        const fs::path path = folder / fs::u8path(download.name);
        const bool plugin = download.kind == plugin_archive || download.kind == plugin_folder;
        const std::string inside_name = plugin ? places.dll : places.library;
        std::string fix;
        if (download.kind == plugin_archive || download.kind == library_archive) {
            fix = plugin ? fmt::format("extract {} and move what its Data folder holds into {} (or install it "
                                       "with a mod manager)",
                                       Shown(path), Shown(places.game / "Data"))
                         : fmt::format("extract the .bin file in {} into {}", Shown(path), Shown(places.plugins));
        } else if (const auto inside = inside_name.empty() ? std::nullopt : FindInside(path, inside_name)) {
            if (plugin) {
                dlls_inside.push_back(Shown(*inside));
            }
            fix = fmt::format("move the files in {} into {}, then delete {}", Shown(inside->parent_path()),
                              Shown(places.plugins), Shown(path));
        } else {
            fix = plugin ? fmt::format("move what {} holds into {}, then delete it", Shown(path),
                                       Shown(places.game / "Data"))
                         : fmt::format("move the .bin file in {} into {}", Shown(path), Shown(places.plugins));
        }
        report.add({fmt::format("download: {}: {}", Shown(path), KindText(download.kind)), Effect::none, {},
                    std::move(fix), plugin ? Subject::dll : Subject::library, true});
    }
}

// Where the plugin's DLL lies, and the places a player or a mod manager
// might have put it that the script extender never looks in.
void ReportPluginPlace(const Places& places, const std::optional<fs::path>& documents, check::Report& report) {
    std::vector<fs::path> wrong{places.game, places.game / "Data", places.game / "Data" / "SFSE",
                                places.game / "Data" / PluginsFolder(), places.game / "SFSE" / "Plugins"};
    if (documents) {
        wrong.insert(wrong.end(), {*documents / "Data", *documents / PluginsFolder()});
    }
    std::vector<std::string> found;
    for (const fs::path& folder : wrong) {
        if (Present(folder / places.dll)) {
            found.push_back(Shown(folder / places.dll));
        }
    }
    check::Report downloads;
    for (const fs::path& folder : {places.plugins, places.game, places.game / "Data"}) {
        AddDownloads(folder, places, downloads, found);
    }
    const fs::path expected = check::FindIgnoringCase(places.plugins, places.dll);
    const std::vector<std::string> copies = check::PluginCopies(Entries(places.plugins), places.dll);
    const bool present = Present(expected) && !IsFolder(expected);
    if (present || copies.empty()) {
        check::CheckPluginPlace(Shown(expected), present, found, report);
    } else {
        // The script extender loads every DLL in its folder, whatever its name.
        check::CheckPluginPlace(Shown(places.plugins / fs::u8path(copies.front())), true, found, report);
    }
    if (!present) {
        AddNearMisses("dll", Subject::dll, places.plugins, places.dll, report);
    }
    for (const std::string& copy : copies) {
        // The DLL itself is among them, by its name on disk.
        if (copy != Utf8(expected.filename()) && present) {
            const std::string path = Shown(places.plugins / fs::u8path(copy));
            report.add({fmt::format("dll: {}: a second copy, which the script extender loads as well", path),
                        Effect::none, {}, fmt::format("delete {}", path), Subject::dll});
        }
    }
    for (Finding& finding : downloads.findings) {
        report.add(std::move(finding));
    }
}

void ReportExtender(const fs::path& game_folder, const REL::Version& version, check::Report& report) {
    std::vector<std::string> runtimes;
    for (const check::FolderEntry& entry : Entries(game_folder)) {
        if (check::IsExtenderRuntime(entry.name)) {
            runtimes.push_back(entry.name);
        }
    }
    check::CheckExtender(version, Present(check::FindIgnoringCase(game_folder, "sfse_loader.exe")), runtimes,
                         report);
}

// --- The game's Documents, and the logs in them.

struct Documents {
    std::optional<fs::path> starfield; // "Documents/My Games/Starfield"
    std::string none;                  // why there is none
};

// The first of `candidates` that is a folder.
std::optional<fs::path> FirstFolder(std::span<const fs::path> candidates) {
    const auto found = std::find_if(candidates.begin(), candidates.end(), IsFolder);
    return found == candidates.end() ? std::nullopt : std::optional(*found);
}

// The given Documents; else, for a game in a Proton library or a Wine
// prefix, that prefix's (never the tool's own, which is another prefix's);
// else the user's.
Documents FindDocuments(const Arguments& arguments, const fs::path& game_folder) {
    const auto in = [](const fs::path& documents) { return Documents{documents / "My Games" / "Starfield", ""}; };
    if (arguments.documents) {
        if (!IsFolder(*arguments.documents)) {
            return {std::nullopt, Shown(*arguments.documents) + ": no such folder (given to --documents)"};
        }
        return in(*arguments.documents);
    }
    const std::vector<fs::path> proton = check::ProtonDocuments(game_folder);
    if (const auto found = FirstFolder(proton)) {
        return in(*found);
    }
    // pfx/drive_c/users/steamuser/Documents: the prefix is four folders up.
    if (!proton.empty() && IsFolder(proton.front().parent_path().parent_path().parent_path().parent_path())) {
        return {std::nullopt, "no Documents folder in the game's Proton prefix " +
                                  Shown(proton.front().parent_path().parent_path().parent_path().parent_path()) +
                                  " (the game has not been started through Steam yet)"};
    }
    if (const auto prefix = check::WinePrefix(game_folder)) {
        std::vector<std::string> users;
        for (const check::FolderEntry& entry : Entries(*prefix / "drive_c" / "users")) {
            users.push_back(entry.name);
        }
        if (const auto found = FirstFolder(check::WineDocuments(*prefix, users))) {
            return in(*found);
        }
        return {std::nullopt, "no Documents folder in the game's Wine prefix " + Shown(*prefix)};
    }
    if (auto own = check::sys::user_starfield_documents()) {
        return {std::move(own), ""};
    }
    return {std::nullopt, "no Documents folder of this user (give --documents DIR)"};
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
        return Shown(folder) + " is not a folder";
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

// The lines of a text file, without their line ends.
std::vector<std::string> TextLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The script extender's own logs beside the plugin's (their names are the
// extender's, "sfse.txt" and the like): each line that names the DLL.
void ReportExtenderLog(const fs::path& sfse_folder, std::string_view dll, check::Report& report) {
    const std::string wanted = SFSE::ascii_folded(dll);
    for (const fs::path& folder : {sfse_folder, sfse_folder / "Logs"}) {
        for (const check::FolderEntry& entry : Entries(folder)) {
            const std::string name = SFSE::ascii_folded(entry.name);
            if (entry.is_folder || !name.starts_with("sfse") || !(name.ends_with(".txt") || name.ends_with(".log"))) {
                continue;
            }
            const std::vector<std::string> lines = TextLines(folder / fs::u8path(entry.name));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (SFSE::ascii_folded(lines[i]).find(wanted) != std::string::npos) {
                    report.add(fmt::format("extender log: {}:{}: {}", Shown(folder / fs::u8path(entry.name)), i + 1,
                                           lines[i]));
                }
            }
        }
    }
}

// The log of the last start, when it was written, and the extender's lines
// about the plugin. `note`: why the lines are from an earlier start.
void ReportLog(const Documents& documents, std::string_view dll, const std::optional<std::string>& note,
               check::Report& report) {
    if (!documents.starfield) {
        report.add({"log: none found: " + documents.none, Effect::none, {}, {}, Subject::log});
        return;
    }
    const fs::path folder = *documents.starfield / "SFSE" / "Logs";
    const fs::path log = folder / (std::string(Plugin::NAME) + ".log");
    if (const auto why = WhyNotWritable(log)) {
        report.add({"log: " + Shown(log) + ": cannot be written (" + *why + ")", Effect::none, {},
                    "make " + Shown(folder) + " a folder you may write to", Subject::log});
    }
    std::ifstream in(log, std::ios::binary);
    if (!in) {
        report.add("log: none yet in " + Shown(folder) +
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

// --- The configuration and the game's INI files.

check::ConfigFile ConfigFileAt(const fs::path& folder, std::string_view relative, const Places& places,
                               const Documents& documents) {
    const std::string name = Utf8(fs::path(relative).filename());
    // As the plugin reads it: where that finds nothing, another case's name is a near miss.
    const fs::path path = Present(folder / fs::u8path(name)) ? check::FindIgnoringCase(folder, fs::u8path(name))
                                                             : folder / fs::u8path(name);
    check::ConfigFile file{Shown(fs::absolute(path)), IsFolder(path)};
    if (const tools::whole_file read = tools::read_whole_file(path)) {
        file.encoding = check::CheckTextEncoding(
            std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    }
    const Subject subject = relative == Config::custom_path ? Subject::custom_config : Subject::default_config;
    check::Report beside;
    if (!Present(path)) {
        AddNearMisses("config", subject, folder, name, beside);
        std::vector<fs::path> wrong{places.game, places.game / "Data", places.game / "Data" / "SFSE"};
        if (documents.starfield) {
            wrong.insert(wrong.end(), {documents.starfield->parent_path().parent_path(), *documents.starfield});
        }
        for (const fs::path& place : wrong) {
            const fs::path there = check::FindIgnoringCase(place, fs::u8path(name));
            if (Present(there)) {
                beside.add({fmt::format("config: {}: the plugin never reads it there", Shown(there)), Effect::none,
                            {}, fmt::format("move {} into {}", Shown(there), Shown(places.plugins)), subject, true});
            }
        }
    }
    file.beside = std::move(beside.findings);
    return file;
}

// Which element each of the game's INI files already removes, by Keys::Elements.
check::IniRemovals ReadIniRemovals(const fs::path& game_folder, const Documents& documents) {
    std::vector<fs::path> paths{check::FindIgnoringCase(game_folder, "Starfield.ini")};
    if (documents.starfield) {
        for (const char* name : {"StarfieldPrefs.ini", "StarfieldCustom.ini"}) {
            paths.push_back(check::FindIgnoringCase(*documents.starfield, name));
        }
    }
    std::vector<check::IniFile> files;
    for (const fs::path& path : paths) {
        if (const tools::whole_file read = tools::read_whole_file(path)) {
            files.push_back({Shown(path), std::string(reinterpret_cast<const char*>(read.bytes.data()),
                                                      read.bytes.size())});
        }
    }
    const check::GameIniSettings settings = check::ReadGameIni(files);
    check::IniRemovals removals;
    for (const FlagKey& element : Keys::Elements) {
        removals.push_back(check::IniRemoval(settings, element));
    }
    return removals;
}

// The bytes the game's image takes in memory, from its headers (0 when they
// cannot be read: the offsets are then not checked).
std::uint64_t ImageSize(const REL::file_reader& reader) {
    std::vector<std::byte> headers(static_cast<std::size_t>(std::min<std::uint64_t>(reader.size, 4096)));
    if (!reader.read(0, headers)) {
        return 0;
    }
    return REL::image_size(headers);
}

// The whole check, in the game's folder (the current directory).
check::Report CheckFolder(const Arguments& arguments) {
    check::Report report;
    const fs::path game_folder = fs::current_path();
    const Documents documents = FindDocuments(arguments, game_folder);
    // The plugin reads its configuration first: switched off, it looks at
    // neither the game nor the library, so nothing there can stop it. The
    // configuration's own spelling of the folder is looked for first, as Wine
    // does; on Windows it is the same folder.
    const fs::path config_folder =
        check::FindIgnoringCase(game_folder, fs::path(Config::default_path).parent_path());
    Config& config = Config::GetSingleton();
    config.Load(config_folder);
    const bool plugin_on = ReadFlag(config, Keys::Enable);
    Places places{game_folder, check::FindIgnoringCase(game_folder, PluginsFolder()),
                  std::string(Plugin::PRODUCT_NAME) + ".dll", ""};
    // Where the log's lines come from when this start writes none: a stop for
    // the game or the library comes before the plugin opens its log, unless
    // the plugin, off or stepping aside, opens it all the same.
    const auto finish = [&](bool stops_for_game_or_library) {
        std::optional<std::string> note;
        if (report.not_loaded) {
            note = "the plugin does not run at such a start and writes no log";
        } else if (stops_for_game_or_library && plugin_on && !report.steps_aside) {
            note = "such a start stops before the plugin opens its log and writes none";
        }
        check::AddStop(report);
        ReportLog(documents, places.dll, note, report);
        return report;
    };
    const auto check_config = [&](std::span<const REL::database::load_failure> failing_ids) {
        if (!plugin_on) {
            report.stop.reset(); // off: nothing of the game's or the library's stops it
        }
        check::CheckConfig(config, failing_ids, ConfigFileAt(config_folder, Config::default_path, places, documents),
                           ConfigFileAt(config_folder, Config::custom_path, places, documents),
                           ReadIniRemovals(game_folder, documents), report);
    };

    const fs::path executable = check::FindIgnoringCase(game_folder, "Starfield.exe");
    std::error_code error;
    const std::int32_t platform = fs::exists(check::FindIgnoringCase(game_folder, "steam_api64.dll"), error)
                                      ? REL::database::steam_platform
                                      : REL::database::microsoft_store_platform;
    // Only the headers and the version resource are read, not the whole image.
    std::ifstream game(executable, std::ios::binary);
    const std::uintmax_t size = fs::file_size(executable, error);
    if (!game || error) {
        report.add({"game: not found (Starfield.exe cannot be read: " + (error ? error.message() : Reason(errno)) +
                        ")",
                    Effect::not_checked, "Starfield.exe cannot be read",
                    "let Steam or the Xbox app verify the game's files", Subject::game});
        return finish(false);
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
        if (plugin_on) {
            report.add(std::string(check::kPluginEndsTheGame));
        } else {
            check_config({});
        }
        return finish(true);
    }
    ReportExtender(game_folder, *version, report);
    for (const std::string& twins : check::CaseTwins(game_folder, PluginsFolder())) {
        report.add("folders: " + twins);
    }
    places.library = REL::database::library_file_name(*version, platform);
    ReportPluginPlace(places, documents.starfield, report);
    const fs::path library = check::FindIgnoringCase(places.plugins, places.library);
    const check::LibraryFile file = ReadLibrary(library);
    const auto failing_ids =
        check::CheckLibrary(Shown(library), file, *version, platform, ImageSize(reader), report);
    if (file.state == check::LibraryFile::State::missing) {
        const std::int32_t other = platform == REL::database::steam_platform
                                       ? REL::database::microsoft_store_platform
                                       : REL::database::steam_platform;
        const std::vector<std::string> alternatives{REL::database::library_file_name(*version, other)};
        AddNearMisses("library", Subject::library, places.plugins, places.library, report, alternatives);
    }
    // The host reads the game's module and the library before the plugin opens its log.
    const bool stops_for_library = report.stop.has_value();
    if (stops_for_library && plugin_on && ReadFlag(config, Keys::StopGameIfUnsupported) && !report.not_loaded) {
        report.add(std::string(check::kPluginEndsTheGame));
        return finish(true); // the plugin stops before it reads a key but these two
    }
    check_config(failing_ids);
    return finish(stops_for_library);
}

// The start folder as an absolute path without "." or a trailing separator.
fs::path Absolute(const fs::path& folder) {
    std::error_code error;
    fs::path absolute = fs::absolute(folder, error).lexically_normal();
    if (!absolute.has_filename() && absolute.has_relative_path()) {
        absolute = absolute.parent_path();
    }
    return absolute;
}

// The game's folder from `start` up; the findings when there is none.
std::optional<fs::path> FindGameFolder(const fs::path& start, check::Report& report) {
    const check::GameSearch search = check::FindGame(
        start,
        [](const fs::path& folder) {
            std::error_code error;
            return fs::is_regular_file(check::FindIgnoringCase(folder, "Starfield.exe"), error);
        },
        [](const fs::path& folder) { return IsFolder(check::FindIgnoringCase(folder, fs::path("SFSE") / "Plugins")); });
    switch (search.found) {
    case check::GameSearch::Found::game:
        report.add(search.folder == start ? "game folder: " + Shown(search.folder)
                                          : "game folder: " + Shown(search.folder) + " (above " + Shown(start) + ")");
        return search.folder;
    case check::GameSearch::Found::mod_folder:
        report.add({"game: not found: " + Shown(search.folder) +
                        " is a mod manager's mod folder (SFSE\\Plugins at its top), the right layout for a mod "
                        "manager",
                    Effect::not_checked, "this is a mod manager's mod folder, not the game's folder",
                    "run stillfront-check on the game's folder (the one that holds Starfield.exe), through the mod "
                    "manager so that it sees the mod",
                    Subject::game});
        return std::nullopt;
    case check::GameSearch::Found::nothing:
        break;
    }
    report.add({"game: not found: no Starfield.exe in " + Shown(start) + " or any folder above it",
                Effect::not_checked, "no game in this folder or above it",
                "start stillfront-check in the game's folder, or give it that folder; " +
                    std::string(check::sys::where_stores_put_the_game()),
                Subject::game});
    return std::nullopt;
}

} // namespace

int check::Run(const std::vector<std::string>& args) {
    Arguments arguments;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            sys::write_out(kUsage);
            return exit_status::starts;
        }
        if (arg == "--documents") {
            if (i + 1 == args.size()) {
                sys::write_err("stillfront-check: --documents needs a folder\n");
                return exit_status::bad_arguments;
            }
            arguments.documents = fs::u8path(args[++i]);
        } else if (arg == "--full-paths") {
            arguments.full_paths = true;
        } else if (arg.starts_with("-") && arg != "-") {
            sys::write_err("stillfront-check: unknown option '" + arg + "' (see --help)\n");
            return exit_status::bad_arguments;
        } else if (arguments.folder) {
            sys::write_err("stillfront-check: one game folder only (see --help)\n");
            return exit_status::bad_arguments;
        } else {
            arguments.folder = fs::u8path(arg);
        }
    }
    const fs::path start = Absolute(arguments.folder.value_or(fs::path(".")));
    if (!IsFolder(start)) {
        sys::write_err("stillfront-check: " + Utf8(arguments.folder.value_or(".")) + " is not a folder\n");
        return exit_status::bad_arguments;
    }
    if (arguments.documents) {
        arguments.documents = Absolute(*arguments.documents);
    }
    // What Config::Load and the log folder's query log is said by the report.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("stillfront-check"));

    return RunGuarded(
        [&] {
            check::Report report;
            if (const auto game_folder = FindGameFolder(start, report)) {
                // The plugin reads its files relative to the current directory: the game's folder.
                std::error_code error;
                fs::current_path(*game_folder, error);
                if (error) {
                    throw std::system_error(error, "cannot enter " + Utf8(*game_folder));
                }
                check::Report checked = CheckFolder(arguments);
                report.findings.insert(report.findings.end(), checked.findings.begin(), checked.findings.end());
            }
            const Rendered rendered = Render(report.findings);
            sys::write_out(arguments.full_paths ? rendered.text
                                                : HideHome(rendered.text, sys::home_folder(), sys::path_style()));
            return rendered.exit_status;
        },
        sys::write_out, Plugin::VERSION_TEXT);
}
