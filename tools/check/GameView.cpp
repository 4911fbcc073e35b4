#include "GameView.h"

#include "GameFiles.h"
#include "SFSE/AsciiCase.h"

#include <algorithm>
#include <utility>

namespace check {
namespace fs = std::filesystem;
namespace {

// `relative` without its first segment when that is Data (in any letter
// case): the place inside a mod's folder.
std::optional<fs::path> BelowData(const fs::path& relative) {
    auto segment = relative.begin();
    if (segment == relative.end() || !SFSE::equal_ignoring_ascii_case(Utf8(*segment), "Data")) {
        return std::nullopt;
    }
    fs::path below;
    for (++segment; segment != relative.end(); ++segment) {
        below /= *segment;
    }
    return below;
}

std::optional<SeenFile> FirstHolding(const std::vector<ModLayer>& layers, const fs::path& below) {
    for (const ModLayer& layer : layers) {
        fs::path path = FindIgnoringCase(layer.folder, below);
        if (Present(path)) {
            return SeenFile{std::move(path), &layer};
        }
    }
    return std::nullopt;
}

} // namespace

GameView::GameView(fs::path game_folder) : game_(std::move(game_folder)) {}

GameView::GameView(fs::path game_folder, std::vector<ModLayer> mods, std::vector<ModLayer> disabled)
    : game_(std::move(game_folder)), mods_(std::move(mods)), disabled_(std::move(disabled)) {}

SeenFile GameView::find(const fs::path& relative) const {
    if (const auto below = BelowData(relative); below && !below->empty()) {
        if (auto found = FirstHolding(mods_, *below)) {
            return std::move(*found);
        }
    }
    return {FindIgnoringCase(game_, relative), nullptr};
}

std::vector<SeenFile> GameView::files_in(const fs::path& relative) const {
    std::vector<std::pair<fs::path, const ModLayer*>> folders;
    if (const auto below = BelowData(relative); below && !below->empty()) {
        for (const ModLayer& layer : mods_) {
            folders.emplace_back(FindIgnoringCase(layer.folder, *below), &layer);
        }
    }
    folders.emplace_back(FindIgnoringCase(game_, relative), nullptr);
    std::vector<SeenFile> files;
    for (const auto& [folder, layer] : folders) {
        for (const FolderEntry& entry : ListFolder(folder)) {
            const bool hidden = std::any_of(files.begin(), files.end(), [&](const SeenFile& seen) {
                return SFSE::equal_ignoring_ascii_case(Utf8(seen.path.filename()), entry.name);
            });
            if (!entry.is_folder && !hidden) {
                files.push_back({folder / fs::u8path(entry.name), layer});
            }
        }
    }
    return files;
}

std::optional<SeenFile> GameView::in_disabled(const fs::path& relative) const {
    const auto below = BelowData(relative);
    if (!below || below->empty()) {
        return std::nullopt;
    }
    return FirstHolding(disabled_, *below);
}

std::string Origin(const SeenFile& file) {
    if (file.mod == nullptr) {
        return "";
    }
    if (file.mod->overwrite) {
        return " (the overwrite folder of Mod Organizer 2)";
    }
    return " (mod \"" + file.mod->name + "\")";
}

std::string ShownWithOrigin(const SeenFile& file) {
    return Shown(file.path) + Origin(file);
}

} // namespace check
