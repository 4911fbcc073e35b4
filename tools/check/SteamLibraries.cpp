/*
 * Finds the copies of Starfield that the Steam installations of a home folder hold, tells the
 * copies Steam starts from leftovers, and words the result for the report. Steam's list text runs
 * through Tokens and the recursive Parser into KeyValue trees, from which ParseLibraryFolders
 * takes the libraries. FindSteamGamesIn joins the libraries of every Steam, drops doubles by
 * folder identity, weighs Steam's manifests against its lists, and fills one SteamSearch. The
 * functions below it take that finished search and read nothing else from Steam's files. A list or
 * manifest that cannot be used becomes a line in `problems`, and the search goes on without it.
 */
#include "SteamLibraries.h"

#include "AppManifest.h"
#include "Documents.h"
#include "GameFiles.h"
#include "PathIdentity.h"
#include "SFSE/AsciiCase.h"
#include "SFSE/AsciiDigits.h"
#include "TextEncoding.h"
#include "WholeFile.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <utility>

namespace check {
namespace fs = std::filesystem;
namespace {

// "A", "A and B", "A, B and C" (or `last` for " and ").
std::string Listed(std::span<const fs::path> paths, std::string_view last = " and ") {
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) {
            // The separator goes in front of a path. With three paths, i = 1 adds ", " and i = 2,
            // where i + 1 is 3, adds `last`; one path gets none, and no path gives an empty text.
            text += i + 1 == paths.size() ? last : ", ";
        }
        text += Utf8(paths[i]);
    }
    return text;
}

// Blocks nest this deep at most: a library list needs three, and a deeper
// text is not one (the parser recurses once per level).
constexpr std::size_t max_depth = 32;

// `text` holds a name or value without its quotes and with its escapes undone; it stays empty for
// the other kinds. `line` is where the token starts, counted from 1.
struct Token {
    enum class Kind : std::uint8_t { end, open, close, text } kind{Kind::end};
    std::string text;
    std::size_t line{1};
};

// Holds a view and no copy, so the text must outlive it. `at_` moves forward only, and each
// newline that it passes adds one to `line_`, inside quoted texts too, so that errors name the
// right line.
class Tokens {
public:
    // Some editors and tools put a byte order mark before UTF-8 text.
    explicit Tokens(std::string_view text) : text_(SkipUtf8Bom(text)) {}

    /// The next token, or an error where a quoted string or a condition does
    /// not end. Conditions ("[$WIN32]", "[!$X360]") are passed over: they
    /// choose between platforms, and a library on any platform may hold the
    /// game, so none is left out.
    std::optional<KeyValuesError> next(Token& token) {
        if (auto error = skip_space_comments_and_conditions()) {
            return error;
        }
        // Replaces the whole token, since the parser uses one again for each name and old text
        // would otherwise stay in front of the new. The line is taken after the skipping and
        // before a quoted text can move it on.
        token = {Token::Kind::end, {}, line_};
        if (at_ >= text_.size()) {
            return std::nullopt;
        }
        const char c = text_[at_];
        if (c == '{' || c == '}') {
            token.kind = c == '{' ? Token::Kind::open : Token::Kind::close;
            ++at_;
            return std::nullopt;
        }
        token.kind = Token::Kind::text;
        if (c == '"') {
            return quoted(token);
        }
        // A bare word takes at least one character, because space, braces, quotes and // were
        // dealt with above, so each call gets further. Backslashes stay as they are here, and a [
        // inside the word does not end it: a[b is one token.
        while (at_ < text_.size() && !is_space(text_[at_]) && text_[at_] != '{' &&
               text_[at_] != '}' && text_[at_] != '"' && !text_.substr(at_).starts_with("//")) {
            token.text += text_[at_++];
        }
        return std::nullopt;
    }

private:
    // Listed by hand, so that no locale changes the answer and the bytes of UTF-8 letters,
    // negative where char is signed, need no cast.
    static bool is_space(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }

