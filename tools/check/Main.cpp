// stillfront-check: what the plugin will do at the game's next start, from
// the files the game sees. Run in the game's folder, anywhere below it, or
// given it; in a Mod Organizer 2 instance's or mod's folder, the instance's
// game with its mods; started elsewhere with no folder, it checks each game
// in Steam's libraries (and the Xbox app's folders on Windows). A game that
// an instance manages is checked as the instance shows it, wherever the
// tool starts. The wiring: each rule is in a unit of its own.

#include "CommandLine.h"
#include "ConfigCheck.h"
#include "ExtenderCheck.h"
#include "FixRun.h"
#include "FolderAccess.h"
#include "FolderFindings.h"
#include "GameCheck.h"
#include "GameFiles.h"
#include "GameLocation.h"
#include "GamePlatform.h"
#include "GameView.h"
#include "LastStartLogs.h"
#include "LibraryCheck.h"
#include "LibraryReader.h"
#include "LibraryVersions.h"
#include "ManagedGame.h"
#include "ModManagers.h"
#include "NearMissLines.h"
#include "OffSwitch.h"
#include "PathIdentity.h"
#include "Plugin/Version.h"
#include "PluginStart.h"
#include "REL/LibraryName.h"
#include "REL/SectionScan.h"
#include "Report.h"
#include "SFSE/Escape.h"
#include "SteamLibraries.h"
#include "StopLine.h"
#include "System.h"
#include "Verdict.h"
#include "VortexStaging.h"
#include "WholeFile.h"
#include "WineDrives.h"
#include "XboxGame.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <span>
#include <spdlog/spdlog.h>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using check::Effect;
using check::IsFolder;
using check::PathKind;
using check::Shown;
using check::Subject;
using check::Utf8;

constexpr const char* kUsage =
    "usage: stillfront-check [--documents DIR] [--full-paths] [--fix [--yes] | --undo] [FOLDER]\n"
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
    "                   below it (default: the current folder; outside a game,\n"
    "                   the copy in Steam's libraries that Steam starts (the one\n"
    "                   its appmanifest_1716740.acf names; with no such record,\n"
    "                   every steamapps/common/Starfield) and,\n"
    "                   on Windows, XboxGames\\Starfield\\Content (or the folder\n"
    "                   the Xbox app chose) on each fixed drive, each with a\n"
    "                   report of its own; in a Mod Organizer 2\n"
    "                   mod's or instance's folder, its game as the instance shows it;\n"
    "                   a game that an instance manages, found from anywhere, so too)\n"
    "  --documents DIR  the Documents folder that holds My Games\\Starfield\n"
    "                   (default: the one of the game's Proton or Wine prefix,\n"
    "                   else the user's)\n"
    "  --full-paths     write the home folder as it is, not as %USERPROFILE% or ~\n"
    "  --fix            after the report, list the changes this tool can make itself\n"
    "                   (renames, moves, deletions, the game's INI lines), ask, and\n"
    "                   make them: everything they remove or change is kept first\n"
    "                   in a backup folder it names (in My Games\\Starfield, else in\n"
    "                   the game's folder); then check again. It never downloads,\n"
    "                   never changes anything outside the game's folder and the\n"
    "                   game's Documents, nor in a mod manager's folders: those\n"
    "                   fixes stay yours to do\n"
    "  --yes            with --fix: make the changes without asking\n"
    "  --undo           put back everything the last --fix changed, from its\n"
    "                   backup folder, then check again\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when the game would start with the plugin running (or off),\n"
    "1 when the game would stop at start, 2 for bad arguments, 3 when the plugin\n"
    "would not run at all (no game found, no script extender for it, no plugin\n"
    "DLL where the script extender looks or one it cannot load, the script\n"
    "extender's log of the last start saying it did not load it, or an address\n"
    "library it cannot use while MainMenu.StopGameIfUnsupported = false lets the\n"
    "game start without it) or nothing was checked (a folder this account may\n"
    "not read), 4 when the check itself failed (a fault of this tool, not of\n"
    "the game), 5 when it cannot tell: a fact the next start depends on is\n"
    "unknown (a line of the script extender's log about the plugin in a form\n"
    "this tool does not know, a file this account may not read).\n"
    "With several games checked, the highest of their statuses. With --fix or\n"
    "--undo, the status of the check made after them.\n";

struct Arguments {
    std::optional<fs::path> folder;
    std::optional<fs::path> documents;
    bool full_paths{false};
    check::FixRequest action{check::FixRequest::none};
    bool yes{false};
};

