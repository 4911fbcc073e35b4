/*
 * Words the detailed log's lines and writes them at info level. The line functions only build and
 * return strings; Startup calls them in a fixed order, from load errors through the game, the
 * files and the keys to the reason the plugin does nothing, and passes each result to Write. The
 * switch is a single atomic flag that neither Startup nor Write looks at, so testing On() is up to
 * their callers.
 */
#include "DetailedLog.h"

#include "SFSE/Logger.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>

namespace DetailedLog {
namespace {

// Set on the loading thread before any callback is registered, read on the
// callbacks' threads afterwards.
constinit std::atomic<bool> detailed{false};

std::string_view Boolean(bool value) {
    return value ? "true" : "false";
}

void WriteWhereLoadStopped(std::string_view which, std::string_view path, ConfigFileState state,
                           const toml::parse_result& result) {
    // A custom file that is not there logs no error, so it gets no line either.
    if (result || (state == ConfigFileState::not_present && which == "custom")) {
        return;
    }
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error) {
        full = path; // without the current folder the path stays relative
    }
    // u8string() gives char8_t units, which are copied one by one into a plain string; the bytes
    // stay UTF-8.
    const auto text = full.make_preferred().u8string();
    Write(ConfigErrorLine(which, std::string(text.begin(), text.end()),
                          result.error().source().begin));
}

} // namespace

bool On() noexcept {
    // Relaxed order is enough while the flag is set before the callbacks exist and no other data
    // is published through it.
    return detailed.load(std::memory_order_relaxed);
}

void TurnOn(bool on) noexcept {
    detailed.store(on, std::memory_order_relaxed);
}

std::string ConfigErrorLine(std::string_view which, std::string_view full_path_utf8,
                            const toml::source_position& at) {
    if (at.line == 0) {
        return fmt::format("{} config error in {}", which, full_path_utf8);
    }
    return fmt::format("{} config error in {} at line {}, column {}", which, full_path_utf8,
                       at.line, at.column);
}

std::string GameLine(const GameFacts& game) {
    return fmt::format("game {} on {}, address library {}", game.version, game.platform,
                       game.library);
}

std::string ConfigFileLine(std::string_view which, std::string_view path, ConfigFileState state) {
    std::string_view what;
    switch (state) {
    case ConfigFileState::read:
        what = "read";
        break;
    case ConfigFileState::not_present:
        what = "not present";
        break;
    case ConfigFileState::failed:
        what = "not read (see the error above): none of its keys count";
        break;
    case ConfigFileState::not_loaded:
        what = "not loaded";
        break;
    }
    return fmt::format("{} config {}: {}", which, path, what);
}

// The value comes from ReadFlag with the key's own fallback, and the effect is worded from that
// result rather than from the raw node. The line can therefore show a setting of the wrong type
// next to the boolean it counts as.
std::string KeyLine(const FlagKey& key, const ConfigLookup& found) {
    const bool value = ReadFlag(found.node, key.fallback);
    const std::string effect =
        fmt::format("the {} is {}", key.subject, value ? key.if_true : key.if_false);
    // A key that is not set has no value and no source file to show, so it must be dealt with
    // before the setting is formatted.
    if (!found.node) {
        return fmt::format("{} is not set, so it counts as {}: {}", key.path, Boolean(value),
                           effect);
    }
    const std::string setting = fmt::format("{} = {} (from {})", key.path, FormatValue(found.node),
                                            SourcePath(found.source));
    if (!found.node.is_boolean()) {
        return fmt::format("{} is not true or false, so it counts as {}: {}", setting,
                           Boolean(value), effect);
    }
    return fmt::format("{}: {}", setting, effect);
}

std::string PluginOffLine(const ConfigLookup& master) {
    return fmt::format("the plugin is off ({} = {} in {}): it changes nothing in the game, "
                       "whatever the keys above say",
                       Keys::Enable.path, FormatValue(master.node), SourcePath(master.source));
}

// The wording leans on its place in the log: the key lines and the address library's error must
// already stand above it.
std::string SteppedAsideLine(const ConfigLookup& stop_key) {
    return fmt::format("the plugin does nothing, whatever the keys above say: the address library "
                       "cannot be used (see the error above), and {} = {} in {} lets the game "
                       "start unchanged",
                       Keys::StopGameIfUnsupported.path, FormatValue(stop_key.node),
                       SourcePath(stop_key.source));
}

// `game` may be null, which leaves out the game line and nothing else. The caller passes
// `stepped_aside`, as it cannot be told from the configuration.
void Startup(const Config& config, const GameFacts* game, bool stepped_aside) {
    WriteWhereLoadStopped("default", Config::default_path, config.DefaultState(),
                          config.DefaultResult());
    WriteWhereLoadStopped("custom", Config::custom_path, config.CustomState(),
                          config.CustomResult());
    if (game) {
        Write(GameLine(*game));
    }
    Write(ConfigFileLine("default", Config::default_path, config.DefaultState()));
    Write(ConfigFileLine("custom", Config::custom_path, config.CustomState()));
    // Each key in the table gets a line, set or not, so the log also shows which defaults apply.
    for (const FlagKey& key : Keys::All) {
        Write(KeyLine(key, config.Find(key.path)));
    }
    // The closing lines speak of "the keys above" and so come after the loop. At most one is
    // written: with the master key off, `stepped_aside` is not looked at.
    if (!ReadFlag(config, Keys::Enable)) {
        Write(PluginOffLine(config.Find(Keys::Enable.path)));
    } else if (stepped_aside) {
        Write(SteppedAsideLine(config.Find(Keys::StopGameIfUnsupported.path)));
    }
}

// The line goes in as an argument, not as the format string, because a path or a configured value
// may contain braces, which would be read as format fields.
void Write(const std::string& line) {
    SFSE::log::info("{}", line);
}

} // namespace DetailedLog
