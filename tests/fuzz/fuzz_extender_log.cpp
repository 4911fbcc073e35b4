// The script extender's log, any bytes, read for the plugin: the lines of its
// entries are lines of the log, in order, each decision on one of them; only
// a result that says so is a load; and the entry that decides is never a load
// beside a line not understood, nor anything but a refusal where the plugin
// was refused and never loaded. The same lines read as the plugin's own log:
// a version it names is one a line of it writes.

#include "FuzzCheck.h"
#include "LastStart.h"
#include "SFSE/AsciiCase.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    const check::ExtenderLog log =
        check::ReadExtenderLog(lines, "sfse-stillfront.dll", "stillfront");

    FUZZ_CHECK(std::is_sorted(log.plugin_lines.begin(), log.plugin_lines.end()));
    FUZZ_CHECK(std::adjacent_find(log.plugin_lines.begin(), log.plugin_lines.end()) ==
               log.plugin_lines.end());
    FUZZ_CHECK(log.plugin_lines.empty() || log.plugin_lines.back() < lines.size());
    bool loaded = false;
    bool refused = false;
    bool unknown = false;
    for (const check::PluginEntry& entry : log.entries) {
        FUZZ_CHECK(
            std::binary_search(log.plugin_lines.begin(), log.plugin_lines.end(), entry.line));
        using Says = check::PluginEntry::Says;
        loaded = loaded || entry.says == Says::loaded;
        refused = refused || entry.says == Says::refused;
        unknown = unknown || entry.says == Says::unknown_shape;
        if (entry.says == Says::loaded) {
            FUZZ_CHECK(SFSE::ascii_folded(lines[entry.line]).find("loaded correctly") !=
                       std::string::npos);
        }
        FUZZ_CHECK(entry.says == Says::refused ? !entry.result.empty()
                                               : entry.refusal == check::Refusal::unknown);
    }
    const check::PluginEntry* deciding = check::DecidingEntry(log);
    FUZZ_CHECK((deciding == nullptr) == log.entries.empty());
    if (deciding != nullptr) {
        using Says = check::PluginEntry::Says;
        FUZZ_CHECK(deciding->says != Says::loaded || !unknown);
        FUZZ_CHECK(!refused || loaded || deciding->says == Says::refused);
    }
    const check::NamedVersions named = check::NamedIn(log);
    FUZZ_CHECK(!named.game || log.start);
    FUZZ_CHECK(!named.plugin || deciding != nullptr);
    const check::NamedVersions own = check::ReadPluginLog(lines, "stillfront");
    const auto written = [&lines](const std::string& wanted) {
        return std::any_of(lines.begin(), lines.end(), [&wanted](const std::string& line) {
            return line.find(wanted) != std::string::npos;
        });
    };
    FUZZ_CHECK(!own.plugin || written("[I] stillfront v" + own.plugin->to_string(".")));
    FUZZ_CHECK(!own.game || written("[I] game " + own.game->to_string(".") + " on "));
    if (log.start) {
        FUZZ_CHECK(!log.start->extender.empty());
        FUZZ_CHECK(log.start->game.major < 256 && log.start->game.minor < 256 &&
                   log.start->game.build < 16);
    }
    return 0;
}