// The bytes the game's image takes in memory, from its headers (0 when they
// cannot be read: the offsets are then not checked).
std::uint64_t ImageSize(const REL::file_reader& reader) {
    std::vector<std::byte> headers(
        static_cast<std::size_t>(std::min<std::uint64_t>(reader.size, 4096)));
    if (!reader.read(0, headers)) {
        return 0;
    }
    return REL::image_size(headers);
}

// The files that decide what the next start does, as far as they are known.
check::NextStart NextStart(const check::GameView& view, const check::Places& places,
                           const std::optional<REL::Version>& game) {
    check::NextStart next{{view.find(check::PluginsFolder() / places.dll).path,
                           view.find(Config::default_path).path,
                           view.find(Config::custom_path).path, view.find("Starfield.exe").path,
                           view.find("sfse_loader.exe").path},
                          game,
                          view.find(check::PluginsFolder() / places.dll).path,
                          view.find("Starfield.exe").path};
    if (!places.library.empty()) {
        next.files.push_back(view.find(check::PluginsFolder() / places.library).path);
    }
    if (game) {
        next.files.push_back(view.find(check::ExtenderRuntimeName(*game)).path);
    }
    return next;
}

// A game to check: the files it sees, the folder of the INI files it reads
// besides Starfield.ini when a mod manager's profile has its own, the
// report's lines that name it, its Proton prefixes in Steam's libraries, and
// what its report says first besides (a copy that Steam does not start).
struct GameToCheck {
    check::GameView view;
    std::optional<fs::path> profile_ini_folder;
    std::vector<std::string> lines;
    std::vector<fs::path> prefixes;
    std::vector<check::Finding> notes{};
    /// What comes before its lines (the instance that manages it), and
    /// whether that is all: the game cannot be checked.
    std::vector<check::Finding> said{};
    bool unchecked{false};
    /// A mod manager's folders, which --fix never changes.
    std::vector<fs::path> managers{};
};

// Where --fix may change the game's files, and where it keeps its backups:
// the game's Documents (My Games\Starfield) when they are there, else the
// game's folder.
struct FixPlaces {
    check::FixBounds bounds;
    std::vector<fs::path> backups;
};