    std::optional<KeyValuesError> skip_space_comments_and_conditions() {
        // Loops because these can follow each other in any mix, such as a condition, then a
        // comment, then blank lines.
        while (at_ < text_.size()) {
            if (text_[at_] == '\n') {
                ++line_;
                ++at_;
            } else if (is_space(text_[at_])) {
                ++at_;
            } else if (text_.substr(at_).starts_with("//")) {
                // Stops at the newline and not after it, so that the branch above counts the line.
                // Without a newline find gives npos, which min turns into the end of the text.
                at_ = std::min(text_.find('\n', at_), text_.size());
            } else if (text_[at_] == '[') {
                // A condition ends on its line.
                const std::size_t close = text_.find_first_of("]\n", at_);
                // Whichever of ] and newline comes first decides: a newline found first means that
                // the condition is still open at the end of its line.
                if (close == std::string_view::npos || text_[close] != ']') {
                    return KeyValuesError{line_, "a [ condition that does not close on its line"};
                }
                at_ = close + 1;
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // C's simple escapes, as Valve's KeyValues reader undoes them; nothing
    // for any other character, whose backslash then stands for itself.
    static std::optional<char> simple_escape(char c) {
        switch (c) {
        case '\\':
            return '\\';
        case '"':
            return '"';
        case '\'':
            return '\'';
        case '?':
            return '?';
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case 'v':
            return '\v';
        case 'f':
            return '\f';
        case 'b':
            return '\b';
        case 'a':
            return '\a';
        default:
            return std::nullopt;
        }
    }

    // Starts with `at_` on the opening quote and leaves it just after the closing one. Newlines
    // may be part of the text.
    std::optional<KeyValuesError> quoted(Token& token) {
        // Kept because `line_` moves on inside the text: for one that never ends, the line of its
        // opening quote helps more than the last line of the file.
        const std::size_t opened = line_;
        for (++at_; at_ < text_.size(); ++at_) {
            char c = text_[at_];
            if (c == '"') {
                ++at_;
                return std::nullopt;
            }
            if (c == '\n') {
                ++line_;
            }
            // Both characters of an escape are taken together, so \" does not end the text, while
            // in \\" the quote does. D:\\Games becomes D:\Games; in D:\Games the \G is no escape
            // and its backslash stays. A backslash that is the very last character has nothing
            // after it to look at and is kept too.
            if (c == '\\' && at_ + 1 < text_.size()) {
                if (const std::optional<char> unescaped = simple_escape(text_[at_ + 1])) {
                    c = *unescaped;
                    ++at_;
                }
            }
            token.text += c;
        }
        return KeyValuesError{opened, "a quoted text that starts here does not end"};
    }

    std::string_view text_;
    std::size_t at_{0};
    std::size_t line_{1};
};

// A text is a row of pairs: a name, then either a text value or a block of further pairs. The
// first error ends the parse and is handed up through every level.
class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(text) {}

    /// The nodes of the whole text.
    std::optional<KeyValuesError> parse(std::vector<KeyValue>& nodes) { return block(nodes, 0, 0); }

private:
    // The nodes up to the } of a block opened on `opened` (0: the whole text, up to its end).
    std::optional<KeyValuesError> block(std::vector<KeyValue>& nodes, std::size_t depth,
                                        std::size_t opened) {
        Token key;
        for (;;) {
            if (auto error = tokens_.next(key)) {
                return error;
            }
            switch (key.kind) {
            case Token::Kind::end:
                // Token lines count from 1, so 0 can stand for the top level. There the end of the
                // text is the normal finish and a } is the error; inside a block it is the other
                // way round.
                if (opened != 0) {
                    return KeyValuesError{opened, "the block that opens here has no }"};
                }
                return std::nullopt;
            case Token::Kind::close:
                if (opened == 0) {
                    return KeyValuesError{key.line, "a } that closes no block"};
                }
                return std::nullopt;
            case Token::Kind::open:
                return KeyValuesError{key.line, "a { where a name belongs"};
            case Token::Kind::text:
                break;
            }
            // The reference stays good through the recursion below, which adds to this node's
            // children and not to `nodes`. The node is added before its value is known, so an
            // error can leave it with neither value nor children.
            KeyValue& node = nodes.emplace_back(KeyValue{key.text, std::nullopt, {}});
            Token value;
            if (auto error = tokens_.next(value)) {
                return error;
            }
            if (value.kind == Token::Kind::text) {
                node.value = value.text;
            } else if (value.kind == Token::Kind::open) {
                // The top level is depth 0, so 31 blocks can stand inside each other and the 32nd
                // { is refused. This bounds the call stack whatever the text holds.
                if (depth + 1 >= max_depth) {
                    return KeyValuesError{value.line, "blocks nested too deep"};
                }
                if (auto error = block(node.children, depth + 1, value.line)) {
                    return error;
                }
            } else {
                // The text ended or a } came where the value belongs. The name's line is given,
                // since the token that shows the lack may be many lines further down.
                return KeyValuesError{key.line, "\"" + key.text + "\" has no value"};
            }
        }
    }

    Tokens tokens_;
};

// The libraries that one Steam lists, and the list they come from: its
// steamapps/libraryfolders.vdf or, where that is missing or no list, the copy
// Steam keeps in config/libraryfolders.vdf. What is wrong with them goes
// into `problems`.
struct ListRead {
    // Three outcomes: `libraries` set when the list was read, `problem` set when it is there but
    // no use, and neither when it is not there. `list` holds the looked-up path in all three.
    fs::path list;
    std::optional<std::vector<SteamLibrary>> libraries; // none when not read
    std::string problem; // why not; empty for a list that is not there
};

ListRead ReadList(const fs::path& steam, const fs::path& name) {
    ListRead read{FindIgnoringCase(steam, name), std::nullopt, {}};
    if (!Present(read.list)) {
        return read;
    }
    const tools::whole_file file = tools::read_whole_file(read.list);
    if (!file) {
        read.problem = Utf8(read.list) + ": " + file.error;
        return read;
    }
    // The bytes are only viewed as text, and `file` keeps them alive during the call; the parsed
    // libraries hold paths of their own.
    LibraryFolders folders = ParseLibraryFolders(
        std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
    if (!folders) {
        read.problem = Utf8(read.list) + ": " + to_string(*folders.error);
        return read;
    }
    read.libraries = std::move(folders.libraries);
    return read;
}

std::pair<fs::path, std::vector<SteamLibrary>> ReadLists(const fs::path& steam,
                                                         std::vector<std::string>& problems) {
    const ListRead list = ReadList(steam, fs::path("steamapps") / "libraryfolders.vdf");
    // Tests whether the list was read, not whether it names anything: a good list without a
    // library still counts, and the copy is then not looked at.
    if (list.libraries) {
        return {list.list, *list.libraries};
    }
    const ListRead copy = ReadList(steam, fs::path("config") / "libraryfolders.vdf");
    if (copy.libraries) {
        // When the first list is simply not there, the copy is used without a word; only a broken
        // one is worth a line.
        if (!list.problem.empty()) {
            problems.push_back(list.problem + ", so Steam's copy " + Utf8(copy.list) +
                               " is read instead");
        }
        return {copy.list, *copy.libraries};
    }
    constexpr std::string_view none = ", so no other library of this Steam is searched";
    // Neither list is usable. The first list's trouble is reported even when it is only absent,
    // the copy's only when it is there and broken. The empty result leaves the Steam's own folder
    // as the one library to search.
    problems.push_back(
        (list.problem.empty() ? Utf8(steam) + ": no steamapps/libraryfolders.vdf" : list.problem) +
        std::string(none));
    if (!copy.problem.empty()) {
        problems.push_back(copy.problem);
    }
    return {};
}

} // namespace

std::string to_string(const KeyValuesError& error) {
    return "line " + std::to_string(error.line) + ": " + error.what;
}

// Adds to `nodes`; after an error it still holds what was read up to there, so callers must look
// at the error first.
std::optional<KeyValuesError> ParseKeyValues(std::string_view text, std::vector<KeyValue>& nodes) {
    return Parser(text).parse(nodes);
}

// The first of several children with the same name wins, and a node with a plain value has none.
// The pointer leads into `block` and is good only while its children stay unchanged.
const KeyValue* ChildNamed(const KeyValue& block, std::string_view key) {
    const auto found =
        std::find_if(block.children.begin(), block.children.end(), [key](const KeyValue& child) {
            return SFSE::equal_ignoring_ascii_case(child.key, key);
        });
    return found == block.children.end() ? nullptr : &*found;
}

LibraryFolders ParseLibraryFolders(std::string_view text) {
    // Steam writes it in UTF-8; a path that is not names no folder on Windows.
    if (const EncodingCheck encoding = CheckTextEncoding(text);
        encoding.encoding != TextEncoding::utf8) {
        // Lines in these errors count from 1, so a 0 from the encoding check is raised to 1.
        return {{},
                KeyValuesError{std::max<std::size_t>(encoding.line, 1),
                               "not UTF-8 text, as Steam writes this file"}};
    }
    std::vector<KeyValue> nodes;
    if (auto error = ParseKeyValues(text, nodes)) {
        return {{}, std::move(error)};
    }
    // A node without a value is a block here, because parsing succeeded; a plain "libraryfolders"
    // "x" pair is passed over.
    const auto root = std::find_if(nodes.begin(), nodes.end(), [](const KeyValue& node) {
        return !node.value && SFSE::equal_ignoring_ascii_case(node.key, "libraryfolders");
    });
    if (root == nodes.end()) {
        return {{},
                KeyValuesError{1, "no \"libraryfolders\" block: not Steam's list of libraries"}};
    }
    LibraryFolders folders;
    for (const KeyValue& entry : root->children) {
        // Libraries are the entries whose name is a number, "0", "1" and so on; other settings may
        // stand beside them in the block.
        if (!SFSE::all_ascii_digits(entry.key)) {
            continue;
        }
        // The short form, "1" "/mnt/games": the value itself is the path. It says nothing of the
        // apps, so the library does not count as listing Starfield, even where the game is in it.
        if (entry.value) {
            if (!entry.value->empty()) {
                folders.libraries.push_back({fs::u8path(*entry.value), false});
            }
            continue;
        }
        const KeyValue* path = ChildNamed(entry, "path");
        if (path == nullptr || !path->value || path->value->empty()) {
            continue;
        }
        const KeyValue* apps = ChildNamed(entry, "apps");
        // The app's presence as a key is enough; the value beside it is not looked at.
        const bool lists_starfield =
            apps != nullptr && ChildNamed(*apps, starfield_app_id) != nullptr;
        folders.libraries.push_back({fs::u8path(*path->value), lists_starfield});
    }
    return folders;
}

// Places to try, not folders known to exist. Their order matters: where several lead to one Steam,
// the first is the name the report shows.
std::vector<fs::path> SteamFolders(const fs::path& home) {
    const fs::path flatpak = home / ".var" / "app" / "com.valvesoftware.Steam";
    return {home / ".local" / "share" / "Steam",
            home / ".steam" / "steam",
            home / ".steam" / "root",
            home / ".steam" / "debian-installation",
            flatpak / ".local" / "share" / "Steam",
            flatpak / "data" / "Steam",
            home / "snap" / "steam" / "common" / ".local" / "share" / "Steam"};
}

SteamSearch FindSteamGames(const fs::path& home) {
    return FindSteamGamesIn(SteamFolders(home));
}

// Works in stages, each resting on the one before: candidates, distinct libraries, those that are
// there, Steam's records, games and leftovers, the sentence on what Steam starts, and last the
// prefixes.
SteamSearch FindSteamGamesIn(std::span<const fs::path> steam_folders, const ListedPath& as_opened) {
    SteamSearch search;
    const fs::path game_name = fs::path("steamapps") / "common" / "Starfield";
    const fs::path prefix_name = fs::path("steamapps") / PrefixInSteamapps();

    // Each Steam's own folder, each followed by what its list names.
    struct Candidate {
        SteamLibrary library;
        fs::path list;  // the list that names it; empty for a Steam's own folder
        fs::path steam; // that Steam's own folder
    };
    std::vector<Candidate> candidates;
    std::vector<fs::path> steams_read;
    for (const fs::path& steam : steam_folders) {
        // ~/.steam/steam and ~/.steam/root are most often links to another: each Steam is read
        // once.
        if (!IsFolder(steam) ||
            std::any_of(steams_read.begin(), steams_read.end(),
                        [&](const fs::path& read) { return SameFolder(read, steam); })) {
            continue;
        }
        steams_read.push_back(steam);
        // Comes before the list is read, so a Steam whose list is missing or broken still has its
        // own folder searched, and that folder precedes any list entry that names it again.
        candidates.push_back({{steam, false}, {}, steam});
        const auto [list, libraries] = ReadLists(steam, search.problems);
        for (SteamLibrary entry : libraries) {
            // Done before libraries are compared, so that doubles are found by the path that will
            // really be opened.
            if (as_opened) {
                entry.path = as_opened(entry.path);
            }
            candidates.push_back({std::move(entry), list, steam});
        }
    }

    // Each library once, under the first name that leads to it (Steam's
    // registry and its list spell its own folder differently on Windows);
    // it lists Starfield when any entry for it does.
    struct Library {
        Candidate candidate;
    };
    std::vector<Library> libraries;
    for (const Candidate& candidate : candidates) {
        const auto known =
            std::find_if(libraries.begin(), libraries.end(), [&](const Library& library) {
                return SameFolder(library.candidate.library.path, candidate.library.path);
            });
        if (known == libraries.end()) {
            libraries.push_back({candidate});
        } else {
            // Needed above all for a Steam's own folder: it went in first with false, and the
            // list's entry for the same folder, which knows the apps, is dropped as a double here.
            known->candidate.library.lists_starfield |= candidate.library.lists_starfield;
        }
    }

    // Points into `libraries`, which must not grow or be reordered from here on; `records` and the
    // prefix search use the same pointers.
    std::vector<const Library*> looked_into;
    bool listed = false; // whether any list holds Starfield in a library's apps
    for (const Library& entry : libraries) {
        const auto& [library, list, steam] = entry.candidate;
        // Counted before the folder is looked for: a library on a drive that is not mounted still
        // shows that Steam has the game there, which makes a copy found elsewhere a leftover.
        listed |= library.lists_starfield;
        if (!IsFolder(library.path)) {
            // Each Steam's own folder was seen to be there above, so a library missing here came
            // from a list, and `list` names it.
            search.problems.push_back(Utf8(library.path) + " (a library that " + Utf8(list) +
                                      " lists) is not there: is its drive or SD card mounted?");
            if (library.lists_starfield) {
                search.missing_with_game.push_back(library.path);
            }
            continue;
        }
        search.libraries.push_back(library.path);
        looked_into.push_back(&entry);
    }

    // Steam's own record of the game in a library names the copy it starts;
    // without one anywhere, the list's apps do. Where Steam records or lists
    // the game, a copy elsewhere is a leftover. With neither, every copy counts.
    struct Record {
        const Library* library;
        fs::path game; // as the record names it below the library
    };
    std::vector<Record> records;
    for (const Library* entry : looked_into) {
        const fs::path& library = entry->candidate.library.path;
        const fs::path manifest =
            FindIgnoringCase(library, fs::path("steamapps") / starfield_manifest);
        if (!Present(manifest)) {
            continue;
        }
        constexpr std::string_view unknown = ", so it does not tell which copy Steam starts";
        const tools::whole_file file = tools::read_whole_file(manifest);
        // A manifest that cannot be read or parsed adds no record. If no other library has one,
        // the choice falls back to the lists' apps.
        if (!file) {
            search.problems.push_back(Utf8(manifest) + ": " + file.error + std::string(unknown));
            continue;
        }
        const AppManifest read = ParseAppManifest(
            std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
        if (!read) {
            search.problems.push_back(Utf8(manifest) + ": " + read.error + std::string(unknown));
            continue;
        }
        // A warning only: the record is still added below, since an unfinished update does not
        // change which copy Steam starts.
        if (!FullyInstalled(read.state_flags)) {
            search.problems.push_back(
                Utf8(manifest) + ": Starfield is not fully installed there (StateFlags " +
                std::to_string(read.state_flags) + ": " + StateMeaning(read.state_flags) +
                "); let Steam finish it, on its Downloads page, before the game starts");
        }
        records.push_back({entry, fs::path("steamapps") / "common" / fs::u8path(read.install_dir)});
    }
    std::vector<fs::path> not_there; // what Steam starts that is not there
    for (const Record& record : records) {
        const fs::path& library = record.library->candidate.library.path;
        const fs::path game = FindIgnoringCase(library, record.game);
        // A record whose folder is gone still counts as a record, so `records` stays filled and
        // the lists' apps are not asked; the path goes to `not_there` for the sentence below.
        if (IsFolder(game)) {
            search.games.push_back({library, game, {}});
        } else {
            search.problems.push_back(Utf8(library) + ": Steam's record of Starfield there names " +
                                      Utf8(record.game) + ", which is not there");
            not_there.push_back(library / record.game);
        }
    }
    std::vector<FoundGame> copies; // each library's steamapps/common/Starfield
    for (const Library* entry : looked_into) {
        const SteamLibrary& library = entry->candidate.library;
        const fs::path game = FindIgnoringCase(library.path, game_name);
        if (IsFolder(game)) {
            copies.push_back({library.path, game, {}});
        }
        // One record in any library silences the lists of all of them. Without a record, each
        // library that lists Starfield either gives its copy or adds to `not_there`.
        if (records.empty() && library.lists_starfield) {
            if (IsFolder(game)) {
                search.games.push_back({library.path, game, {}});
            } else {
                search.problems.push_back(Utf8(library.path) + ": Steam lists Starfield (app " +
                                          std::string(starfield_app_id) +
                                          ") there, but there is no " + Utf8(game_name));
                not_there.push_back(library.path / game_name);
            }
        }
    }
    for (FoundGame& copy : copies) {
        // Compared by folder, since a record may spell the path in another way than
        // steamapps/common/Starfield.
        const bool started =
            std::any_of(search.games.begin(), search.games.end(), [&](const FoundGame& game) {
                return SameFolder(game.game_folder, copy.game_folder);
            });
        // Example: library A lists Starfield but its drive is not mounted, and B holds a copy.
        // `listed` is true and `games` is empty, so B's copy is a leftover. Were A not listing it,
        // and with no record, B's copy would be the game.
        if (records.empty() && !listed) {
            search.games.push_back(std::move(copy));
        } else if (!started) {
            search.leftovers.push_back(std::move(copy));
        }
    }
    // The order is from what was found to what is missing. Whenever there is a leftover, a record
    // or a listing exists, and each of these leads to one of the three branches, so `steam_starts`
    // is then filled; LeftoverNoteFor relies on that.
    if (!search.games.empty()) {
        std::vector<fs::path> started;
        for (const FoundGame& game : search.games) {
            started.push_back(game.game_folder);
        }
        search.steam_starts = "Steam starts the one in " + Listed(started);
    } else if (!search.missing_with_game.empty() && records.empty()) {
        search.steam_starts = "Steam lists the game in the library " +
                              Listed(search.missing_with_game) + ", which is not there";
    } else if (!not_there.empty()) {
        search.steam_starts = "Steam's game is " + Listed(not_there) + ", which is not there";
    }

    // Steam on a Deck keeps the prefix on its own folder's library even for a
    // game on the SD card; desktop Steam keeps it beside the game.
    for (std::vector<FoundGame>* found : {&search.games, &search.leftovers}) {
        for (FoundGame& game : *found) {
            // Found in every case, because `game.library` was copied from one of these entries;
            // that is why `own` is used below without a check, and why plain equality of paths is
            // enough.
            const auto own =
                std::find_if(looked_into.begin(), looked_into.end(), [&](const Library* library) {
                    return library->candidate.library.path == game.library;
                });
            std::vector<const Library*> order;
            const auto internal =
                std::find_if(looked_into.begin(), looked_into.end(), [&](const Library* library) {
                    return SameFolder(library->candidate.library.path, (*own)->candidate.steam);
                });
            // For a game on an SD card the order is the Steam's own folder, the card, then the
            // other libraries. When the game lies in the Steam's own folder both are the same
            // entry, which must go in once.
            if (internal != looked_into.end() && internal != own) {
                order.push_back(*internal);
            }
            order.push_back(*own);
            for (const Library* library : looked_into) {
                if (std::find(order.begin(), order.end(), library) == order.end()) {
                    order.push_back(library);
                }
            }
            for (const Library* library : order) {
                const fs::path prefix =
                    FindIgnoringCase(library->candidate.library.path, prefix_name);
                // Several libraries can hold a prefix, so all that exist are kept, likeliest
                // first; the list stays empty when there is none.
                if (IsFolder(prefix)) {
                    game.prefixes.push_back(prefix);
                }
            }
        }
    }
    return search;
}

// Leftovers have prefixes too, so both lists are searched, by folder and not by spelling. A game
// folder that the search did not find gives an empty list.
std::vector<fs::path> PrefixesOf(const SteamSearch& search, const fs::path& game_folder) {
    for (const std::vector<FoundGame>* found : {&search.games, &search.leftovers}) {
        const auto game = std::find_if(found->begin(), found->end(), [&](const FoundGame& copy) {
            return SameFolder(copy.game_folder, game_folder);
        });
        if (game != found->end()) {
            return game->prefixes;
        }
    }
    return {};
}

std::optional<LeftoverNote> LeftoverNoteFor(const SteamSearch& search,
                                            const fs::path& game_folder) {
    // Nothing for a copy that Steam starts, and nothing for a folder the search never met: neither
    // is known to be a leftover.
    if (std::none_of(search.leftovers.begin(), search.leftovers.end(), [&](const FoundGame& copy) {
            return SameFolder(copy.game_folder, game_folder);
        })) {
        return std::nullopt;
    }
    LeftoverNote note{"steam: " + Utf8(game_folder) +
                          " is a leftover copy that Steam does not start; " + search.steam_starts,
                      {}};
    // The advice goes from the most direct to the most general: a copy that Steam starts is there
    // to check, else its drive can be mounted, else Steam has to restore the files.
    if (!search.games.empty()) {
        note.fix = "run stillfront-check on the copy Steam starts, " +
                   Utf8(search.games.front().game_folder);
    } else if (const std::optional<std::string> mount = MountFix(search)) {
        note.fix = *mount;
    } else {
        note.fix =
            "let Steam verify the game's files (Starfield's Properties, Installed Files), then run "
            "stillfront-check again";
    }
    return note;
}

// Libraries come first, then problems, then leftovers, each in the order the search found them; an
// empty search gives no lines.
std::vector<std::string> SearchLines(const SteamSearch& search) {
    std::vector<std::string> lines;
    for (const fs::path& library : search.libraries) {
        lines.push_back("steam library: " + Utf8(library));
    }
    for (const std::string& problem : search.problems) {
        lines.push_back("steam: " + problem);
    }
    for (const FoundGame& leftover : search.leftovers) {
        lines.push_back(
            "steam: a leftover copy that Steam does not start: " + Utf8(leftover.game_folder) +
            (search.steam_starts.empty() ? "" : "; " + search.steam_starts));
    }
    return lines;
}

std::string SearchedLibraries(const SteamSearch& search, const fs::path& home) {
    // Each Steam folder that was found is itself in `libraries`, so empty means that none of the
    // usual places held one. `home` must be the one that was searched, since the places are worked
    // out from it again.
    if (search.libraries.empty()) {
        return "no Steam library in " + Listed(SteamFolders(home), " or ");
    }
    return "searched " + Listed(search.libraries);
}

// Speaks only of missing libraries whose list entry holds Starfield; another missing drive gives
// no advice here, just its line in `problems`.
std::optional<std::string> MountFix(const SteamSearch& search) {
    if (search.missing_with_game.empty()) {
        return std::nullopt;
    }
    return "insert or mount the SD card or drive of the Steam library " +
           Listed(search.missing_with_game) +
           ", where Steam lists Starfield, then start stillfront-check again";
}

} // namespace check
