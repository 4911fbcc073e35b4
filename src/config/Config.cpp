#include "config/Config.h"

#include "SFSE/Escape.h"
#include "SFSE/Logger.h"
#include "SFSE/WholeFile.h"
#include "config/KeyDepth.h"

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace {

// A missing custom file is the normal case and is not worth a line; anything
// else at its path is. `read` is what the read of the file met, when it was
// tried: its open tells a missing file from anything else at the path (a named
// pipe too, which Windows' status query does not find at a Linux FIFO under
// Wine). Otherwise, when the path cannot be examined at all the file is
// treated as present, so that the failure is reported rather than hidden.
bool something_at(const std::filesystem::path& path, std::optional<SFSE::read_failure> read) {
    if (read) {
        return *read != SFSE::read_failure::no_such_file;
    }
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    return exists || error;
}

// The TOML library's parse, unless the document's keys reach so deep that its
// recursive walks over the tables could exhaust the stack: such a document is
// turned down like any other that does not parse.
toml::parse_result ParseDocument(std::string_view text, std::string_view path) {
    if (LongestKeyPath(text) > max_key_parts) {
        return toml::parse_result(
            toml::parse_error("a key has more than " + std::to_string(max_key_parts) + " parts",
                              toml::source_position{}, std::make_shared<const std::string>(path)));
    }
    return toml::parse(text, path);
}

// The failure of a file that does not open, as the TOML library words it,
// and why, when that is more than the system's refusal.
toml::parse_result NotOpened(std::string_view path, std::string_view why = {}) {
    std::string description = "File could not be opened for reading";
    if (!why.empty()) {
        description += " (" + std::string(why) + ")";
    }
    return toml::parse_result(toml::parse_error(std::move(description), toml::source_position{},
                                                std::make_shared<const std::string>(path)));
}

// A file opens wherever the plugin runs, as far as the load can know
// without opening it.
bool AnyFileOpens(const std::filesystem::path&) {
    return true;
}

// The file's bytes, parsed as above, read by the one reader of outside files:
// anything at the name that is not a file (a named pipe, which would wait for
// a writer, a device such as /dev/zero, which never ends) and a file larger
// than any configuration fail without a byte read, as one that cannot be
// opened, with what it is in brackets. `path` is the file's name in the
// parse's messages; `file_path` is where it is.
// `read` is what the read met, when it was tried.
toml::parse_result ParseFile(const std::filesystem::path& file_path, std::string_view path,
                             Config::FileOpens opens, std::optional<SFSE::read_failure>& read) {
    read.reset();
    if (!opens(file_path)) {
        return NotOpened(path);
    }
    const SFSE::whole_file file =
        SFSE::read_whole_file(file_path, SFSE::pipes::refused, Config::max_file_bytes);
    read = file.failure;
    switch (file.failure) {
    case SFSE::read_failure::none:
        return ParseDocument(
            std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()),
            path);
    case SFSE::read_failure::not_a_file:
    case SFSE::read_failure::too_large:
        return NotOpened(path, file.error);
    case SFSE::read_failure::no_such_file:
    case SFSE::read_failure::directory:
    case SFSE::read_failure::unreadable:
        break;
    }
    return NotOpened(path);
}

} // namespace

Config::Config() = default;

Config& Config::GetSingleton() {
    static Config config;
    return config;
}

void Config::Load() {
    Load(std::filesystem::path(default_path).parent_path());
}

void Config::Load(const std::filesystem::path& folder) {
    Load(folder / std::filesystem::path(default_path).filename(),
         folder / std::filesystem::path(custom_path).filename());
}

void Config::Load(const std::filesystem::path& default_file,
                  const std::filesystem::path& custom_file) {
    Load(default_file, custom_file, AnyFileOpens);
}

void Config::Load(const std::filesystem::path& default_file,
                  const std::filesystem::path& custom_file, FileOpens opens) {
    std::optional<SFSE::read_failure> read;
    default_result_ = ParseFile(default_file, default_path, opens, read);
    default_state_ = default_result_                    ? ConfigFileState::read
                     : something_at(default_file, read) ? ConfigFileState::failed
                                                        : ConfigFileState::not_present;
    if (!default_result_) {
        // The library quotes the text it stumbled on, line breaks included:
        // escaped, the line stays one line.
        SFSE::log::error("failed to load default config: {}",
                         SFSE::escape_control(default_result_.error().description()));
    }

    // Most players have no custom file: its open, which fails, is the one
    // file-system call that finds that out.
    custom_result_ = ParseFile(custom_file, custom_path, opens, read);
    if (custom_result_) {
        custom_state_ = ConfigFileState::read;
    } else if (something_at(custom_file, read)) {
        custom_state_ = ConfigFileState::failed;
        SFSE::log::error("failed to load custom config: {}",
                         SFSE::escape_control(custom_result_.error().description()));
    } else {
        custom_result_ =
            toml::parse_result{}; // a failed parse: every key comes from the default file
        custom_state_ = ConfigFileState::not_present;
    }
}

void Config::LoadFromText(std::string_view default_text, std::string_view custom_text) {
    default_result_ = ParseDocument(default_text, default_path);
    custom_result_ = ParseDocument(custom_text, custom_path);
    const auto state = [](const toml::parse_result& result) {
        return result ? ConfigFileState::read : ConfigFileState::failed;
    };
    default_state_ = state(default_result_);
    custom_state_ = state(custom_result_);
}

toml::node_view<const toml::node> Config::Get(std::string_view path) const noexcept {
    return Find(path).node;
}

ConfigLookup Config::Find(std::string_view path) const noexcept {
    if (custom_result_) {
        if (auto node = custom_result_.table().at_path(path)) {
            return {node, ConfigSource::custom_file};
        }
    }
    if (default_result_) {
        if (auto node = default_result_.table().at_path(path)) {
            return {node, ConfigSource::default_file};
        }
    }
    return {};
}

bool ReadFlag(toml::node_view<const toml::node> node, bool fallback) noexcept {
    if (const auto* value = node.as_boolean()) {
        return value->get();
    }
    return fallback;
}

bool ReadFlag(const Config& config, const FlagKey& key) noexcept {
    return ReadFlag(config.Get(key.path), key.fallback);
}

std::string FormatValue(toml::node_view<const toml::node> node) {
    if (!node) {
        return {};
    }
    std::ostringstream text;
    node.visit([&](const auto& value) { text << value; });
    return std::move(text).str();
}

std::string_view SourcePath(ConfigSource source) noexcept {
    switch (source) {
    case ConfigSource::default_file:
        return Config::default_path;
    case ConfigSource::custom_file:
        return Config::custom_path;
    case ConfigSource::none:
        break;
    }
    return {};
}
