#include "FolderFindings.h"

#include "ExtenderCheck.h"
#include "GameFiles.h"
#include "ModManagers.h"
#include "NearMissLines.h"
#include "Plugin/Version.h"
#include "PluginCheck.h"
#include "PluginDll.h"
#include "REL/LibraryName.h"
#include "SFSE/AsciiCase.h"
#include "System.h"
#include "TextEncoding.h"
#include "WholeFile.h"

#include <algorithm>
#include <fmt/format.h>
#include <system_error>
#include <utility>

namespace check {
namespace fs = std::filesystem;
namespace {

// The first file named `name` (in any letter case) at most a few folders
// down in `folder`, those first: what an extracted archive holds. Each
// folder listed through the view's listings.
std::optional<fs::path> FindInside(const GameView& view, const fs::path& folder,
                                   std::string_view name, int depth = 0) {
    const std::vector<FolderEntry>& entries = view.entries(folder);
    for (const FolderEntry& entry : entries) {
        if (!entry.is_folder && SFSE::equal_ignoring_ascii_case(entry.name, name)) {
            return folder / fs::u8path(entry.name);
        }
    }
    for (const FolderEntry& entry : entries) {
        if (entry.is_folder && depth < 6) {
            if (auto found = FindInside(view, folder / fs::u8path(entry.name), name, depth + 1)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// Whether the file `name` is in the plugins folder, as a file.
bool InPlace(const Places& places, std::string_view name) {
    const fs::path path = FindIgnoringCase(places.plugins, fs::u8path(name));
    return !name.empty() && Present(path) && !IsFolder(path);
}

// Archives and extracted folders left in `folder`; the DLLs found inside
// extracted folders, for the DLL's line. One whose file is in place already
// is only said: its fix would stay once done.
void AddDownloads(const fs::path& folder, const Places& places, Report& report,
                  std::vector<std::string>& dlls_inside) {
    using enum NearMissKind;
    for (const NearMiss& download : FindDownloads(places.view.entries(folder))) {
        const fs::path path = folder / fs::u8path(download.name);
        const bool plugin = download.kind == plugin_archive || download.kind == plugin_folder;
        const std::string inside_name = plugin ? places.dll : places.library;
        Fix fix;
        if (InPlace(places, inside_name)) {
            std::string_view kind = NearMissKindText(download.kind);
            if (kind.ends_with(", not extracted")) {
                kind.remove_suffix(std::string_view(", not extracted").size());
            }
            report.add(fmt::format("download: {}: {}; {} is in place, so it may be deleted",
                                   Shown(path), kind, inside_name));
            continue;
        }
        if (download.kind == plugin_archive || download.kind == library_archive) {
            fix = Say(
                plugin
                    ? fmt::format(
                          "extract {} and move what its Data folder holds into {} (or install it "
                          "with a mod manager)",
                          Shown(path), Shown(places.game / "Data"))
                    : fmt::format("extract the .bin file in {} into {}", Shown(path),
                                  Shown(places.plugins)));
        } else if (const auto inside = inside_name.empty()
                                           ? std::nullopt
                                           : FindInside(places.view, path, inside_name)) {
            if (plugin) {
                dlls_inside.push_back(Shown(*inside));
            }
            fix = {{{.action = FixAction::move_files,
                     .path = Shown(inside->parent_path()),
                     .to = Shown(places.plugins)}}};
            fix.then({.action = FixAction::remove, .path = Shown(path)});
        } else {
            fix = Say(plugin ? fmt::format("move what {} holds into {}, then delete it",
                                           Shown(path), Shown(places.game / "Data"))
                             : fmt::format("move the .bin file in {} into {}", Shown(path),
                                           Shown(places.plugins)));
        }
        report.add({fmt::format("download: {}: {}", Shown(path), NearMissKindText(download.kind)),
                    Effect::none,
                    {},
                    std::move(fix),
                    plugin ? Subject::dll : Subject::library,
                    true});
    }
}

// A DLL under the plugin's name or one meant for it, examined as the script
// extender loads it.
PluginDll ExamineDllRead(const tools::whole_file& read) {
    return read ? ExaminePluginDll(read.bytes, Plugin::NAME)
                : PluginDll{"cannot be read (" + read.error + ")", std::nullopt};
}

PluginDll ExamineDllFile(const fs::path& path) {
    return ExamineDllRead(tools::read_whole_file(path));
}

// What a layer is, for a line about a file in it.
std::string LayerName(const SeenFile& file) {
    if (file.mod == nullptr) {
        return "the game's own Data folder";
    }
    if (file.mod->overwrite) {
        return "the overwrite folder of Mod Organizer 2";
    }
    return "the mod \"" + file.mod->name + "\"";
}

// Whether the mod holds nothing but files of this plugin below SFSE\Plugins
// (and the manager's own meta.ini): another install of the plugin, which
// the manager disables as a whole.
bool OnlyThePlugin(const GameView& view, const ModLayer& mod) {
    const auto only = [&](const fs::path& folder, auto&& allowed) {
        const std::vector<FolderEntry>& entries = view.entries(folder);
        return !entries.empty() && std::all_of(entries.begin(), entries.end(), allowed);
    };
    const std::string product = SFSE::ascii_folded(Plugin::PRODUCT_NAME);
    const fs::path sfse = FindIgnoringCase(mod.folder, "SFSE");
    const fs::path plugins = FindIgnoringCase(sfse, "Plugins");
    return only(mod.folder,
                [](const FolderEntry& entry) {
                    return (entry.is_folder &&
                            SFSE::equal_ignoring_ascii_case(entry.name, "SFSE")) ||
                           (!entry.is_folder &&
                            SFSE::equal_ignoring_ascii_case(entry.name, "meta.ini"));
                }) &&
           only(sfse,
                [](const FolderEntry& entry) {
                    return entry.is_folder &&
                           SFSE::equal_ignoring_ascii_case(entry.name, "Plugins");
                }) &&
           only(plugins, [&](const FolderEntry& entry) {
               return !entry.is_folder && SFSE::ascii_folded(entry.name).starts_with(product);
           });
}

// A second copy's fix in the mod manager's terms: another mod that is only
// the plugin is disabled in the manager; else the copy is deleted where it
// lies (in the game's own Data, the overwrite folder, or a mod of more).
Fix CopyFix(const GameView& view, const SeenFile& copy, const SeenFile& dll) {
    if (copy.mod != nullptr && copy.mod != dll.mod && !copy.mod->overwrite &&
        OnlyThePlugin(view, *copy.mod)) {
        return DisableMod(copy.mod->name);
    }
    return Delete(Shown(copy.path));
}

// The DLL the script extender loads, examined as it loads it, beside the
// plugin of this tool's own version; and whether the extender then loads
// the plugin.
NotLoaded ExamineDll(const fs::path& path, Report& report) {
    const tools::whole_file read = tools::read_whole_file(path);
    std::error_code error;
    if (!read && fs::is_regular_file(path, error)) {
        // A file this account may not read may load all the same for the
        // account that plays the game.
        report.add({fmt::format("dll: {}: cannot be read ({}); whether the script extender "
                                "can load it is unknown",
                                Shown(path), read.error),
                    Effect::unknown,
                    fmt::format("whether the script extender can load {} is unknown (this "
                                "account may not read it)",
                                Shown(path)),
                    Say(sys::permission_fix(Shown(path))), Subject::dll});
        return std::nullopt;
    }
    const REL::Version tool{static_cast<std::uint16_t>(Plugin::VERSION_MAJOR),
                            static_cast<std::uint16_t>(Plugin::VERSION_MINOR),
                            static_cast<std::uint16_t>(Plugin::VERSION_PATCH),
                            static_cast<std::uint16_t>(Plugin::VERSION_BUILD)};
    return CheckPluginDll(Shown(path), ExamineDllRead(read), {Plugin::NAME, tool}, report);
}

// A file beside the plugin's DLL `dll` that the script extender loads as
// well, in any layer: a second copy of the plugin to remove, or what else it
// is. One that a higher layer hides (`hider`) the game started through the
// mod manager does not load; the game's own, started without it, does.
void AddDllCopy(const GameView& view, const SeenEntry& copy, const SeenFile& dll,
                const SeenFile* hider, Report& report) {
    const std::string shown = ShownWithOrigin(copy.file);
    const PluginDll examined = ExamineDllFile(copy.file.path);
    const std::string hidden =
        hider == nullptr
            ? std::string{}
            : fmt::format(
                  ", hidden by the one in {} while the game starts through the mod manager{}",
                  LayerName(*hider),
                  copy.file.mod == nullptr
                      ? "; started without it, the script extender loads this one"
                      : "");
    if (!examined.fault) {
        report.add(
            {hider == nullptr
                 ? fmt::format("dll: {}: a second copy, which the script extender loads as well",
                               shown)
                 : fmt::format("dll: {}: a second copy{}", shown, hidden),
             Effect::none,
             {},
             CopyFix(view, copy.file, dll),
             Subject::dll});
        return;
    }
    // Another plugin's DLL is that plugin's to keep, whatever its name.
    report.add({fmt::format("dll: {}: {}, not a second copy of this plugin{}", shown,
                            *examined.fault, hidden),
                Effect::none,
                {},
                examined.other_plugin ? Fix{} : CopyFix(view, copy.file, dll),
                Subject::dll});
}

// The DLLs the game sees in the plugins folder (`visible`, every layer's),
// other than the plugin's name and its `copies` (PluginCopies), that carry
// this plugin's record: the script extender loads each as this plugin.
std::vector<SeenEntry> RenamedPlugins(std::span<const SeenEntry> visible, std::string_view dll,
                                      std::span<const std::string> copies) {
    std::vector<SeenEntry> renamed;
    for (const SeenEntry& seen : visible) {
        const std::string& name = seen.entry.name;
        const bool a_dll =
            !seen.entry.is_folder && name.size() > 4 &&
            SFSE::equal_ignoring_ascii_case(std::string_view(name).substr(name.size() - 4), ".dll");
        if (a_dll && !SFSE::equal_ignoring_ascii_case(name, dll) &&
            std::find(copies.begin(), copies.end(), name) == copies.end() &&
            !ExamineDllFile(seen.file.path).fault) {
            renamed.push_back(seen);
        }
    }
    return renamed;
}

// The names beside the DLL's missing place that look meant for it, each file
// among them examined as the script extender would load it once renamed: a
// cut or foreign DLL is said for what it is, and is never the one renamed.
// `examined` is the one the extender loads as the plugin, said already.
void AddDllNearMisses(const GameView& view, std::string_view dll_name, std::string_view examined,
                      Report& report) {
    AddNearMisses("dll", Subject::dll, view, PluginsFolder(), dll_name, report, {},
                  [examined](const fs::path& path) -> NearMissExamined {
                      const PluginDll dll = ExamineDllFile(path);
                      if (!dll.fault) {
                          return {};
                      }
                      const NearMissUse use =
                          dll.other_plugin ? NearMissUse::other_file : NearMissUse::damaged;
                      if (Utf8(path.filename()) == examined) {
                          return {use, {}};
                      }
                      return {use,
                              fmt::format("dll: {}: {}; renamed, the script extender could not "
                                          "load it as this plugin either",
                                          Shown(path), *dll.fault)};
                  });
}

// The files in the game's folder, Data and Data\SFSE named with an archive's
// folders, backslashes and all (FindBackslashNames), each named for the file
// it was meant to be, with the command that moves it there typed in the
// folder: the name holds what a shell reads as escapes, so it is quoted.
void AddBackslashNames(const Places& places, Report& report) {
    const std::string default_config = Utf8(fs::path(Config::default_path).filename());
    const std::string custom_config = Utf8(fs::path(Config::custom_path).filename());
    for (const fs::path& folder : {places.game, FindIgnoringCase(places.game, "Data"),
                                   FindIgnoringCase(places.game, fs::path("Data") / "SFSE")}) {
        for (const BackslashName& found : FindBackslashNames(ListFolder(folder))) {
            const std::string& name = found.meant.back();
            const auto is = [&name](std::string_view file) {
                return !file.empty() && SFSE::equal_ignoring_ascii_case(name, file);
            };
            const auto [key, subject] =
                is(places.dll)       ? std::pair{"dll", Subject::dll}
                : is(default_config) ? std::pair{"config", Subject::default_config}
                : is(custom_config)  ? std::pair{"config", Subject::custom_config}
                : is(places.library) ? std::pair{"library", Subject::library}
                                     : std::pair{"file", Subject::other};
            fs::path meant;
            std::string meant_text;
            for (const std::string& part : found.meant) {
                meant /= fs::u8path(part);
                meant_text += (meant_text.empty() ? "" : "/") + part;
            }
            const bool there = Present(folder / meant);
            const FixStep typed = there ? FixStep{.action = FixAction::typed_remove,
                                                  .path = Shown(folder),
                                                  .name = found.name}
                                        : FixStep{.action = FixAction::typed_move,
                                                  .path = Shown(folder),
                                                  .to = meant_text,
                                                  .name = found.name};
            report.add({fmt::format("{}: {}: one file, its name holding an archive's folders with "
                                    "backslashes (a Windows archive unpacked by a tool that keeps "
                                    "them), meant to be {}{}",
                                    key, Shown(folder / fs::u8path(found.name)),
                                    Shown(folder / meant), there ? ", which is there already" : ""),
                        Effect::none,
                        {},
                        Fix{{typed}},
                        subject,
                        true});
        }
    }
}

} // namespace

// The plugins folder below the game's folder, as a relative path.
fs::path PluginsFolder() {
    fs::path folder;
    for (const std::string_view segment : REL::database::plugins_folder) {
        folder /= fs::path(segment);
    }
    return folder;
}

// Where the plugin's DLL lies, and the places a player or a mod manager
// might have put it that the script extender never looks in.
NotLoaded ExaminePluginPlace(const Places& places, const std::optional<fs::path>& documents,
                             Report& report) {
    std::vector<fs::path> wrong{places.game, places.game / "Data", places.game / "Data" / "SFSE",
                                places.game / "Data" / PluginsFolder(),
                                places.game / "SFSE" / "Plugins"};
    if (documents) {
        wrong.insert(wrong.end(), {*documents / "Data", *documents / PluginsFolder()});
    }
    std::vector<std::string> found;
    for (const fs::path& folder : wrong) {
        if (Present(folder / places.dll)) {
            found.push_back(Shown(folder / places.dll));
        }
    }
    Report downloads;
    for (const fs::path& folder : {places.plugins, places.game, places.game / "Data"}) {
        AddDownloads(folder, places, downloads, found);
    }
    const SeenFile seen = places.view.find(PluginsFolder() / places.dll);
    const fs::path& expected = seen.path;
    const bool present = Present(expected) && !IsFolder(expected);
    // The plugins folder of every layer: the script extender loads each DLL
    // the game sees there, whichever mod it comes from, whatever its name.
    const std::vector<SeenEntry> entries = places.view.list(PluginsFolder());
    const std::vector<SeenEntry> visible = places.view.seen(PluginsFolder());
    const std::vector<std::string> copies = PluginCopies(Names(visible), places.dll);
    const std::vector<SeenEntry> renamed = RenamedPlugins(visible, places.dll, copies);
    fs::path loaded = expected;
    NotLoaded not_loaded;
    if (present || (copies.empty() && renamed.empty())) {
        not_loaded = CheckPluginPlace(ShownWithOrigin(seen), present, found, report);
    } else if (!copies.empty()) {
        const SeenFile& copy = Named(visible, copies.front()).file;
        loaded = copy.path;
        not_loaded = CheckPluginPlace(ShownWithOrigin(copy), true, found, report);
    } else {
        loaded = renamed.front().file.path;
        not_loaded = CheckPluginPlace(ShownWithOrigin(renamed.front().file), true, found, report);
        report.add(fmt::format("dll: {}: this plugin's DLL under another name, which the script "
                               "extender loads all the same",
                               Shown(loaded)));
    }
    const bool loads = present || !copies.empty() || !renamed.empty();
    if (loads) {
        // The first reason in the extender's order: where it looks, then what it loads.
        const NotLoaded examined = ExamineDll(loaded, report);
        if (!not_loaded) {
            not_loaded = examined;
        }
    }
    if (!present) {
        AddDllNearMisses(places.view, places.dll, loads ? Utf8(loaded.filename()) : std::string{},
                         report);
        if (renamed.empty()) {
            AddModManagerMiss("dll", Subject::dll, places.view, PluginsFolder() / places.dll,
                              "the plugin's archive", report, places.vortex_staging);
        }
    }
    if (present) {
        // The DLL itself is among them, by its path on disk. A copy that a
        // higher layer hides is said with the one that hides it.
        const std::vector<std::string> all = PluginCopies(Names(entries), places.dll);
        for (const SeenEntry& entry : entries) {
            if (entry.file.path == expected ||
                std::find(all.begin(), all.end(), entry.entry.name) == all.end()) {
                continue;
            }
            const SeenFile* hider = nullptr;
            if (entry.hidden) {
                const std::string folded = SFSE::ascii_folded(entry.entry.name);
                hider = &std::find_if(entries.begin(), entries.end(), [&](const SeenEntry& above) {
                             return !above.hidden && SFSE::ascii_folded(above.entry.name) == folded;
                         })->file;
            }
            AddDllCopy(places.view, entry, seen, hider, report);
        }
    }
    // A DLL of this plugin under another name beside the one loaded.
    for (const SeenEntry& copy : renamed) {
        if (copy.file.path != loaded) {
            AddDllCopy(places.view, copy, seen, nullptr, report);
        }
    }
    AddBackslashNames(places, report);
    for (Finding& finding : downloads.findings) {
        report.add(std::move(finding));
    }
    return not_loaded;
}

NotLoaded ExamineExtender(const GameView& view, const REL::Version& version, Report& report) {
    std::vector<std::string> runtimes;
    for (const FolderEntry& entry : view.entries(view.game_folder())) {
        if (IsExtenderRuntime(entry.name)) {
            runtimes.push_back(entry.name);
        }
    }
    const fs::path loader = view.find("sfse_loader.exe").path;
    const std::string runtime = ExtenderRuntimeName(version);
    std::vector<ExtenderFile> examined;
    Report unreadable;
    for (const auto& [path, kind] :
         {std::pair{loader, REL::image_kind::program},
          std::pair{view.game_folder() / fs::u8path(runtime), REL::image_kind::dll}}) {
        ExtenderFile file{Utf8(path.filename()), Shown(path)};
        std::error_code error;
        if (const tools::whole_file read = tools::read_whole_file(path)) {
            file.fault = ExamineExtenderFile(read.bytes, kind);
        } else if (fs::is_directory(path, error)) {
            file.fault = "a folder, not a file";
        } else if (fs::is_regular_file(path, error)) {
            // The account that plays the game may read it all the same.
            unreadable.add({fmt::format("extender: {}: cannot be read ({}); whether Windows can "
                                        "load it is unknown",
                                        file.shown, read.error),
                            Effect::unknown,
                            fmt::format("whether Windows can load {} is unknown (this account "
                                        "may not read it)",
                                        file.shown),
                            Say(sys::permission_fix(file.shown)), Subject::extender});
        }
        examined.push_back(std::move(file));
    }
    const NotLoaded not_loaded =
        CheckExtender(version, Present(loader), runtimes, examined, report);
    for (Finding& finding : unreadable.findings) {
        report.add(std::move(finding));
    }
    return not_loaded;
}

ConfigFile ConfigFileAt(std::string_view relative, const Places& places,
                        const std::optional<fs::path>& starfield_documents) {
    const std::string name = Utf8(fs::path(relative).filename());
    const SeenFile seen = places.view.find(fs::path(relative));
    const fs::path& path = seen.path;
    const fs::path folder = path.parent_path();
    ConfigFile file{Shown(fs::absolute(path)) + Origin(seen), IsFolder(path)};
    const Subject subject =
        relative == Config::custom_path ? Subject::custom_config : Subject::default_config;
    std::error_code error;
    // Read as the plugin reads it, with its limit.
    if (const tools::whole_file read =
            tools::read_whole_file(path, tools::pipes::refused, Config::max_file_bytes)) {
        file.encoding = CheckTextEncoding(
            std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    } else if (read.failure == tools::read_failure::unreadable &&
               fs::is_regular_file(path, error)) {
        // The account that plays the game may read it all the same.
        file.unreadable = Finding{
            fmt::format("config: {} ({}): cannot be read ({}); whether the plugin reads its keys "
                        "is unknown",
                        file.shown, relative, read.error),
            Effect::unknown,
            fmt::format("whether the plugin reads {} is unknown (this account may not read it)",
                        file.shown),
            Say(sys::permission_fix(file.shown)), subject};
    } else if (read.failure == tools::read_failure::not_a_file ||
               read.failure == tools::read_failure::too_large ||
               read.failure == tools::read_failure::unreadable) {
        file.unread = read.error;
        file.not_a_file = read.failure == tools::read_failure::not_a_file;
    }
    Report beside;
    if (!Present(path)) {
        AddNearMisses("config", subject, places.view, fs::path(relative).parent_path(), name,
                      beside);
        std::vector<fs::path> wrong{places.game, places.game / "Data",
                                    places.game / "Data" / "SFSE"};
        if (starfield_documents) {
            wrong.insert(wrong.end(),
                         {starfield_documents->parent_path().parent_path(), *starfield_documents});
        }
        for (const fs::path& place : wrong) {
            const fs::path there = FindIgnoringCase(place, fs::u8path(name));
            if (Present(there)) {
                beside.add(
                    {fmt::format("config: {}: the plugin never reads it there", Shown(there)),
                     Effect::none,
                     {},
                     Move(Shown(there), Shown(places.plugins)),
                     subject,
                     true});
            }
        }
    }
    file.beside = std::move(beside.findings);
    return file;
}

// Which element each of the game's INI files already removes, by Keys::Elements.
IniRemovals ReadIniRemovals(const GameView& view, const std::optional<fs::path>& ini_folder) {
    std::vector<fs::path> paths{view.find("Starfield.ini").path};
    if (ini_folder) {
        for (const char* name : {"StarfieldPrefs.ini", "StarfieldCustom.ini"}) {
            paths.push_back(FindIgnoringCase(*ini_folder, name));
        }
    }
    std::vector<IniFile> files;
    for (const fs::path& path : paths) {
        if (const tools::whole_file read = tools::read_whole_file(path)) {
            files.push_back(
                {Shown(path),
                 std::string(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size())});
        }
    }
    const GameIniSettings settings = ReadGameIni(files);
    IniRemovals removals;
    for (const FlagKey& element : Keys::Elements) {
        removals.push_back(IniLinesToDelete(settings, element));
    }
    return removals;
}

} // namespace check
