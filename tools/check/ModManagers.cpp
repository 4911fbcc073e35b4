#include "ModManagers.h"

#include "GameFiles.h"
#include "ModOrganizer.h"
#include "PathIdentity.h"
#include "SFSE/AsciiCase.h"
#include "SFSE/Escape.h"
#include "WholeFile.h"
#include "WineDrives.h"

#include <algorithm>

namespace check {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view ini_name = "ModOrganizer.ini";

bool HoldsIni(const fs::path& folder) {
    const fs::path ini = FindIgnoringCase(folder, ini_name);
    std::error_code error;
    return fs::is_regular_file(ini, error);
}

// Windows names a Windows path as it is; elsewhere it is Wine's view of a
// Linux one, for the prefix's drive links to map.
constexpr bool kWindowsPaths = fs::path::preferred_separator == '\\';

// A path that Mod Organizer 2 wrote (either slash, as Qt does), relative
// ones below `base`; off Windows, an absolute Windows one through the drive
// links of `prefixes` (WineDrives.h), and nothing when none maps it.
std::optional<fs::path> WrittenPath(std::string_view text, const fs::path& base,
                                    std::span<const fs::path> prefixes) {
    if (!kWindowsPaths && IsWindowsAbsolute(text)) {
        return MapThroughPrefixes(text, prefixes);
    }
    std::string generic(text);
    std::replace(generic.begin(), generic.end(), '\\', '/');
    while (generic.size() > 1 && generic.back() == '/') {
        generic.pop_back();
    }
    fs::path path = fs::u8path(generic);
    return path.is_absolute() ? path.lexically_normal() : (base / path).lexically_normal();
}

// Whether `path` is `folder` or lies below it, segment by segment in any
// ASCII letter case (Windows' rule for the folders a manager names).
bool Within(const fs::path& path, const fs::path& folder) {
    auto at = path.begin();
    for (const fs::path& segment : folder) {
        if (segment.empty()) {
            continue;
        }
        while (at != path.end() && at->empty()) {
            ++at;
        }
        if (at == path.end() || !SFSE::equal_ignoring_ascii_case(Utf8(*at), Utf8(segment))) {
            return false;
        }
        ++at;
    }
    return true;
}

// Whether `path` lies in the game's folder `game`: Within it, or one of
// its folders the very folder as the system sees it (SameFolder: a link, an
// 8.3 short name, a verbatim prefix).
bool InGame(const fs::path& path, const fs::path& game) {
    if (Within(path, game)) {
        return true;
    }
    if (game.empty()) {
        return false;
    }
    for (fs::path folder = path;; folder = folder.parent_path()) {
        if (SameFolder(folder, game)) {
            return true;
        }
        if (!folder.has_relative_path()) {
            return false;
        }
    }
}

// An error's or a note's line: Qt's escapes may put a line break in a name
// or a path the instance gives, and each stays one line of the report.
std::string OneLine(const std::string& text) {
    return SFSE::escape_control(text);
}

std::optional<std::string> ReadText(const fs::path& file, std::string& text) {
    const tools::whole_file read = tools::read_whole_file(file);
    if (!read) {
        return read.error;
    }
    text.assign(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    return std::nullopt;
}

} // namespace

std::optional<fs::path> FindModOrganizerInstance(const fs::path& start,
                                                 std::span<const fs::path> global_instances) {
    for (fs::path folder = start;; folder = folder.parent_path()) {
        if (HoldsIni(folder)) {
            return folder;
        }
        if (!folder.has_relative_path()) {
            break;
        }
    }
    for (const fs::path& instance : global_instances) {
        if (!HoldsIni(instance)) {
            continue;
        }
        const ModOrganizerInstance read = ReadModOrganizerInstance(instance);
        if (read.errors.empty() && read.unmapped.empty() &&
            (InGame(start, read.game_folder) ||
             std::any_of(read.enabled.begin(), read.enabled.end(),
                         [&](const ModLayer& mod) { return Within(start, mod.folder); }) ||
             std::any_of(read.disabled.begin(), read.disabled.end(),
                         [&](const ModLayer& mod) { return Within(start, mod.folder); }))) {
            return instance;
        }
    }
    return std::nullopt;
}

ModOrganizerInstance ReadModOrganizerInstance(const fs::path& folder,
                                              std::span<const fs::path> usual_prefixes) {
    ModOrganizerInstance instance;
    instance.folder = folder;
    const fs::path ini_path = FindIgnoringCase(folder, ini_name);
    std::string text;
    if (auto error = ReadText(ini_path, text)) {
        instance.errors.push_back(OneLine(Shown(ini_path) + ": " + *error));
        return instance;
    }
    const ModOrganizerIni ini = ParseModOrganizerIni(text);
    if (ini.error) {
        instance.errors.push_back(OneLine(Shown(ini_path) + ": " + *ini.error));
        return instance;
    }
    // The instance ran in the prefix that holds it; one outside every
    // prefix (a portable one) in one of the usual ones.
    const std::optional<fs::path> own_prefix = PrefixHolding(folder);
    const std::span<const fs::path> prefixes =
        own_prefix ? std::span<const fs::path>(&*own_prefix, 1) : usual_prefixes;
    // A path written in Windows' form that no prefix maps is said, never
    // taken for a folder below the instance.
    const auto written = [&](std::string_view key, const std::string& value,
                             const fs::path& relative_to) -> std::optional<fs::path> {
        std::optional<fs::path> path = WrittenPath(value, relative_to, prefixes);
        if (!path) {
            instance.unmapped.push_back(std::string(key) + "=" + value);
        }
        return path;
    };
    instance.profile = ini.selected_profile;
    const std::optional<fs::path> game_folder = written("gamePath", ini.game_path, folder);
    const std::optional<fs::path> base =
        ini.base_directory.empty() ? folder : written("base_directory", ini.base_directory, folder);
    if (!base) {
        return instance;
    }
    instance.game_folder = game_folder.value_or(fs::path());
    // Each of the instance's folders: its own setting (which may start with
    // %BASE_DIR%), else its name in the base directory.
    const auto directory = [&](std::string_view key, const std::string& setting,
                               std::string_view name) -> std::optional<fs::path> {
        if (setting.empty()) {
            return FindIgnoringCase(*base, name);
        }
        constexpr std::string_view base_dir = "%BASE_DIR%";
        return setting.starts_with(base_dir)
                   ? written(key, Utf8(*base) + setting.substr(base_dir.size()), folder)
                   : written(key, setting, folder);
    };
    const std::optional<fs::path> profiles =
        directory("profiles_directory", ini.profiles_directory, "profiles");
    const std::optional<fs::path> mods = directory("mod_directory", ini.mod_directory, "mods");
    const std::optional<fs::path> overwrite =
        directory("overwrite_directory", ini.overwrite_directory, "overwrite");
    if (!profiles || !mods || !overwrite) {
        return instance;
    }
    instance.profile_folder = FindIgnoringCase(*profiles, fs::u8path(ini.selected_profile));
    if (!IsFolder(instance.profile_folder)) {
        instance.errors.push_back(OneLine("no folder for the selected profile \"" +
                                          ini.selected_profile +
                                          "\": " + Shown(instance.profile_folder)));
        return instance;
    }
    const fs::path modlist_path = FindIgnoringCase(instance.profile_folder, "modlist.txt");
    if (auto error = ReadText(modlist_path, text)) {
        instance.errors.push_back(OneLine(Shown(modlist_path) + ": " + *error));
        return instance;
    }
    const ModList list = ParseModList(text);
    if (list.error) {
        instance.errors.push_back(OneLine(Shown(modlist_path) + ": " + *list.error));
        return instance;
    }
    instance.enabled.push_back({"overwrite", *overwrite, true});
    for (const ModListEntry& entry : list.entries) {
        if (entry.separator || entry.state == ModListEntry::State::unmanaged) {
            continue; // a heading, or files already in the game's own Data folder
        }
        // The mods' folder listed once for all of them, not once a mod.
        ModLayer layer{entry.name,
                       instance.listings->find_ignoring_case(*mods, fs::u8path(entry.name)).path,
                       false};
        if (entry.state == ModListEntry::State::disabled) {
            instance.disabled.push_back(std::move(layer));
            continue;
        }
        if (!IsFolder(layer.folder)) {
            instance.notes.push_back(OneLine("the mod \"" + entry.name +
                                             "\" is enabled but has no folder " +
                                             Shown(layer.folder)));
        }
        instance.enabled.push_back(std::move(layer));
    }
    const fs::path settings = FindIgnoringCase(instance.profile_folder, "settings.ini");
    if (!ReadText(settings, text) && HasLocalSettings(text)) {
        instance.profile_ini_folder = instance.profile_folder;
    }
    return instance;
}

GameView ViewThrough(const ModOrganizerInstance& instance) {
    return GameView(instance.game_folder, instance.enabled, instance.disabled, instance.listings);
}

std::vector<fs::path> VortexStagingFolders(std::span<const fs::path> app_data,
                                           std::span<const fs::path> prefixes) {
    const fs::path below = fs::path("Vortex") / "starfield" / "mods";
    std::vector<fs::path> roaming(app_data.begin(), app_data.end());
    for (const fs::path& prefix : prefixes) {
        const fs::path users = FindIgnoringCase(prefix, fs::path("drive_c") / "users");
        for (const FolderEntry& user : ListFolder(users)) {
            if (user.is_folder) {
                roaming.push_back(FindIgnoringCase(users / fs::u8path(user.name),
                                                   fs::path("AppData") / "Roaming"));
            }
        }
    }
    std::vector<fs::path> staging;
    for (const fs::path& folder : roaming) {
        const fs::path mods = FindIgnoringCase(folder, below);
        if (IsFolder(mods)) {
            staging.push_back(mods);
        }
    }
    return staging;
}

std::optional<StagedFile> FindInVortexStaging(std::span<const fs::path> staging,
                                              const fs::path& relative) {
    fs::path below_data;
    if (!relative.empty() && SFSE::equal_ignoring_ascii_case(Utf8(*relative.begin()), "Data")) {
        for (auto at = std::next(relative.begin()); at != relative.end(); ++at) {
            below_data /= *at;
        }
    }
    for (const fs::path& folder : staging) {
        for (const FolderEntry& mod : ListFolder(folder)) {
            if (!mod.is_folder) {
                continue;
            }
            const fs::path mod_folder = folder / fs::u8path(mod.name);
            for (const fs::path& inside : {relative, below_data}) {
                const fs::path path = FindIgnoringCase(mod_folder, inside);
                std::error_code error;
                if (!inside.empty() && fs::is_regular_file(path, error)) {
                    return StagedFile{mod_folder, path};
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<fs::path> VortexStagingMod(const fs::path& start) {
    std::vector<fs::path> segments(start.begin(), start.end());
    for (std::size_t i = 0; i + 3 < segments.size(); ++i) {
        if (SFSE::equal_ignoring_ascii_case(Utf8(segments[i]), "Vortex") &&
            SFSE::equal_ignoring_ascii_case(Utf8(segments[i + 2]), "mods")) {
            fs::path mod;
            for (std::size_t j = 0; j <= i + 3; ++j) {
                mod /= segments[j];
            }
            return mod;
        }
    }
    return std::nullopt;
}

} // namespace check
