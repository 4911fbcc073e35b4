#include "SteamLibraries.h"

#include "GameFiles.h"
#include "SFSE/AsciiCase.h"
#include "WholeFile.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace check {
namespace fs = std::filesystem;
namespace {

// Blocks nest this deep at most: a library list needs three, and a deeper
// text is not one (the parser recurses once per level).
constexpr std::size_t max_depth = 32;

struct Token {
    enum class Kind : std::uint8_t { end, open, close, text } kind{Kind::end};
    std::string text;
    std::size_t line{1};
};

class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    /// The next token, or an error where a quoted string does not end.
    std::optional<KeyValuesError> next(Token& token) {
        skip_space_and_comments();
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
        while (at_ < text_.size() && !is_space(text_[at_]) && text_[at_] != '{' && text_[at_] != '}' &&
               text_[at_] != '"' && !text_.substr(at_).starts_with("//")) {
            token.text += text_[at_++];
        }
        return std::nullopt;
    }

private:
    static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

    void skip_space_and_comments() {
        while (at_ < text_.size()) {
            if (text_[at_] == '\n') {
                ++line_;
                ++at_;
            } else if (is_space(text_[at_])) {
                ++at_;
            } else if (text_.substr(at_).starts_with("//")) {
                at_ = std::min(text_.find('\n', at_), text_.size());
            } else {
                return;
            }
        }
    }

    std::optional<KeyValuesError> quoted(Token& token) {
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
            if (c == '\\' && at_ + 1 < text_.size()) {
                switch (text_[at_ + 1]) {
                case '\\': c = '\\'; break;
                case '"': c = '"'; break;
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                default: token.text += c; continue; // a lone backslash stands for itself
                }
                ++at_;
            }
            token.text += c;
        }
        return KeyValuesError{opened, "a quoted text that starts here does not end"};
    }

    std::string_view text_;
    std::size_t at_{0};
    std::size_t line_{1};
};

// A "key" "value" pair, or a "key" { ... } block.
struct Node {
    std::string key;
    std::optional<std::string> value; // none for a block
    std::vector<Node> children;
};

class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(text) {}

    /// The nodes of the whole text.
    std::optional<KeyValuesError> parse(std::vector<Node>& nodes) { return block(nodes, 0, 0); }

private:
    // The nodes up to the } of a block opened on `opened` (0: the whole text, up to its end).
    std::optional<KeyValuesError> block(std::vector<Node>& nodes, std::size_t depth, std::size_t opened) {
        Token key;
        for (;;) {
            if (auto error = tokens_.next(key)) {
                return error;
            }
            switch (key.kind) {
            case Token::Kind::end:
                if (opened != 0) {
                    return KeyValuesError{opened, "the block that opens here has no }"};
                }
                return std::nullopt;
            case Token::Kind::close:
                if (opened == 0) {
                    return KeyValuesError{key.line, "a } that closes no block"};
                }
                return std::nullopt;
            case Token::Kind::open: return KeyValuesError{key.line, "a { where a name belongs"};
            case Token::Kind::text: break;
            }
            Node& node = nodes.emplace_back(Node{key.text, std::nullopt, {}});
            Token value;
            if (auto error = tokens_.next(value)) {
                return error;
            }
            if (value.kind == Token::Kind::text) {
                node.value = value.text;
            } else if (value.kind == Token::Kind::open) {
                if (depth + 1 >= max_depth) {
                    return KeyValuesError{value.line, "blocks nested too deep"};
                }
                if (auto error = block(node.children, depth + 1, value.line)) {
                    return error;
                }
            } else {
                return KeyValuesError{key.line, "\"" + key.text + "\" has no value"};
            }
        }
    }

    Tokens tokens_;
};

bool IsNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const Node* Child(const Node& block, std::string_view key) {
    const auto found = std::find_if(block.children.begin(), block.children.end(), [key](const Node& child) {
        return SFSE::equal_ignoring_ascii_case(child.key, key);
    });
    return found == block.children.end() ? nullptr : &*found;
}

// `folder` with its links resolved, so that two names of one folder compare
// equal; as written where it is not there.
fs::path Resolved(const fs::path& folder) {
    std::error_code error;
    fs::path resolved = fs::canonical(folder, error);
    return error ? folder.lexically_normal() : resolved;
}

} // namespace

std::string to_string(const KeyValuesError& error) { return "line " + std::to_string(error.line) + ": " + error.what; }

