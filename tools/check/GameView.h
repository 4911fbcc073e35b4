#pragma once

// The files the game sees: its own folder, with a mod manager's mods laid
// over its Data folder, each name found in any letter case as the game finds
// it. Every finding asks this view which file the game reads at a place and
// where that file comes from, so no check needs to know whether a file is
// the game's own or a mod's. Each folder is listed once (FolderListings), so
// a check costs one listing per folder of every mod, however often it asks.
// Platform-free.

#include "FolderListing.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace check {

/// A mod manager's folder that stands for the game's Data folder.
struct ModLayer {
    std::string name;             // as the manager shows it
    std::filesystem::path folder; // its top stands for Data
    bool overwrite{false};        // Mod Organizer 2's folder for what programs wrote
};

/// A file as the game reads it, and where it comes from.
struct SeenFile {
    std::filesystem::path path;   // on disk, in its letter case
    const ModLayer* mod{nullptr}; // null: the game's own folder
};

/// An entry of a folder as the game sees it merged from the layers.
struct SeenEntry {
    FolderEntry entry; // its name on disk, in its layer
    SeenFile file;
    /// A higher layer has an entry of this name in any letter case: the game
    /// sees that one there, not this.
    bool hidden{false};
};

class GameView {
public:
    /// The game's folder alone: what the game sees started without a manager.
    explicit GameView(std::filesystem::path game_folder);
    /// The game's folder with `mods` over its Data folder, the highest
    /// priority first; `disabled` are mods the manager has but does not lay
    /// over the game (for saying where a missing file is). `listings`, when
    /// given, holds what reading the manager's files listed already.
    GameView(std::filesystem::path game_folder, std::vector<ModLayer> mods,
             std::vector<ModLayer> disabled, std::shared_ptr<FolderListings> listings = nullptr);

    [[nodiscard]] const std::filesystem::path& game_folder() const noexcept { return game_; }
    [[nodiscard]] bool has_mods() const noexcept { return !mods_.empty() || !disabled_.empty(); }

    /// What the game reads at `relative` below its folder: below Data, the
    /// first mod that holds something there, else the game's own path as
    /// found in any letter case (whether or not anything is there).
    [[nodiscard]] SeenFile find(const std::filesystem::path& relative) const;

    /// The disabled mod that holds something at `relative` (below Data), if any.
    [[nodiscard]] std::optional<SeenFile> in_disabled(const std::filesystem::path& relative) const;

    /// The entries of the folder `relative` below the game's folder: below
    /// Data those of every mod that has the folder, the highest first, then
    /// the game's own; each layer's sorted by name, each with its layer, and
    /// hidden where a higher layer has the name. None where no layer has it.
    [[nodiscard]] std::vector<SeenEntry> list(const std::filesystem::path& relative) const;

    /// The entries of `list` that the game sees: none hidden.
    [[nodiscard]] std::vector<SeenEntry> seen(const std::filesystem::path& relative) const;

    /// The entries of a folder on disk, listed once (for a mod's own files).
    [[nodiscard]] const std::vector<FolderEntry>&
    entries(const std::filesystem::path& folder) const;

private:
    std::filesystem::path game_;
    std::vector<ModLayer> mods_;
    std::vector<ModLayer> disabled_;
    // Shared by the view's copies: what one of them listed, none lists again.
    std::shared_ptr<FolderListings> listings_;
};

/// The names of `entries` and whether each is a folder, for the rules that
/// read a folder's names (NearMisses.h).
[[nodiscard]] std::vector<FolderEntry> Names(std::span<const SeenEntry> entries);

/// The entry of `entries` named `name`, which one of them has.
[[nodiscard]] const SeenEntry& Named(std::span<const SeenEntry> entries, std::string_view name);

/// Where a seen file comes from, for the report: "" for the game's own,
/// ` (mod "NAME")`, or ` (the overwrite folder of Mod Organizer 2)`.
[[nodiscard]] std::string Origin(const SeenFile& file);

/// The file's path as the report names it, with its origin after it.
[[nodiscard]] std::string ShownWithOrigin(const SeenFile& file);

} // namespace check
