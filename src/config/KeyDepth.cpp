#include "config/KeyDepth.h"

#include <algorithm>
#include <vector>

namespace {

// The index just past the string that opens at `begin` with a quote, or the
// text's end when it is not closed. Only where a string ends matters here, so
// escapes are skipped rather than decoded, and a one-line string that reaches
// a line break is taken to end there (the TOML library stops at that error).
std::size_t SkipString(std::string_view text, std::size_t begin) {
    const char quote = text[begin];
    const bool escapes = quote == '"';
    const bool multi_line =
        text.substr(begin, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''");
    std::size_t at = begin + (multi_line ? 3 : 1);
    while (at < text.size()) {
        const char c = text[at];
        if (escapes && c == '\\') {
            at += 2;
        } else if (c == quote) {
            if (!multi_line) {
                return at + 1;
            }
            // Up to two quotes of the content may touch the closing three.
            std::size_t run = 0;
            while (at < text.size() && text[at] == quote) {
                ++at;
                ++run;
            }
            if (run >= 3) {
                return at;
            }
        } else if (c == '\n' && !multi_line) {
            return at;
        } else {
            ++at;
        }
    }
    return text.size();
}

// An inline table or array still open at the point of the scan.
struct Container {
    std::size_t key_parts; // of the key whose value it is
    bool is_table;
};

} // namespace

std::size_t LongestKeyPath(std::string_view text) {
    std::vector<Container> containers;
    std::size_t header_parts = 0; // of the last [table] or [[array]] header
    bool in_header = false;
    bool in_key = true;          // a key is read here, not a value
    std::size_t dots = 0;        // of the key being read
    std::size_t value_parts = 0; // of the key whose value is being read
    std::size_t longest = 0;

    const auto key_parts = [&] {
        const std::size_t above = in_header            ? 0
                                  : containers.empty() ? header_parts
                                                       : containers.back().key_parts;
        return above + dots + 1;
    };

    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"' || c == '\'') {
            at = SkipString(text, at);
            continue;
        }
        if (c == '#') {
            at = std::min(text.find('\n', at), text.size());
            continue;
        }
        switch (c) {
        case '\n':
            dots = 0;
            if (containers.empty()) {
                in_key = true;
                in_header = false;
            }
            break;
        case '.':
            if (in_key) {
                ++dots;
                longest = std::max(longest, key_parts());
            }
            break;
        case '=':
            if (in_key && !in_header) {
                value_parts = key_parts();
                longest = std::max(longest, value_parts);
                in_key = false;
                dots = 0;
            }
            break;
        case '[':
            if (!in_key) {
                containers.push_back({value_parts, false});
            } else if (containers.empty() && !in_header) {
                in_header = true;
                dots = 0;
            }
            break;
        case ']':
            if (in_header) {
                header_parts = key_parts();
                longest = std::max(longest, header_parts);
                in_header = false;
                in_key = false;
            } else if (!containers.empty()) {
                containers.pop_back();
                in_key = false;
            }
            break;
        case '{':
            if (!in_key) {
                containers.push_back({value_parts, true});
                in_key = true;
                dots = 0;
            }
            break;
        case '}':
            if (!containers.empty()) {
                containers.pop_back();
                in_key = false;
            }
            break;
        case ',':
            if (!containers.empty()) {
                in_key = containers.back().is_table;
                value_parts = containers.back().key_parts;
                dots = 0;
            }
            break;
        default:
            break;
        }
        ++at;
    }
    return longest;
}
