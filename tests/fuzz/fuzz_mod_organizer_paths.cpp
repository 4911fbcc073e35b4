// The paths of a Mod Organizer 2 instance, any bytes: its ModOrganizer.ini,
// then after a zero byte its profile's modlist.txt (one enabled mod "A" when
// there is none), in an instance folder that holds profiles/Default and
// mods/A. Whatever the instance says, reading it never fails: each error and
// note is one line; an instance that reads has its game, profile and mods at
// absolute folders written without "." or ".." (the ini's relative paths are
// the instance folder's), made of the instance folder's and the ini's own
// names; the overwrite folder is the first layer; the mods whose names are
// plain names lie side by side in one folder; and a folder inside its game
// is found to be the instance's from outside it.

#include "FuzzCheck.h"
#include "GameFiles.h"
#include "ModManagers.h"
#include "ModOrganizer.h"
#include "SFSE/AsciiCase.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One instance folder per process, its files written again for each input.
const fs::path& instance_folder() {
    static const fs::path folder = [] {
        const fs::path path = fuzz::scratch_folder("mo2");
        std::error_code error;
        fs::create_directories(path / "profiles" / "Default", error);
        fs::create_directories(path / "mods" / "A", error);
        return path;
    }();
    return folder;
}

void write(const fs::path& path, std::string_view text) {
    fuzz::write_file(path, text);
}

// The report's writer escapes every control character but the line break.
bool one_line(std::string_view text) {
    return text.find('\n') == std::string_view::npos;
}

// Written as a lexically normal absolute path with no "." or ".." segment.
bool plain_absolute(const fs::path& path) {
    if (!path.is_absolute() || path.lexically_normal() != path) {
        return false;
    }
    return std::none_of(path.begin(), path.end(),
                        [](const fs::path& segment) { return segment == "." || segment == ".."; });
}

// Every segment of `path` past its root is one of `folder`'s, a name the
// instance gives its folders, or a part of `written`, in any letter case (a
// folder is found in the case it has on disk).
bool made_of(const fs::path& path, const fs::path& folder, std::string_view written) {
    const std::string written_folded = SFSE::ascii_folded(written);
    for (const fs::path& segment : path.relative_path()) {
        const std::string name = SFSE::ascii_folded(check::Utf8(segment));
        // %BASE_DIR% stands for the base directory's text, with whatever follows it.
        const bool in_folder = std::any_of(folder.begin(), folder.end(), [&](const fs::path& part) {
            const std::string base = SFSE::ascii_folded(check::Utf8(part));
            return name.starts_with(base) &&
                   written_folded.find(name.substr(base.size())) != std::string::npos;
        });
        const bool named =
            name == "profiles" || name == "mods" || name == "overwrite" || name == "default";
        if (!in_folder && !named && written_folded.find(name) == std::string::npos) {
            return false;
        }
    }
    return true;
}

bool plain_name(std::string_view name) {
    return name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    const std::string_view ini = input.substr(0, zero);
    const std::string_view list =
        zero == std::string_view::npos ? std::string_view("+A\n") : input.substr(zero + 1);
    const fs::path& folder = instance_folder();
    write(folder / "ModOrganizer.ini", ini);
    write(folder / "profiles" / "Default" / "modlist.txt", list);

    const check::ModOrganizerInstance instance = check::ReadModOrganizerInstance(folder);
    for (const std::string& error : instance.errors) {
        FUZZ_CHECK(!error.empty() && one_line(error));
    }
    for (const std::string& note : instance.notes) {
        FUZZ_CHECK(one_line(note));
    }
    for (const std::string& path : instance.unmapped) {
        FUZZ_CHECK(!path.empty() && one_line(path));
    }
    // Off Windows a Windows path maps only through a prefix's drive links, and
    // the instance's folder lies in no prefix here: its folders are unknown.
    if (!instance.errors.empty() || !instance.unmapped.empty()) {
        return 0;
    }
    // The ini's paths as written, its escapes undone.
    const check::ModOrganizerIni read = check::ParseModOrganizerIni(ini);
    const std::string written = read.game_path + '\n' + read.base_directory + '\n' +
                                read.mod_directory + '\n' + read.profiles_directory + '\n' +
                                read.overwrite_directory + '\n' + read.selected_profile + '\n' +
                                std::string(list);
    FUZZ_CHECK(plain_absolute(instance.game_folder) &&
               made_of(instance.game_folder, folder, written));
    FUZZ_CHECK(check::IsFolder(instance.profile_folder));
    FUZZ_CHECK(!instance.enabled.empty() && instance.enabled.front().name == "overwrite");
    std::optional<fs::path> mods;
    for (const auto* layers : {&instance.enabled, &instance.disabled}) {
        for (const check::ModLayer& layer : *layers) {
            const bool overwrite = &layer == &instance.enabled.front();
            if (!overwrite && !plain_name(layer.name)) {
                continue; // a name Mod Organizer 2 never gives a mod: "..", "a/b"
            }
            FUZZ_CHECK(plain_absolute(layer.folder) && made_of(layer.folder, folder, written));
            if (overwrite) {
                continue;
            }
            FUZZ_CHECK(list.find(layer.name) != std::string_view::npos);
            if (!mods) {
                mods = layer.folder.parent_path();
            }
            FUZZ_CHECK(layer.folder.parent_path() == *mods);
        }
    }
    const fs::path start = instance.game_folder / "Data";
    const fs::path instances[] = {folder};
    FUZZ_CHECK(check::FindModOrganizerInstance(start, instances) == folder);
    return 0;
}
