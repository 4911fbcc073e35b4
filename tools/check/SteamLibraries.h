#pragma once

// Finding Starfield in Steam's libraries on Linux and a Steam Deck, where the
// game runs under Proton: each Steam's own folder below the home folder, and
// every library that it lists in its libraryfolders.vdf (an SD card's among
// them), with the game's Proton prefix wherever Steam put it (Documents.h
// names the Documents in it). Reading that list is a pure function of its
// text; the search looks at the folders below a given home folder.
// Platform-free.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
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

/// A "key" "value" pair, or a "key" { ... } block, of a KeyValues text.
struct KeyValue {
    std::string key;
    std::optional<std::string> value; // none for a block
    std::vector<KeyValue> children;
};

/// The pairs and blocks of a KeyValues text at its top, read as
/// ParseLibraryFolders says (escapes, bare words, comments, a byte order
/// mark, conditions); where it stops making sense, the error and no more.
/// Steam's other files (its app manifests) are read by it too.
[[nodiscard]] std::optional<KeyValuesError> ParseKeyValues(std::string_view text,
                                                           std::vector<KeyValue>& nodes);

/// The first of a block's children named `key` in any letter case, or null.
[[nodiscard]] const KeyValue* ChildNamed(const KeyValue& block, std::string_view key);

struct LibraryFolders {
    /// The libraries in the order the file lists them; on an error, none.
    std::vector<SteamLibrary> libraries;
    std::optional<KeyValuesError> error;

    explicit operator bool() const noexcept { return !error; }
};

/// The libraries in the text of a libraryfolders.vdf, read as Valve's
/// KeyValues reader reads it: "key" "value" pairs and "key" { ... } blocks;
/// in quoted strings C's simple escapes undone (\\, \", \', \?, \n, \t, \r,
/// \v, \f, \b, \a) and a backslash before anything else kept; bare words for
/// unquoted tokens; // comments to the end of the line; a UTF-8 byte order
/// mark at the start skipped; platform conditions ("[$WIN32]") passed over,
/// so that what they guard counts on every platform. The outer block is "libraryfolders" (in
/// any letter case); each block in it with a number for its name is one
/// library, with its "path" and its "apps" block of app ids. A number with a
/// plain string value is a library's path in the older form of the file.
/// A block without a "path" is no library. A text that is not such a file
/// (UTF-8 text included) gives an error with its line and no libraries.
[[nodiscard]] LibraryFolders ParseLibraryFolders(std::string_view text);

/// A game folder found in a library.
struct FoundGame {
    std::filesystem::path library;
    /// <library>/steamapps/common/Starfield, in the letter case on disk.
    std::filesystem::path game_folder;
    /// The game's Proton prefixes (<library>/steamapps/compatdata/1716740/pfx)
    /// that are there, in the order Steam may have put them: its own folder's
    /// library first when the game is in another (a Steam Deck keeps it on
    /// internal storage for a game on the SD card), then the game's library
    /// (desktop Steam keeps it there), then every other library searched.
    std::vector<std::filesystem::path> prefixes{};

    friend bool operator==(const FoundGame&, const FoundGame&) = default;
};

struct SteamSearch {
    /// Every library looked into, in that order, each once however many
    /// names lead to it (~/.steam/steam links to ~/.local/share/Steam).
    std::vector<std::filesystem::path> libraries;
    /// The copies Steam starts: the folder that Steam's record of the game
    /// (steamapps/appmanifest_1716740.acf, AppManifest.h) names below
    /// steamapps/common in its library; without a record in any library,
    /// steamapps/common/Starfield in each library whose "apps" hold the
    /// game; where Steam neither records nor lists it, every
    /// steamapps/common/Starfield found.
    std::vector<FoundGame> games;
    /// Every other steamapps/common/Starfield, where Steam records or lists
    /// the game: copies that Steam does not start (left in another library,
    /// or on internal storage while the card Steam lists is out).
    std::vector<FoundGame> leftovers;
    /// Which copy Steam starts, for the lines about the leftovers ("Steam
    /// starts the one in PATH", or the listed library or recorded folder
    /// that is not there); empty where Steam neither records nor lists it.
    std::string steam_starts;
    /// What got in the way, one line each, naming the file or folder: a list
    /// that is not readable or not a list, a library that is listed but not
    /// there (an SD card taken out), one that lists Starfield without its
    /// folder, a record of the game that is not one, or that says the game is
    /// not fully installed (an update in progress), or whose folder is not there.
    std::vector<std::string> problems;
    /// The libraries listed as holding Starfield that are not there.
    std::vector<std::filesystem::path> missing_with_game;
};

