#pragma once

// Finding Starfield in Steam's libraries on Linux and a Steam Deck, where the
// game runs under Proton: the default library below the home folder, and
// every library that Steam lists in its libraryfolders.vdf (an SD card's
// among them). Reading that list is a pure function of its text; the search
// looks at the folders below a given home folder. Platform-free.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// Starfield's app id in Steam.
inline constexpr std::string_view starfield_app_id = "1716740";

/// One library that libraryfolders.vdf lists.
struct SteamLibrary {
    std::filesystem::path path;
    /// Whether its "apps" block holds Starfield's app id (a list in the old
    /// form, a bare path per library, says nothing about apps).
    bool lists_starfield{false};

    friend bool operator==(const SteamLibrary&, const SteamLibrary&) = default;
};

/// Where the KeyValues text stopped making sense.
struct KeyValuesError {
    std::size_t line{0}; // 1-based
    std::string what;

    friend bool operator==(const KeyValuesError&, const KeyValuesError&) = default;
};

/// "line N: WHAT".
[[nodiscard]] std::string to_string(const KeyValuesError& error);

struct LibraryFolders {
    /// The libraries in the order the file lists them; on an error, none.
    std::vector<SteamLibrary> libraries;
    std::optional<KeyValuesError> error;

    explicit operator bool() const noexcept { return !error; }
};

/// The libraries in the text of a libraryfolders.vdf: Valve's KeyValues text
/// of "key" "value" pairs and "key" { ... } blocks, with \\ and \" (and \n,
/// \t) escaped in quoted strings, bare words for unquoted tokens, and //
/// comments to the end of the line. The outer block is "libraryfolders" (in
/// any letter case); each block in it with a number for its name is one
/// library, with its "path" and its "apps" block of app ids. A number with a
/// plain string value is a library's path in the older form of the file.
/// A block without a "path" is no library. A text that is not such a file
/// gives an error with its line and no libraries.
[[nodiscard]] LibraryFolders ParseLibraryFolders(std::string_view text);

/// A game folder found in a library.
struct FoundGame {
    std::filesystem::path library;
    /// <library>/steamapps/common/Starfield, in the letter case on disk.
    std::filesystem::path game_folder;

    friend bool operator==(const FoundGame&, const FoundGame&) = default;
};

struct SteamSearch {
    /// Every library looked into, in that order, each once however many
    /// names lead to it (~/.steam/steam links to ~/.local/share/Steam).
    std::vector<std::filesystem::path> libraries;
    std::vector<FoundGame> games;
    /// What got in the way, one line each, naming the file or folder: a list
    /// that is not readable or not a list, a library that is listed but not
    /// there (an SD card taken out), one that lists Starfield without its folder.
    std::vector<std::string> problems;
};

/// Looks for steamapps/common/Starfield (in any letter case, as Proton finds
/// it) in Steam's default libraries below `home`, ~/.local/share/Steam and
/// ~/.steam/steam, and in every library that steamapps/libraryfolders.vdf of
/// one of them lists. Never fails: what it cannot read is in `problems`.
[[nodiscard]] SteamSearch FindSteamGames(const std::filesystem::path& home);

/// The same search from Steam's own folders `steam_folders` (on Windows, the
/// one the registry names), each a library itself.
[[nodiscard]] SteamSearch FindSteamGamesIn(const std::vector<std::filesystem::path>& steam_folders);

/// The report's lines of a search, before the report of any game it found:
/// "steam library: PATH" for each library looked into, in that order, then
/// "steam: PROBLEM" for each problem.
[[nodiscard]] std::vector<std::string> SearchLines(const SteamSearch& search);

/// For a search that found no game: the libraries looked into, for the
/// player's fix ("searched A and B"), or where Steam's were looked for below
/// `home` when there was none ("no Steam library in HOME/.local/share/Steam
/// or HOME/.steam/steam").
[[nodiscard]] std::string SearchedLibraries(const SteamSearch& search,
                                            const std::filesystem::path& home);

} // namespace check
