#include "Report.h"

#include "GameTypes.h"
#include "IdsUsed.h"
#include "REL/LibraryChecks.h"
#include "REL/LibraryMessages.h"
#include "REL/LibraryName.h"
#include "REL/Table.h"
#include "REL/VersionResource.h"
#include "config/ConfigAdvice.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <stdexcept>

namespace check {
namespace {

namespace messages = REL::database::messages;

// "(MainMenu.UI.Delay = false in PATH)", or "(fallback)" when no boolean decides.
std::string Origin(const Config& config, const FlagKey& key) {
    const ConfigLookup found = config.Find(key.path);
    if (!found.node.is_boolean()) {
        return "(fallback)";
    }
    return fmt::format("({} = {} in {})", key.path, FormatValue(found.node), SourcePath(found.source));
}

std::string FileLine(std::string_view path, ConfigFileState state, const toml::parse_result& result) {
    switch (state) {
    case ConfigFileState::read:
        return fmt::format("config: {}: ok", path);
    case ConfigFileState::failed:
        return fmt::format("config: {}: {}; every key of this file is ignored", path,
                           DescribeParseError(result.error()));
    case ConfigFileState::not_present:
    case ConfigFileState::not_loaded:
        break;
    }
    return fmt::format("config: {}: not present", path);
}

} // namespace

std::string OneLine(std::string_view message) {
    std::string out;
    for (const char c : message) {
        if (c == '\n') {
            // A line that ends in a space would leave two before the slash.
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
            }
            out += " / ";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

std::string ExtenderRuntimeName(const REL::Version& game) {
    return fmt::format("sfse_{}_{}_{}.dll", game.major, game.minor, game.patch);
}

bool IsExtenderRuntime(std::string_view name) {
    constexpr std::string_view prefix = "sfse_";
    constexpr std::string_view suffix = ".dll";
    if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size()) {
        return false;
    }
    const std::string_view version = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::count(version.begin(), version.end(), '_') == 2 &&
           std::all_of(version.begin(), version.end(), [](char c) { return c == '_' || (c >= '0' && c <= '9'); });
}

void CheckExtender(const REL::Version& game, bool loader_present, std::span<const std::string> runtimes,
                   Report& report) {
    constexpr std::string_view how = "the game must be started through sfse_loader.exe "
                                      "(or the mod manager's launcher for it)";
    const std::string runtime = ExtenderRuntimeName(game);
    const bool runtime_present = std::find(runtimes.begin(), runtimes.end(), runtime) != runtimes.end();
    if (loader_present && runtime_present) {
        report.add(fmt::format("extender: sfse_loader.exe and {}; {}", runtime, how));
        return;
    }
    std::vector<std::string_view> lacking;
    if (!loader_present) {
        lacking.emplace_back("sfse_loader.exe");
    }
    std::string others;
    if (!runtime_present) {
        lacking.emplace_back(runtime);
        if (!runtimes.empty()) {
            others = fmt::format(" (only {}, for another game version)", fmt::join(runtimes, ", "));
        }
    }
    report.add_not_run(fmt::format("extender: missing {} in the game's folder{}; {}", fmt::join(lacking, " and "),
                                   others, how));
}

void CheckPluginPlace(std::string_view expected_utf8, bool present, std::span<const std::string> found_elsewhere,
                      Report& report) {
    if (present) {
        report.add(fmt::format("plugin: {}", expected_utf8));
    } else {
        report.add_not_run(fmt::format("plugin: missing: no {}, where the script extender looks", expected_utf8));
    }
    for (const std::string& place : found_elsewhere) {
        report.add(fmt::format("plugin: {}: the script extender never looks there; it belongs at {}", place,
                               expected_utf8));
    }
}

std::optional<REL::Version> CheckGame(const REL::file_reader& executable, std::int32_t platform,
                                      Report& report) {
    const REL::version_resource_result text = REL::read_product_version(executable);
    if (!text) {
        report.add(fmt::format("game: not found ({})", text.error->detail));
        report.stop_with(std::string(REL::module_message(text.error->what)));
        return std::nullopt;
    }
    try {
        const REL::Version version = REL::parse_product_version(text.product_version);
        report.add(fmt::format("game: {} {}", version.to_string("."), REL::database::platform_name(platform)));
        return version;
    } catch (const std::exception& e) {
        report.add(fmt::format("game: not found (its ProductVersion cannot be read: {})", e.what()));
        report.stop_with(e.what());
        return std::nullopt;
    }
}

std::vector<REL::database::load_failure> CheckLibrary(std::string_view path_utf8, const LibraryFile& file,
                                                     const REL::Version& game, std::int32_t platform,
                                                     std::uint64_t image_size, Report& report) {
    const auto line = [&](std::string_view what) { report.add(fmt::format("library: {}: {}", path_utf8, what)); };
    switch (file.state) {
    case LibraryFile::State::missing:
        line("missing");
        report.stop_with(messages::missing_file(path_utf8));
        return {};
    case LibraryFile::State::unopenable:
        line(fmt::format("damaged: cannot be opened ({})", file.reason));
        report.stop_with(std::string(messages::open_failed));
        return {};
    case LibraryFile::State::read:
        break;
    }
    // The plugin's own checks, in its order.
    REL::database::checked_file checked =
        REL::database::check_file(file.bytes, {game, platform, std::string(path_utf8)});
    if (checked.failure) {
        if (checked.failure->check == REL::database::load_check::version) {
            line(fmt::format("made for {}", checked.file.header.version.to_string(".")));
        } else {
            line(fmt::format("damaged: {}", REL::database::to_string(*checked.failure->error)));
        }
        report.stop_with(std::move(checked.failure->message));
        return {};
    }
    std::vector<REL::database::entry_t>& entries = checked.file.entries;
    if (entries.empty()) {
        // A shared table of no bytes cannot be made.
        line("damaged: it holds no entries");
        report.stop_with(std::string(messages::mapping_failed));
        return {};
    }
    REL::database::sort_table(entries, checked.file.sorted);
    // Headers too short to give the image's size leave the offsets unchecked.
    const auto image = image_size != 0 ? std::optional(image_size) : std::nullopt;
    std::vector<REL::database::load_failure> failing;
    for (const std::uint64_t id : GameId::All) {
        if (auto resolved = REL::database::resolve(entries, id, image); !resolved) {
            line(resolved.failure->check == REL::database::load_check::id_present
                     ? fmt::format("lacks ID {}", id)
                     : resolved.failure->message);
            failing.push_back(std::move(*resolved.failure));
        }
    }
    if (failing.empty()) {
        line(fmt::format("ok, {} entries", entries.size()));
    }
    return failing;
}

void NoteNearNames(std::string_view what, std::span<const std::string> beside, Report& report) {
    for (const std::string& name : beside) {
        report.add(fmt::format("{}: beside it: {}, not the name the plugin looks for", what, name));
    }
}

void CheckConfig(const Config& config, std::span<const REL::database::load_failure> failing_ids,
                 const ConfigNearNames& beside, Report& report) {
    const auto file = [&](std::string_view path, ConfigFileState state, const toml::parse_result& result,
                          const std::vector<std::string>& near_names) {
        report.add(FileLine(path, state, result));
        if (state == ConfigFileState::not_present) {
            NoteNearNames("config", near_names, report);
        }
    };
    file(Config::default_path, config.DefaultState(), config.DefaultResult(), beside.default_file);
    file(Config::custom_path, config.CustomState(), config.CustomResult(), beside.custom_file);
    for (const ConfigWarning& warning : AdviseOnConfig(config)) {
        report.add(fmt::format("warning: {}:{}: {}", warning.file, warning.line, warning.text));
    }
    const bool active = ReadFlag(config, Keys::Enable);
    // The first ID the plugin would fail to resolve with this configuration.
    for (const std::uint64_t id : IdsUsed(config)) {
        const auto failing = std::find_if(failing_ids.begin(), failing_ids.end(),
                                          [id](const REL::database::load_failure& f) { return f.id == id; });
        if (failing != failing_ids.end()) {
            report.stop_with(failing->message);
            break;
        }
    }
    // A library it cannot use, with the key false: the plugin changes nothing.
    report.steps_aside = active && report.stop && !ReadFlag(config, Keys::StopGameIfUnsupported);
    if (!active) {
        report.add(fmt::format("plugin: off {}", Origin(config, Keys::Enable)));
    } else if (report.steps_aside) {
        report.add(fmt::format("plugin: steps aside {}: the address library cannot be used for this game",
                               Origin(config, Keys::StopGameIfUnsupported)));
    } else {
        report.add("plugin: active");
    }
    for (const FlagKey& element : Keys::Elements) {
        if (!active || report.steps_aside) {
            report.add(fmt::format("{}: {} (plugin {})", element.subject, element.if_true,
                                   active ? "steps aside" : "off"));
            continue;
        }
        const bool kept = ReadFlag(config, element);
        report.add(fmt::format("{}: {} {}", element.subject, kept ? element.if_true : element.if_false,
                               Origin(config, element)));
    }
}

} // namespace check
