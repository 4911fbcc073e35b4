#include "Report.h"

#include "GameTypes.h"
#include "REL/LibraryChecks.h"
#include "REL/LibraryMessages.h"
#include "REL/LibraryName.h"
#include "REL/Table.h"
#include "REL/VersionResource.h"
#include "config/ConfigAdvice.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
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

// The IDs the plugin resolves with this configuration, in the order it first
// needs them: the settings at the host's first message, the UI functions when
// the main menu opens with a logo to move.
std::vector<std::uint64_t> IdsNeeded(const Config& config) {
    std::vector<std::uint64_t> needed;
    if (!ReadFlag(config, Keys::Enable)) {
        return needed;
    }
    needed.push_back(GameId::SettingCollectionGlobal);
    if (!ReadFlag(config, Keys::BethLogo) || !ReadFlag(config, Keys::GameLogo)) {
        needed.insert(needed.end(), {GameId::UiGetMember, GameId::UiSetMember, GameId::UiReleaseValue});
    }
    return needed;
}

} // namespace

std::string OneLine(std::string_view message) {
    std::string out;
    for (const char c : message) {
        if (c == '\n') {
            out += " / ";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

std::optional<REL::Version> CheckGame(std::span<const std::byte> executable, std::int32_t platform,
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

void CheckConfig(const Config& config, std::span<const REL::database::load_failure> failing_ids,
                 Report& report) {
    report.add(FileLine(Config::default_path, config.DefaultState(), config.DefaultResult()));
    report.add(FileLine(Config::custom_path, config.CustomState(), config.CustomResult()));
    for (const ConfigWarning& warning : AdviseOnConfig(config)) {
        report.add(fmt::format("warning: {}:{}: {}", warning.file, warning.line, warning.text));
    }
    const bool active = ReadFlag(config, Keys::Enable);
    report.add(active ? std::string("plugin: active")
                      : fmt::format("plugin: off {}", Origin(config, Keys::Enable)));
    for (const FlagKey& element : Keys::Elements) {
        if (!active) {
            report.add(fmt::format("{}: {} (plugin off)", element.subject, element.if_true));
            continue;
        }
        const bool kept = ReadFlag(config, element);
        report.add(fmt::format("{}: {} {}", element.subject, kept ? element.if_true : element.if_false,
                               Origin(config, element)));
    }
    for (const std::uint64_t id : IdsNeeded(config)) {
        const auto failing = std::find_if(failing_ids.begin(), failing_ids.end(),
                                          [id](const REL::database::load_failure& f) { return f.id == id; });
        if (failing != failing_ids.end()) {
            report.stop_with(failing->message);
            return;
        }
    }
}

} // namespace check