/// Where Steam is installed below `home`, in the order searched: the
/// bootstrap's ~/.local/share/Steam, the links ~/.steam/steam and
/// ~/.steam/root, Debian's and Ubuntu's packaged ~/.steam/debian-installation,
/// Flatpak's ~/.var/app/com.valvesoftware.Steam/.local/share/Steam (older
/// builds: .../data/Steam), and Ubuntu's snap's
/// ~/snap/steam/common/.local/share/Steam.
[[nodiscard]] std::vector<std::filesystem::path> SteamFolders(const std::filesystem::path& home);

/// A library's path as a list writes it, as this program opens it: a Linux
/// Steam's list names its libraries by their Linux paths, which a Windows
/// program run under Wine or Proton opens through Wine's drives
/// (/run/media/deck/SD as Z:\run\media\deck\SD). Null: as it is written.
using ListedPath = std::function<std::filesystem::path(const std::filesystem::path& listed)>;

/// Looks for steamapps/common/Starfield (in any letter case, as Proton finds
/// it) in the libraries of each Steam installed in `steam_folders` (each read
/// once, however many names lead to it): its own folder, and every library
/// that its steamapps/libraryfolders.vdf lists (each path through `as_opened`),
/// or its copy config/libraryfolders.vdf where that is missing or not a
/// list. Never fails: what it cannot read is in `problems`.
[[nodiscard]] SteamSearch FindSteamGamesIn(std::span<const std::filesystem::path> steam_folders,
                                           const ListedPath& as_opened = {});

/// FindSteamGamesIn(SteamFolders(home)).
[[nodiscard]] SteamSearch FindSteamGames(const std::filesystem::path& home);

/// The Proton prefixes of the game in `game_folder` (any name of it), as the
/// search found them (a leftover's too); none for a game it did not find.
[[nodiscard]] std::vector<std::filesystem::path>
PrefixesOf(const SteamSearch& search, const std::filesystem::path& game_folder);

/// The report's lines of a search, before the report of any game it found:
/// "steam library: PATH" for each library looked into, in that order, then
/// "steam: PROBLEM" for each problem, then "steam: a leftover copy that Steam
/// does not start: PATH; WHAT STEAM STARTS" for each leftover.
[[nodiscard]] std::vector<std::string> SearchLines(const SteamSearch& search);

/// For a search that found no game: the libraries looked into, for the
/// player's fix ("searched A and B"), or where Steam was looked for below
/// `home` when there was none ("no Steam library in A, B, ... or F", each of
/// SteamFolders).
[[nodiscard]] std::string SearchedLibraries(const SteamSearch& search,
                                            const std::filesystem::path& home);

/// For a game folder the player named (or started in) that the search found
/// as a leftover: the line that says so and which copy Steam starts, and the
/// fix to check that copy (or to mount the card or drive Steam lists it on).
struct LeftoverNote {
    std::string line;
    std::string fix;
};
[[nodiscard]] std::optional<LeftoverNote> LeftoverNoteFor(const SteamSearch& search,
                                                          const std::filesystem::path& game_folder);

/// For a search that found no game while a library listed as holding it is
/// not there: the fix to insert or mount its SD card or drive, naming it;
/// nothing otherwise.
[[nodiscard]] std::optional<std::string> MountFix(const SteamSearch& search);

} // namespace check
