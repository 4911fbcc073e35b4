// TOML text to the six flags through Config::Get and ReadFlag, against a walk
// of the two parsed documents key by key: a key the custom document holds
// hides the default document's, whatever its kind, and only a boolean is a
// flag; a document measured too deep counts as failed, and that measure is
// never below the depth the library builds. The input is the default document, a zero byte, the
// custom document, and after another zero byte an extra path to look up.

#include "FuzzCheck.h"
#include "config/Config.h"
#include "config/KeyDepth.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct key {
    std::string_view path;
    std::initializer_list<std::string_view> parts;
    bool fallback;
};

const key keys[] = {
    {"MainMenu.Enable", {"MainMenu", "Enable"}, true},
    {"MainMenu.UI.Delay", {"MainMenu", "UI", "Delay"}, false},
    {"MainMenu.UI.Intro", {"MainMenu", "UI", "Intro"}, false},
    {"MainMenu.UI.Motd", {"MainMenu", "UI", "Motd"}, false},
    {"MainMenu.UI.BethLogo", {"MainMenu", "UI", "BethLogo"}, false},
    {"MainMenu.UI.GameLogo", {"MainMenu", "UI", "GameLogo"}, false},
};

std::string_view next_part(std::string_view& rest) {
    const std::size_t end = rest.find('\0');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return part;
}

// The most keys on any path from the root to a node, arrays passed through:
// how deep the library's recursive walks over tables go. Iterative, so that
// measuring a deep document cannot itself run out of stack.
std::size_t deepest_key_path(const toml::table& root) {
    std::size_t deepest = 0;
    std::vector<std::pair<const toml::node*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (const auto* table = node->as_table()) {
            for (const auto& [name, child] : *table) {
                pending.emplace_back(&child, depth + 1);
            }
        } else if (const auto* array = node->as_array()) {
            for (const auto& element : *array) {
                pending.emplace_back(&element, depth);
            }
        }
    }
    return deepest;
}

const toml::node* walk(const toml::parse_result& document, const key& k) {
    if (!document) {
        return nullptr;
    }
    const toml::node* node = &document.table();
    for (const std::string_view part : k.parts) {
        const toml::table* table = node->as_table();
        node = table ? table->get(part) : nullptr;
        if (!node) {
            return nullptr;
        }
    }
    return node;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view default_text = next_part(rest);
    const std::string_view custom_text = next_part(rest);
    const std::string_view extra_path = rest;

    Config& config = Config::GetSingleton();
    config.LoadFromText(default_text, custom_text);
    // Parsed under the files' names, so a node's source says which file it is from.
    // A document with too deep a key is turned down like one that is not TOML.
    // The measure must never be below the depth the library builds; far past
    // the limit the library is not asked, as its own recursion could then fail
    // the harness rather than the code under test.
    const auto parse = [](std::string_view text, std::string_view path) {
        const std::size_t measured = LongestKeyPath(text);
        if (measured > 2 * max_key_parts) {
            return toml::parse_result{};
        }
        toml::parse_result parsed = toml::parse(text, path);
        if (parsed) {
            FUZZ_CHECK(deepest_key_path(parsed.table()) <= measured);
        }
        return measured > max_key_parts ? toml::parse_result{} : std::move(parsed);
    };
    const toml::parse_result default_document = parse(default_text, Config::default_path);
    const toml::parse_result custom_document = parse(custom_text, Config::custom_path);

    for (const key& k : keys) {
        const toml::node* custom_node = walk(custom_document, k);
        const toml::node* want = custom_node ? custom_node : walk(default_document, k);
        const auto got = config.Get(k.path);
        // The same file and place in it: the same node.
        FUZZ_CHECK((got.node() == nullptr) == (want == nullptr));
        if (want) {
            const toml::source_region& got_source = got.node()->source();
            const toml::source_region& want_source = want->source();
            FUZZ_CHECK(got.node()->type() == want->type());
            FUZZ_CHECK(got_source.begin == want_source.begin);
            FUZZ_CHECK(got_source.path && want_source.path &&
                       *got_source.path == *want_source.path);
        }
        const auto* flag = want ? want->as_boolean() : nullptr;
        FUZZ_CHECK(ReadFlag(got, k.fallback) == (flag ? flag->get() : k.fallback));
        FUZZ_CHECK(ReadFlag(got, !k.fallback) == (flag ? flag->get() : !k.fallback));
    }

    // Any path at all, brackets and empty keys included, is looked up without
    // harm; a boolean found there reads the same with either fallback.
    const auto found = config.Get(extra_path);
    FUZZ_CHECK(ReadFlag(found, true) == ReadFlag(found, false) || !found.is_boolean());
    return 0;
}