LibraryFolders ParseLibraryFolders(std::string_view text) {
    std::vector<Node> nodes;
    if (auto error = Parser(text).parse(nodes)) {
        return {{}, std::move(error)};
    }
    const auto root = std::find_if(nodes.begin(), nodes.end(), [](const Node& node) {
        return !node.value && SFSE::equal_ignoring_ascii_case(node.key, "libraryfolders");
    });
    if (root == nodes.end()) {
        return {{}, KeyValuesError{1, "no \"libraryfolders\" block: not Steam's list of libraries"}};
    }
    LibraryFolders folders;
    for (const Node& entry : root->children) {
        if (!IsNumber(entry.key)) {
            continue;
        }
        if (entry.value) {
            if (!entry.value->empty()) {
                folders.libraries.push_back({fs::u8path(*entry.value), false});
            }
            continue;
        }
        const Node* path = Child(entry, "path");
        if (path == nullptr || !path->value || path->value->empty()) {
            continue;
        }
        const Node* apps = Child(entry, "apps");
        const bool lists_starfield = apps != nullptr && Child(*apps, starfield_app_id) != nullptr;
        folders.libraries.push_back({fs::u8path(*path->value), lists_starfield});
    }
    return folders;
}

SteamSearch FindSteamGames(const fs::path& home) {
    return FindSteamGamesIn({home / ".local" / "share" / "Steam", home / ".steam" / "steam"});
}

SteamSearch FindSteamGamesIn(const std::vector<fs::path>& steam_folders) {
    SteamSearch search;
    const fs::path list_name = fs::path("steamapps") / "libraryfolders.vdf";
    const fs::path game_name = fs::path("steamapps") / "common" / "Starfield";

    // The default libraries, each followed by what its list names.
    struct Candidate {
        SteamLibrary library;
        fs::path list; // the list that names it; empty for a default library
    };
    std::vector<Candidate> candidates;
    std::vector<fs::path> defaults_read;
    for (const fs::path& library : steam_folders) {
        std::error_code error;
        if (!fs::is_directory(library, error)) {
            continue;
        }
        // ~/.steam/steam is most often a link to the other: its list is read once.
        fs::path resolved = Resolved(library);
        if (std::find(defaults_read.begin(), defaults_read.end(), resolved) != defaults_read.end()) {
            continue;
        }
        defaults_read.push_back(std::move(resolved));
        candidates.push_back({{library, false}, {}});
        const fs::path list = FindIgnoringCase(library, list_name);
        if (!fs::exists(list, error)) {
            search.problems.push_back(Utf8(library) + ": no " + Utf8(list_name) +
                                      ", so no other library of this Steam is searched");
            continue;
        }
        const tools::whole_file file = tools::read_whole_file(list);
        if (!file) {
            search.problems.push_back(Utf8(list) + ": " + file.error);
            continue;
        }
        const LibraryFolders folders = ParseLibraryFolders(
            std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
        if (!folders) {
            search.problems.push_back(Utf8(list) + ": " + to_string(*folders.error) +
                                      ", so no other library of this Steam is searched");
        }
        for (const SteamLibrary& entry : folders.libraries) {
            candidates.push_back({entry, list});
        }
    }

    // Each library once, under the first name that leads to it; it lists
    // Starfield when any entry for it does.
    std::vector<fs::path> seen;
    std::vector<Candidate> libraries; // libraries[i] is seen[i]
    for (const Candidate& candidate : candidates) {
        fs::path resolved = Resolved(candidate.library.path);
        const auto same = std::find(seen.begin(), seen.end(), resolved);
        if (same == seen.end()) {
            seen.push_back(std::move(resolved));
            libraries.push_back(candidate);
        } else {
            libraries[static_cast<std::size_t>(same - seen.begin())].library.lists_starfield |=
                candidate.library.lists_starfield;
        }
    }

    for (const auto& [library, list] : libraries) {
        std::error_code error;
        if (!fs::is_directory(library.path, error)) {
            search.problems.push_back(Utf8(library.path) + " (a library that " + Utf8(list) +
                                      " lists) is not there: is its drive or SD card mounted?");
            continue;
        }
        search.libraries.push_back(library.path);
        const fs::path game = FindIgnoringCase(library.path, game_name);
        if (fs::is_directory(game, error)) {
            search.games.push_back({library.path, game});
        } else if (library.lists_starfield) {
            search.problems.push_back(Utf8(library.path) + ": Steam lists Starfield (app " +
                                      std::string(starfield_app_id) + ") there, but there is no " + Utf8(game_name));
        }
    }
    return search;
}

std::vector<std::string> SearchLines(const SteamSearch& search) {
    std::vector<std::string> lines;
    for (const fs::path& library : search.libraries) {
        lines.push_back("steam library: " + Utf8(library));
    }
    for (const std::string& problem : search.problems) {
        lines.push_back("steam: " + problem);
    }
    return lines;
}

std::string SearchedLibraries(const SteamSearch& search, const fs::path& home) {
    if (search.libraries.empty()) {
        return "no Steam library in " + Utf8(home / ".local" / "share" / "Steam") + " or " +
               Utf8(home / ".steam" / "steam");
    }
    std::string text = "searched ";
    for (std::size_t i = 0; i < search.libraries.size(); ++i) {
        if (i > 0) {
            text += i + 1 == search.libraries.size() ? " and " : ", ";
        }
        text += Utf8(search.libraries[i]);
    }
    return text;
}

} // namespace check
