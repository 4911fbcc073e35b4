#include "ConfigAdvice.h"

#include "SFSE/AsciiCase.h"
#include "SFSE/Escape.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

namespace {

// The tables the keys live in: every proper prefix of a key's path.
std::vector<std::string_view> KnownTables() {
    std::vector<std::string_view> tables;
    for (const FlagKey& key : Keys::All) {
        for (auto dot = key.path.find('.'); dot != std::string_view::npos;
             dot = key.path.find('.', dot + 1)) {
            const std::string_view table = key.path.substr(0, dot);
            if (std::find(tables.begin(), tables.end(), table) == tables.end()) {
                tables.push_back(table);
            }
        }
    }
    return tables;
}

const FlagKey* KnownKey(std::string_view path) {
    const auto found = std::find_if(Keys::All.begin(), Keys::All.end(),
                                    [&](const FlagKey& key) { return key.path == path; });
    return found == Keys::All.end() ? nullptr : &*found;
}

// Whether one letter added, removed, changed, or two neighbours swapped turn
// `a` into `b` (the typing slips a player makes).
bool OneEditApart(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) {
        std::swap(a, b);
    }
    if (b.size() - a.size() > 1) {
        return false;
    }
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) {
        ++i;
    }
    if (i == a.size()) {
        return a.size() != b.size(); // one letter at the end, or no change at all
    }
    if (a.size() != b.size()) {
        return a.substr(i) == b.substr(i + 1);
    }
    if (a.substr(i + 1) == b.substr(i + 1)) {
        return true;
    }
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
           a.substr(i + 2) == b.substr(i + 2);
}

class Advisor {
public:
    explicit Advisor(const Config& config) : config_(config), tables_(KnownTables()) {}

    void File(const toml::parse_result& result, ConfigSource source) {
        if (result) {
            Walk(result.table(), "", source);
        }
    }

    std::vector<ConfigWarning> Take() { return std::move(warnings_); }

private:
    void Walk(const toml::table& table, const std::string& prefix, ConfigSource source) {
        const std::size_t first = warnings_.size();
        for (const auto& [key, node] : table) {
            const std::string path =
                prefix.empty() ? std::string(key.str()) : prefix + "." + std::string(key.str());
            const std::uint32_t line = key.source().begin.line;
            if (const FlagKey* known = KnownKey(path)) {
                Value(*known, node, line, source);
            } else if (std::find(tables_.begin(), tables_.end(), path) != tables_.end()) {
                if (const auto* inner = node.as_table()) {
                    Walk(*inner, path, source);
                } else {
                    Add(source, line,
                        fmt::format("{} is not a table: no key under it is read", path));
                }
            } else if (const auto* inner = node.as_table();
                       inner && !inner->empty() && !Meant(path, false)) {
                // Not a slip in a table's name: each key under it is named instead.
                Walk(*inner, path, source);
            } else {
                Unknown(path, line, source);
            }
        }
        // A table iterates in key order; a file is read in line order.
        std::stable_sort(
            warnings_.begin() + static_cast<std::ptrdiff_t>(first), warnings_.end(),
            [](const ConfigWarning& a, const ConfigWarning& b) { return a.line < b.line; });
    }

    void Value(const FlagKey& key, const toml::node& node, std::uint32_t line,
               ConfigSource source) {
        if (node.is_boolean() || config_.Find(key.path).source != source) {
            return; // a boolean counts as it is; a hidden value does not count at all
        }
        const std::string value =
            SFSE::escape_control(FormatValue(toml::node_view<const toml::node>(&node)));
        Add(source, line,
            fmt::format("{} = {} is not a boolean (true or false): it counts as {}", key.path,
                        value, key.fallback));
        if (source != ConfigSource::custom_file || !config_.DefaultResult()) {
            return;
        }
        if (const auto hidden = config_.DefaultResult().table().at_path(key.path)) {
            Add(source, line,
                fmt::format("{} = {} hides {} = {} in {}", key.path, value, key.path,
                            FormatValue(hidden), Config::default_path));
        }
    }

    // What the player most likely meant by `path`, a path the plugin does
    // not read, in words after "is not read: "; nothing when no key is near.
    // A slip of the keyboard counts first, then (with `by_last_name`) a key
    // or table of ours whose last name `path` ends in.
    std::optional<std::string> Meant(std::string_view path, bool by_last_name) const {
        std::optional<std::string_view> same_letters;
        std::optional<std::string_view> one_edit;
        std::optional<std::string_view> same_last_name;
        const std::string_view last = LastName(path);
        const auto consider = [&](std::string_view known) {
            if (!same_letters && SFSE::equal_ignoring_ascii_case(path, known)) {
                same_letters = known;
            } else if (!one_edit && OneEditApart(path, known)) {
                one_edit = known;
            } else if (by_last_name && !same_last_name && LastName(known) == last) {
                same_last_name = known;
            }
        };
        for (const FlagKey& key : Keys::All) {
            consider(key.path);
        }
        for (const std::string_view table : tables_) {
            consider(table);
        }
        if (same_letters) {
            return fmt::format("keys compare letter case too; did you mean {}?", *same_letters);
        }
        if (const auto meant = one_edit ? one_edit : same_last_name) {
            return fmt::format("did you mean {}?", *meant);
        }
        return std::nullopt;
    }

    void Unknown(const std::string& path, std::uint32_t line, ConfigSource source) {
        const auto meant = Meant(path, true);
        Add(source, line,
            fmt::format("{} is not read: {}", path, meant ? *meant : "the plugin has no such key"));
    }

    static std::string_view LastName(std::string_view path) {
        const auto dot = path.rfind('.');
        return dot == std::string_view::npos ? path : path.substr(dot + 1);
    }

    // Keys and values are the file's bytes (a quoted key may hold a line
    // break): written out here, so that a warning stays one line.
    void Add(ConfigSource source, std::uint32_t line, const std::string& text) {
        warnings_.push_back({SourcePath(source), line, SFSE::escape_control(text)});
    }

    const Config& config_;
    std::vector<std::string_view> tables_;
    std::vector<ConfigWarning> warnings_;
};

} // namespace

std::vector<ConfigWarning> AdviseOnConfig(const Config& config) {
    Advisor advisor(config);
    advisor.File(config.DefaultResult(), ConfigSource::default_file);
    advisor.File(config.CustomResult(), ConfigSource::custom_file);
    return advisor.Take();
}

std::string DescribeParseError(const toml::parse_error& error) {
    const std::string description = SFSE::escape_control(error.description());
    const toml::source_position& at = error.source().begin;
    if (at.line == 0) {
        return fmt::format("error: {}", description);
    }
    return fmt::format("error at {}:{}: {}", at.line, at.column, description);
}
