/*
 * Merges a mod manager's folders with the game's own to answer which file is seen at a path. Paths
 * under Data lose that first segment and are tried in each mod in priority order, then in the
 * game's folder with the full path. Folder lookups go through the shared FolderListings. Results
 * point at the view's own ModLayer objects, so they must not outlive the view that gave them.
 */
#include "GameView.h"

#include "GameFiles.h"
#include "SFSE/AsciiCase.h"

#include <set>
#include <utility>

namespace check {
namespace fs = std::filesystem;
namespace {

// `relative` without its first segment when that is Data (in any letter
// case): the place inside a mod's folder.
std::optional<fs::path> BelowData(const fs::path& relative) {
    // No value means the path is not under Data, while an empty path means Data itself. Callers
    // treat the two differently.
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

std::optional<SeenFile> FirstHolding(FolderListings& listings, const std::vector<ModLayer>& layers,
                                     const fs::path& below) {
    for (const ModLayer& layer : layers) {
        FolderListings::found found = listings.find_ignoring_case(layer.folder, below);
        if (found.there) {
            // The address of the vector's element, not of a copy, which is why the layers are
            // passed by reference.
            return SeenFile{std::move(found.path), &layer};
        }
    }
    return std::nullopt;
}

// The entries of one layer's `folder`, after those of the layers above it
// (whose names, folded, are in `above`).
void AddLayer(const std::vector<FolderEntry>& entries, const fs::path& folder, const ModLayer* mod,
              std::set<std::string>& above, std::vector<SeenEntry>& seen) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries) {
        std::string folded = SFSE::ascii_folded(entry.name);
        // Tested against the layers above only, as `above` does not change during the loop. If a
        // mod has Foo.dll and the game foo.dll, the game's entry is marked hidden.
        seen.push_back({entry, {folder / fs::u8path(entry.name), mod}, above.contains(folded)});
        names.push_back(std::move(folded));
    }
    // Two names of one layer that differ only in letter case (off Windows)
    // are both its own: neither hides the other.
    above.insert(names.begin(), names.end());
}

} // namespace

GameView::GameView(fs::path game_folder)
    : game_(std::move(game_folder)), listings_(std::make_shared<FolderListings>()) {}

// A null `listings` is replaced by a new one, so the methods use listings_ without testing it.
GameView::GameView(fs::path game_folder, std::vector<ModLayer> mods, std::vector<ModLayer> disabled,
                   std::shared_ptr<FolderListings> listings)
    : game_(std::move(game_folder)), mods_(std::move(mods)), disabled_(std::move(disabled)),
      listings_(listings ? std::move(listings) : std::make_shared<FolderListings>()) {}

SeenFile GameView::find(const fs::path& relative) const {
    // Data itself is left to the game's folder: it is merged from several layers, so no single
    // mod's folder stands for it.
    if (const auto below = BelowData(relative); below && !below->empty()) {
        if (auto found = FirstHolding(*listings_, mods_, *below)) {
            return std::move(*found);
        }
    }
    return {listings_->find_ignoring_case(game_, relative).path, nullptr};
}

std::optional<SeenFile> GameView::in_disabled(const fs::path& relative) const {
    // Outside Data a mod has no say, so there is nothing to look for.
    const auto below = BelowData(relative);
    if (!below || below->empty()) {
        return std::nullopt;
    }
    return FirstHolding(*listings_, disabled_, *below);
}

std::vector<SeenEntry> GameView::list(const fs::path& relative) const {
    std::vector<SeenEntry> seen;
    std::set<std::string> above;
    // Unlike in find, an empty path is let through: for Data itself, the top of each mod's folder
    // is merged.
    if (const auto below = BelowData(relative)) {
        for (const ModLayer& layer : mods_) {
            const FolderListings::found folder =
                listings_->find_ignoring_case(layer.folder, *below);
            if (folder.there) {
                AddLayer(listings_->entries(folder.path), folder.path, &layer, above, seen);
            }
        }
    }
    // The game's layer comes last, so that the names gathered from the mods can hide its entries.
    // Outside Data it is the only layer and nothing is hidden by another.
    const FolderListings::found own = listings_->find_ignoring_case(game_, relative);
    AddLayer(listings_->entries(own.path), own.path, nullptr, above, seen);
    return seen;
}

std::vector<SeenEntry> GameView::seen(const fs::path& relative) const {
    std::vector<SeenEntry> seen = list(relative);
    std::erase_if(seen, [](const SeenEntry& entry) { return entry.hidden; });
    return seen;
}

const std::vector<FolderEntry>& GameView::entries(const fs::path& folder) const {
    return listings_->entries(folder);
}

// Keeps order and length and does not filter: pass the result of `seen` where hidden entries must
// not count.
std::vector<FolderEntry> Names(std::span<const SeenEntry> entries) {
    std::vector<FolderEntry> names;
    names.reserve(entries.size());
    for (const SeenEntry& entry : entries) {
        names.push_back(entry.entry);
    }
    return names;
}

std::string Origin(const SeenFile& file) {
    if (file.mod == nullptr) {
        return "";
    }
    // Tested before the name is used, so the overwrite folder is never reported as a mod.
    if (file.mod->overwrite) {
        return " (the overwrite folder of Mod Organizer 2)";
    }
    return " (mod \"" + file.mod->name + "\")";
}

std::string ShownWithOrigin(const SeenFile& file) {
    return Shown(file.path) + Origin(file);
}

// Compares exactly, letter case included, and takes the first match, which in a list from GameView
// is the highest layer's. The name must be present, as the search result is dereferenced without a
// test. The reference points into the caller's entries.
const SeenEntry& Named(std::span<const SeenEntry> entries, std::string_view name) {
    return *std::find_if(entries.begin(), entries.end(),
                         [&](const SeenEntry& entry) { return entry.entry.name == name; });
}

} // namespace check