// The whole check of the game `checked` (its folder the current directory),
// after the findings `report` holds; where --fix may change its files in `places`.
void CheckFolder(const Arguments& arguments, const GameToCheck& checked, check::Report& report,
                 FixPlaces& places_to_fix) {
    const check::GameView& view = checked.view;
    const fs::path& game_folder = view.game_folder();
    const check::Documents documents = check::FindDocuments(
        arguments.documents, game_folder, checked.prefixes, check::sys::user_starfield_documents);
    places_to_fix.bounds.inside = {game_folder};
    places_to_fix.bounds.managers = checked.managers;
    if (documents.starfield && IsFolder(*documents.starfield)) {
        places_to_fix.bounds.inside.push_back(*documents.starfield);
        places_to_fix.backups.push_back(*documents.starfield);
    }
    places_to_fix.backups.push_back(game_folder);
    if (documents.chosen) {
        report.add(*documents.chosen);
    }
    // What a folder out of this account's reach holds cannot be told from
    // nothing there: no prediction then.
    std::vector<fs::path> read{game_folder};
    for (const fs::path& segment : check::PluginsFolder()) {
        read.push_back(check::FindIgnoringCase(read.back(), segment));
    }
    if (documents.starfield) {
        const fs::path sfse = check::ExtenderFolder(*documents.starfield);
        read.insert(read.end(),
                    {*documents.starfield, sfse, check::FindIgnoringCase(sfse, "Logs")});
    }
    if (check::AddUnreadableFolders(read, report)) {
        return;
    }
    // The plugin reads its configuration first: switched off, it looks at
    // neither the game nor the library, so nothing there can stop it. The
    // configuration's own spelling of the folder is looked for first, as Wine
    // does; on Windows it is the same folder.
    Config& config = Config::GetSingleton();
    config.Load(view.find(Config::default_path).path, view.find(Config::custom_path).path,
                check::OpensOnWindows);
    const bool plugin_on = ReadFlag(config, Keys::Enable);
    const bool stop_if_unsupported = ReadFlag(config, Keys::StopGameIfUnsupported);
    check::Places places{
        view,
        game_folder,
        view.find(check::PluginsFolder()).path,
        std::string(Plugin::PRODUCT_NAME) + ".dll",
        "",
        check::VortexStagingOf(view, check::sys::roaming_app_data(), check::sys::steam_home())};
    places_to_fix.bounds.managers.insert(places_to_fix.bounds.managers.end(),
                                         places.vortex_staging.begin(),
                                         places.vortex_staging.end());
    // The plugin's start in its order, each step's lines in `report` and what
    // a later step needs in `start`. The log's lines end the report: where
    // they come from when this start writes none, a stop for the game or the
    // library comes before the plugin opens its log, unless the plugin, off
    // or stepping aside, opens it all the same.
    check::PluginStart start;
    std::optional<REL::Version> game_version;
    const auto finish = [&](bool stops_for_game_or_library) {
        const std::optional<std::string> note =
            check::NoLogNote(plugin_on, stops_for_game_or_library, start);
        check::AddStop(start, report);
        check::ExamineLastStartLogs(documents, places.dll, note,
                                    NextStart(view, places, game_version), report);
    };
    // The plugin reads the rest of its keys: off, nothing stops the game; on,
    // an ID it uses that `library` lacks stops it, and
    // MainMenu.StopGameIfUnsupported = false keeps the stop away.
    const auto check_config = [&](const check::CheckedLibrary& library) {
        check::ApplyOffSwitch(plugin_on, start);
        if (!start.stop) {
            start.stop = check::StopForIdsUsed(config, library);
        }
        start.steps_aside =
            check::StepsAside(plugin_on, stop_if_unsupported, start.stop.has_value());
        check::CheckConfig(
            config, check::ConfigFileAt(Config::default_path, places, documents.starfield),
            check::ConfigFileAt(Config::custom_path, places, documents.starfield),
            check::ReadIniRemovals(view, checked.profile_ini_folder ? checked.profile_ini_folder
                                                                    : documents.starfield),
            start, report);
    };

    // The host reads the game's module.
    const fs::path executable = view.find("Starfield.exe").path;
    const std::int32_t platform = check::GamePlatform(view);
    // Only the headers and the version resource are read, not the whole image.
    SFSE::file_to_read game = SFSE::open_file_to_read(executable);
    if (!game.file) {
        report.add({"game: not found (Starfield.exe cannot be read: " + game.error + ")",
                    Effect::not_checked, "Starfield.exe cannot be read",
                    check::Say("let Steam or the Xbox app verify the game's files"),
                    Subject::game});
        finish(false);
        return;
    }
    const REL::file_reader reader{game.size,
                                  [&game](std::uint64_t offset, std::span<std::byte> into) {
                                      return game.file.read_at(offset, into);
                                  }};
    const check::GameVersion read_version = check::CheckGame(reader, platform, report);
    game_version = read_version.version;
    if (!game_version) {
        start.stop = read_version.stop;
        if (plugin_on) {
            report.add(std::string(check::kPluginEndsTheGame));
        } else {
            check_config({});
        }
        finish(true);
        return;
    }
    // The script extender starts, and loads the plugin's DLL where it looks.
    start.not_loaded = check::ExamineExtender(view, *game_version, report);
    for (const std::string& twins : check::CaseTwins(game_folder, check::PluginsFolder())) {
        report.add("folders: " + twins);
    }
    places.library = REL::database::library_file_name(*game_version, platform);
    const check::NotLoaded dll_not_loaded =
        check::ExaminePluginPlace(places, documents.starfield, report);
    if (!start.not_loaded) {
        start.not_loaded = dll_not_loaded;
    }
    // The host reads the library before the plugin opens its log.
    const check::SeenFile library_seen = view.find(check::PluginsFolder() / places.library);
    const check::LibraryFile file = check::ReadLibrary(library_seen.path);
    const check::CheckedLibrary library =
        check::CheckLibrary(check::ShownWithOrigin(library_seen), file, *game_version, platform,
                            ImageSize(reader), report);
    start.stop = library.stop;
    if (file.state == check::LibraryFile::State::missing) {
        check::AddModManagerMiss(
            "library", Subject::library, view, check::PluginsFolder() / places.library,
            "the address library's archive for this game version", report, places.vortex_staging);
        const std::vector<std::string> alternatives{
            REL::database::library_file_name(*game_version, check::OtherPlatform(platform))};
        check::AddNearMisses("library", Subject::library, view, check::PluginsFolder(),
                             places.library, report, alternatives);
    }
    check::CheckOtherLibraries(check::Names(view.seen(check::PluginsFolder())), *game_version,
                               platform, report);
    const bool stops_for_library = start.stop.has_value();
    if (check::EndsTheGameForTheLibrary(plugin_on, stop_if_unsupported, start)) {
        report.add(std::string(check::kPluginEndsTheGame));
        finish(true); // the plugin stops before it reads a key but these two
        return;
    }
    check_config(library);
    finish(stops_for_library);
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

// The game of the Mod Organizer 2 instance in `folder`, read as `instance`,
// as the instance shows it; none, and why in `report`, when the instance
// cannot be read.
std::vector<GameToCheck> ThroughModOrganizer(const fs::path& folder,
                                             const check::ModOrganizerInstance& instance,
                                             check::Report& report) {
    report.add("mod organizer: " + Shown(folder) +
               (instance.profile.empty() ? "" : " (profile \"" + instance.profile + "\")"));
    if (!instance.errors.empty()) {
        for (const std::string& error : instance.errors) {
            report.add({"mod organizer: " + error, Effect::not_checked,
                        "Mod Organizer 2's instance cannot be read, so its mods are not known",
                        check::Say("open this instance in Mod Organizer 2 once, so that it writes "
                                   "its settings and the profile's list of mods again"),
                        Subject::game});
        }
        return {};
    }
    const std::optional<fs::path> prefix = check::PrefixHolding(folder);
    for (const std::string& setting : instance.unmapped) {
        report.add(
            {"mod organizer: " + setting + " in ModOrganizer.ini is a Windows path, and " +
                 (prefix
                      ? "the Wine prefix that holds the instance, " + Shown(*prefix) + ","
                      : std::string("neither ~/.wine nor a Proton prefix in Steam's libraries")) +
                 " has a drive for it",
             Effect::not_checked,
             "the Windows path that Mod Organizer 2's instance names cannot be found here",
             check::Say("run stillfront-check.exe from the tools archive with Wine in the prefix "
                        "that Mod Organizer 2 runs in, so that it reads the instance's paths as "
                        "Mod Organizer 2 does"),
             Subject::game});
    }
    if (!instance.unmapped.empty()) {
        return {};
    }
    if (!IsFolder(instance.game_folder)) {
        report.add({"game: not found: " + Shown(instance.game_folder) +
                        ", the game's folder that the instance's ModOrganizer.ini names, is not "
                        "there",
                    Effect::not_checked,
                    "the game that Mod Organizer 2's instance names is not there",
                    check::Say("start Mod Organizer 2 on this instance and point it at the game's "
                               "folder (the one that holds Starfield.exe), then run "
                               "stillfront-check here again"),
                    Subject::game});
        return {};
    }
    std::vector<std::string> lines;
    for (const std::string& note : instance.notes) {
        lines.push_back("mod organizer: " + note);
    }
    if (instance.profile_ini_folder) {
        lines.push_back("mod organizer: the profile has its own INI files: " +
                        Shown(*instance.profile_ini_folder));
    }
    lines.push_back("game folder: " + Shown(instance.game_folder) + " (the game of " +
                    Shown(folder) + ")");
    std::vector<fs::path> managers{folder / "mods", folder / "overwrite", folder / "profiles",
                                   folder / "downloads", instance.profile_folder};
    for (const std::vector<check::ModLayer>* layers : {&instance.enabled, &instance.disabled}) {
        for (const check::ModLayer& layer : *layers) {
            managers.push_back(layer.folder);
        }
    }
    return {{check::ViewThrough(instance),
             instance.profile_ini_folder,
             std::move(lines),
             {},
             {},
             {},
             false,
             std::move(managers)}};
}

// The games a search of the stores found, each one that a Mod Organizer 2
// instance manages checked as the instance shows it, just as when the tool
// starts in its folder; one whose instance cannot be read is left unchecked,
// its lines saying why.
std::vector<GameToCheck> ThroughInstances(std::vector<GameToCheck> games,
                                          const std::optional<fs::path>& home) {
    const std::vector<fs::path> global_instances = check::sys::mod_organizer_instances();
    for (GameToCheck& game : games) {
        auto managed = check::ManagedGame(game.view.game_folder(), global_instances, home);
        if (!managed) {
            continue;
        }
        check::Report said;
        std::vector<GameToCheck> through =
            ThroughModOrganizer(managed->first, managed->second, said);
        if (through.empty()) {
            game.lines.clear();
            game.said = std::move(said.findings);
            game.unchecked = true;
            continue;
        }
        game = std::move(through.front());
        game.said = std::move(said.findings);
    }
    return games;
}

// The games a search of Steam's libraries found, each named with its library.
std::vector<GameToCheck> SteamGamesToCheck(const check::SteamSearch& steam) {
    std::vector<GameToCheck> games;
    for (const check::FoundGame& game : steam.games) {
        games.push_back({check::GameView(game.game_folder),
                         {},
                         {"game folder: " + Shown(game.game_folder) + " (in the Steam library " +
                          Shown(game.library) + ")"},
                         game.prefixes});
    }
    return games;
}

// Every game in Steam's libraries and the Xbox app's folders on Windows
// (the search's lines in `report`), for a start folder with none above it.
// Under Wine or Proton, the Linux system's Steam (`proton`), which runs the
// game through Proton and holds its prefixes, comes before the registry's (a
// Windows Steam in the prefix).
std::vector<GameToCheck> FindInWindowsStores(const check::sys::StoreFolders& stores,
                                             const check::sys::ProtonSteam& proton,
                                             const std::string& not_here, const std::string& fix,
                                             check::Report& report) {
    report.add("search: " + not_here +
               ", so Steam's libraries and the Xbox app's folders are searched");
    std::vector<fs::path> steam_folders = proton.folders;
    steam_folders.insert(steam_folders.end(), stores.steam.begin(), stores.steam.end());
    const check::SteamSearch steam = steam_folders.empty()
                                         ? check::SteamSearch{}
                                         : check::FindSteamGamesIn(steam_folders, proton.listed);
    // A Linux system's Steam is looked for where it may be; the registry's
    // names the one Windows has.
    if (stores.steam.empty() && steam.libraries.empty()) {
        report.add("steam: not installed (no SteamPath in HKCU\\Software\\Valve\\Steam, no "
                   "InstallPath in HKLM\\SOFTWARE\\WOW6432Node\\Valve\\Steam)");
    }
    for (std::string& line : check::SearchLines(steam)) {
        report.add(std::move(line));
    }
    std::vector<GameToCheck> games = SteamGamesToCheck(steam);
    // The folders searched, for the fix when there is no game in any.
    check::SteamSearch searched;
    searched.libraries = steam.libraries;
    for (const fs::path& folder : stores.xbox_games) {
        if (!IsFolder(folder)) {
            continue;
        }
        report.add("xbox games folder: " + Shown(folder));
        searched.libraries.push_back(folder);
        const std::optional<fs::path> game = check::XboxGameIn(folder);
        // A game that a Steam library holds too is checked once.
        const bool known = std::any_of(games.begin(), games.end(), [&](const GameToCheck& checked) {
            return game && check::SameFolder(checked.view.game_folder(), *game);
        });
        if (game && !known) {
            games.push_back({check::GameView(*game),
                             {},
                             {"game folder: " + Shown(*game) + " (in the Xbox app's folder " +
                              Shown(folder) + ")"},
                             {}});
        }
    }
    if (games.empty()) {
        const std::optional<std::string> mount = check::MountFix(steam);
        report.add({"game: not found in any Steam library or the Xbox app's folders",
                    Effect::not_checked,
                    "no game in this folder or above it, nor in Steam's libraries or the Xbox "
                    "app's folders",
                    check::Say(mount ? *mount
                                     : fix + "; " +
                                           (searched.libraries.empty()
                                                ? std::string("no Steam in the registry and no "
                                                              "XboxGames folder on any drive")
                                                : check::SearchedLibraries(searched, {}))),
                    Subject::game});
    }
    return games;
}

// The game from `start` up; with none there and no folder given, every game
// in Steam's libraries where this system has them (their search's lines in
// `report`). None, and why in `report`, when there is no game to check.
std::vector<GameToCheck> FindGames(const fs::path& start, bool folder_given,
                                   check::Report& report) {
    const check::GameSearch search = check::FindGame(
        start,
        [](const fs::path& folder) {
            std::error_code error;
            return fs::is_regular_file(check::FindIgnoringCase(folder, "Starfield.exe"), error);
        },
        [](const fs::path& folder) {
            return IsFolder(check::FindIgnoringCase(folder, fs::path("SFSE") / "Plugins"));
        });
    const std::optional<fs::path> home = check::sys::steam_home();
    // A game that a Mod Organizer 2 instance manages is checked as the
    // instance shows it: found from a mod's folder, the instance's, or the game.
    const std::vector<fs::path> global_instances = check::sys::mod_organizer_instances();
    const bool on_game = search.found == check::GameSearch::Found::game;
    if (on_game) {
        if (auto managed = check::ManagedGame(search.folder, global_instances, home)) {
            return ThroughModOrganizer(managed->first, managed->second, report);
        }
    } else if (const auto instance = check::FindModOrganizerInstance(start, global_instances)) {
        return ThroughModOrganizer(*instance, check::ReadInstance(*instance, home), report);
    }
    if (const auto vortex = check::VortexStagingMod(start)) {
        report.add({"game: not found: " + Shown(*vortex) +
                        " is a mod's folder in Vortex's staging folder; Vortex links its files "
                        "into the game's Data folder when it deploys the mods",
                    Effect::not_checked, "this is Vortex's staging folder, not the game's folder",
                    check::Say("deploy the mods in Vortex (Mods, then Deploy), then run "
                               "stillfront-check on the game's folder (the one that holds "
                               "Starfield.exe)"),
                    Subject::game});
        return {};
    }
    switch (search.found) {
    case check::GameSearch::Found::game: {
        // A game in a Steam library may have its prefix in another one, and
        // be a copy that Steam does not start. Under Wine or Proton, the
        // Linux system's Steam holds the prefixes, and the registry's (a
        // Windows Steam in the prefix) may hold the game.
        std::optional<check::SteamSearch> steam;
        check::sys::ProtonSteam proton;
        if (!check::ProtonDocuments(search.folder).empty()) {
            proton = check::sys::proton_steam();
            std::vector<fs::path> steam_folders = proton.folders;
            if (!home) {
                for (fs::path& folder : check::sys::windows_store_folders().steam) {
                    steam_folders.push_back(std::move(folder));
                }
            }
            if (!steam_folders.empty()) {
                steam = check::FindSteamGamesIn(steam_folders, proton.listed);
            }
        }
        GameToCheck game{
            check::GameView(search.folder),
            {},
            {check::SameFolder(search.folder, start)
                 ? "game folder: " + Shown(search.folder)
                 : "game folder: " + Shown(search.folder) + " (above " + Shown(start) + ")"},
            !proton.folders.empty() && steam ? check::PrefixesOf(*steam, search.folder)
                                             : std::vector<fs::path>{}};
        if (const auto leftover =
                steam ? check::LeftoverNoteFor(*steam, search.folder) : std::nullopt) {
            game.notes.push_back(
                {leftover->line, Effect::none, {}, check::Say(leftover->fix), Subject::game});
        }
        return {std::move(game)};
    }
    case check::GameSearch::Found::mod_folder:
        report.add({"game: not found: " + Shown(search.folder) +
                        " is a mod manager's mod folder (SFSE\\Plugins at its top), the right "
                        "layout for a mod "
                        "manager",
                    Effect::not_checked,
                    "this is a mod manager's mod folder, not the game's folder",
                    check::Say("run stillfront-check on the game's folder (the one that holds "
                               "Starfield.exe), through the mod manager so that it sees the mod"),
                    Subject::game});
        return {};
    case check::GameSearch::Found::nothing:
        break;
    }
    if (const auto why = check::WhyUnreadable(start)) {
        report.add(check::UnreadableFolder(start, *why));
        return {};
    }
    const std::string not_here = "no Starfield.exe in " + Shown(start) + " or any folder above it";
    const std::string fix =
        "start stillfront-check in the game's folder, or give it that folder; " +
        std::string(check::sys::where_stores_put_the_game());
    const check::sys::StoreFolders stores = check::sys::windows_store_folders();
    if (!folder_given && (!stores.steam.empty() || !stores.xbox_games.empty())) {
        return ThroughInstances(
            FindInWindowsStores(stores, check::sys::proton_steam(), not_here, fix, report), home);
    }
    if (folder_given || !home) {
        const auto why = folder_given ? std::nullopt : check::sys::why_steam_is_not_searched();
        if (why) {
            report.add("search: " + why->first);
        }
        report.add({"game: not found: " + not_here, Effect::not_checked,
                    "no game in this folder or above it",
                    check::Say(why ? fix + "; " + why->second : fix), Subject::game});
        return {};
    }
    report.add("search: " + not_here + ", so Steam's libraries are searched");
    const check::SteamSearch steam = check::FindSteamGames(*home);
    for (std::string& line : check::SearchLines(steam)) {
        report.add(std::move(line));
    }
    if (steam.games.empty()) {
        const std::optional<std::string> mount = check::MountFix(steam);
        report.add(
            {"game: not found in any Steam library", Effect::not_checked,
             "no game in this folder or above it, nor in Steam's libraries",
             check::Say(mount ? *mount : fix + "; " + check::SearchedLibraries(steam, *home)),
             Subject::game});
    }
    return ThroughInstances(SteamGamesToCheck(steam), home);
}

// One game's report (or the search's, when no game was found), and where
// --fix may change its files.
struct GameReport {
    check::Rendered rendered;
    FixPlaces places{};
};

// The check of every game found from `start`, each report written when
// `print`; the highest of their statuses.
int CheckGames(const Arguments& arguments, const fs::path& start,
               const std::function<void(std::string_view)>& write, bool print,
               std::vector<GameReport>& reports) {
    check::Report search;
    if (const std::optional<std::string> home = check::sys::home_line()) {
        search.add(*home);
    }
    const std::vector<GameToCheck> games = FindGames(start, arguments.folder.has_value(), search);
    if (games.empty()) {
        reports.push_back({Render(search.findings)});
        if (print) {
            write(reports.back().rendered.text);
        }
        return reports.back().rendered.exit_status;
    }
    std::string lines;
    for (const check::Finding& finding : search.findings) {
        lines += finding.line + "\n";
    }
    if (print) {
        write(lines);
    }
    // One report for each game, each with its verdict; the status is
    // the highest of theirs (a failed check, then a plugin that will
    // not run, then a game that stops).
    int status = check::exit_status::starts;
    for (std::size_t i = 0; i < games.size(); ++i) {
        // The plugin reads its files relative to the current
        // directory: the game's folder.
        std::error_code error;
        const fs::path& folder = games[i].view.game_folder();
        fs::current_path(folder, error);
        const auto unreadable = error ? check::WhyUnreadable(folder) : std::nullopt;
        if (error && !unreadable) {
            throw std::system_error(error, "cannot enter " + Utf8(folder));
        }
        check::Report report;
        for (const check::Finding& finding : games[i].said) {
            report.add(finding);
        }
        for (const std::string& line : games[i].lines) {
            report.add(line);
        }
        for (const check::Finding& note : games[i].notes) {
            report.add(note);
        }
        FixPlaces places;
        if (unreadable) {
            report.add(check::UnreadableFolder(folder, *unreadable));
        } else if (!games[i].unchecked) {
            CheckFolder(arguments, games[i], report, places);
        }
        reports.push_back({Render(report.findings), std::move(places)});
        if (print) {
            write(i == 0 ? reports.back().rendered.text : "\n" + reports.back().rendered.text);
        }
        status = std::max(status, reports.back().rendered.exit_status);
    }
    return status;
}

// The local time as a backup folder's name gives it.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    char text[32] = {};
    const std::tm* local = std::localtime(&now);
    if (local == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", local) == 0) {
        return std::to_string(now);
    }
    return text;
}

// A backup folder of --fix that is not there yet, in `place`.
fs::path NewBackupFolder(const fs::path& place, const check::FixFiles& files) {
    const std::string name = check::BackupName(Now());
    fs::path folder = place / fs::u8path(name);
    for (int n = 2; files.exists(folder); ++n) {
        folder = place / fs::u8path(name + " (" + std::to_string(n) + ")");
    }
    return folder;
}

// A line of --fix or --undo: a path with a line break in it must not
// start a line of its own, as in the report (Verdict.h).
std::string Said(std::string_view line) {
    return SFSE::escape_control(line) + "\n";
}

// --fix for one game's report: the changes listed, asked for, made. Whether
// anything was changed.
bool FixGame(const GameReport& report, const Arguments& arguments,
             const std::function<void(std::string_view)>& write, const check::FixFiles& files) {
    const std::vector<check::PlannedStep> plan =
        check::PlanFixes(report.rendered.fixes, report.places.bounds, files);
    std::string listed;
    std::size_t changes = 0;
    for (const check::PlannedStep& planned : plan) {
        if (!planned.by_hand) {
            listed += Said("change " + std::to_string(++changes) + ": " +
                           check::Words(check::Fix{{planned.step}}));
        }
    }
    for (const check::PlannedStep& planned : plan) {
        if (planned.by_hand) {
            listed += Said("yours to do: " + check::Words(check::Fix{{planned.step}}) + " (" +
                           *planned.by_hand + ")");
        }
    }
    if (changes == 0) {
        write("\n" + listed + "fix: nothing here that this tool can change itself\n");
        return false;
    }
    const fs::path backup = NewBackupFolder(report.places.backups.front(), files);
    write("\n" + listed +
          Said("backup: what the changes remove or change is kept first in " + Utf8(backup)));
    if (!arguments.yes) {
        write("Make " + std::string(changes == 1 ? "this change" : "these changes") +
              "? Type y and press Enter for yes, anything else for no.\n");
        std::string answer;
        std::getline(std::cin, answer); // none at the end of the input: no
        while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' ')) {
            answer.pop_back();
        }
        if (answer != "y" && answer != "Y" && answer != "yes" && answer != "Yes") {
            write("fix: nothing changed\n");
            return false;
        }
    }
    std::string done;
    for (const std::string& line : check::DoFixes(plan, backup, files).lines) {
        done += Said(line);
    }
    write(done);
    return true;
}

} // namespace

int check::Run(const std::vector<std::string>& args) {
    const check::CommandLine given =
        ParseCommandLine(args, sys::path_style(), sys::home_folder(), [](const std::string& path) {
            std::error_code error;
            const fs::file_status status = fs::status(fs::u8path(path), error);
            return fs::is_directory(status) ? PathKind::folder
                   : fs::exists(status)     ? PathKind::file
                                            : PathKind::nothing;
        });
    // Every line leaves through these two: the report, the bad argument and
    // the tool's own fault alike.
    const Account account = sys::account();
    const auto write = [&](std::string_view text) {
        sys::write_out(PasteSafe(text, account, given.full_paths));
    };
    const auto write_error = [&](std::string_view text) {
        sys::write_err(PasteSafe(text, account, given.full_paths));
    };
    if (given.help) {
        write(kUsage);
        return exit_status::starts;
    }
    if (given.error) {
        write_error("stillfront-check: " + *given.error + "\n");
        return exit_status::bad_arguments;
    }
    Arguments arguments;
    arguments.full_paths = given.full_paths;
    arguments.action = given.action;
    arguments.yes = given.yes;
    if (given.folder) {
        arguments.folder = fs::u8path(*given.folder);
    }
    if (given.documents) {
        arguments.documents = Absolute(fs::u8path(*given.documents));
    }
    const fs::path start = Absolute(arguments.folder.value_or(fs::path(".")));
    // What Config::Load and the log folder's query log is said by the report.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("stillfront-check"));

    return RunGuarded(
        [&] {
            std::vector<GameReport> reports;
            const FixFiles files = SystemFixFiles();
            switch (arguments.action) {
            case FixRequest::none:
                return CheckGames(arguments, start, write, true, reports);
            case FixRequest::list_steps: {
                const int status = CheckGames(arguments, start, write, false, reports);
                // Each field made safe to paste on its own: the tabs between
                // them are the listing's, not quoted bytes to escape.
                for (const GameReport& report : reports) {
                    const std::string listed =
                        PlanListing(PlanFixes(report.rendered.fixes, report.places.bounds, files));
                    std::string out;
                    std::size_t field = 0;
                    for (std::size_t at = 0; at <= listed.size(); ++at) {
                        if (at == listed.size() || listed[at] == '\t' || listed[at] == '\n') {
                            out += PasteSafe(std::string_view(listed).substr(field, at - field),
                                             account, given.full_paths);
                            if (at < listed.size()) {
                                out += listed[at];
                            }
                            field = at + 1;
                        }
                    }
                    sys::write_out(out);
                }
                return status;
            }
            case FixRequest::fix: {
                CheckGames(arguments, start, write, true, reports);
                bool changed = false;
                for (const GameReport& report : reports) {
                    changed = FixGame(report, arguments, write, files) || changed;
                }
                if (!changed) {
                    return std::max_element(reports.begin(), reports.end(),
                                            [](const GameReport& a, const GameReport& b) {
                                                return a.rendered.exit_status <
                                                       b.rendered.exit_status;
                                            })
                        ->rendered.exit_status;
                }
                write("\nchecked again after the changes:\n");
                std::vector<GameReport> again;
                return CheckGames(arguments, start, write, true, again);
            }
            case FixRequest::undo: {
                CheckGames(arguments, start, write, false, reports);
                std::vector<fs::path> places;
                for (const GameReport& report : reports) {
                    places.insert(places.end(), report.places.backups.begin(),
                                  report.places.backups.end());
                }
                const std::optional<fs::path> backup = NewestBackup(places, files);
                std::string said;
                if (!backup) {
                    said = "undo: nothing to put back: no backup of stillfront-check --fix";
                    for (std::size_t i = 0; i < places.size(); ++i) {
                        said += (i == 0                   ? " in "
                                 : i + 1 == places.size() ? " or "
                                                          : ", ") +
                                Utf8(places[i]);
                    }
                    said = Said(said);
                } else {
                    said = Said("undo: " + Utf8(*backup));
                    for (const std::string& line : UndoFixes(*backup, files).lines) {
                        said += Said(line);
                    }
                }
                write(said + "\nchecked again:\n");
                std::vector<GameReport> again;
                return CheckGames(arguments, start, write, true, again);
            }
            }
            return exit_status::tool_failed;
        },
        write, Plugin::VERSION_TEXT);
}
