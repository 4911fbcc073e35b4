#pragma once

// The plugin's configuration: the default and the custom TOML file, the custom
// file's keys taking precedence key by key. Platform-free.

#include "config/Keys.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <toml++/toml.h>

/// Which file a key's node came from.
enum class ConfigSource : std::uint8_t { none, default_file, custom_file };

/// What the last load made of one file.
enum class ConfigFileState : std::uint8_t {
    not_loaded,  // before Load
    not_present, // nothing at its path
    read,        // parsed: its keys count
    failed,      // something is there but it did not parse: none of its keys count
};

struct ConfigLookup {
    toml::node_view<const toml::node> node;
    ConfigSource source{ConfigSource::none};
};

class Config {
public:
    static constexpr std::string_view default_path = "data/sfse/plugins/sfse-stillfront.toml";
    static constexpr std::string_view custom_path = "data/sfse/plugins/sfse-stillfront_custom.toml";
    /// Far more than any configuration file holds (the shipped one has some
    /// thirty lines; a player's with megabytes of other keys still loads): a
    /// larger file fails unread, as one that cannot be opened.
    static constexpr std::uintmax_t max_file_bytes = std::uintmax_t{16} << 20;

    /// The one configuration, created empty (both parses failed) on first use.
    [[nodiscard]] static Config& GetSingleton();

    /// Parses both files relative to the current directory, replacing what an
    /// earlier load held, and logs at error level what failed: the default
    /// file's failure always, the custom file's only when something exists at
    /// its path or the path cannot be examined. A document with a key of more
    /// than max_key_parts parts fails like one that is not valid TOML. A named
    /// pipe, a device or a socket at a file's path, or a file of more than
    /// max_file_bytes, fails unread as a file that cannot be opened ("File
    /// could not be opened for reading (is a named pipe, not a file)"). Throws
    /// nothing but std::bad_alloc.
    void Load();
    /// Load, with both files taken from `folder` rather than the folder of
    /// default_path; the paths the load and its results name stay the same.
    /// For a tool that finds that folder as the game would (in any letter
    /// case) on a file system that tells cases apart.
    void Load(const std::filesystem::path& folder);
    /// Load, with each file taken from the path given: for a tool that finds
    /// the files themselves in any letter case, as Wine opens them.
    void Load(const std::filesystem::path& default_file, const std::filesystem::path& custom_file);

    /// Whether the file at a path opens for reading on the system the load
    /// stands for.
    using FileOpens = bool (*)(const std::filesystem::path& file);
    /// Load as above, for a tool that predicts the plugin on another system:
    /// a file at whose path `opens` is false fails as one that cannot be
    /// opened, in the TOML library's words ("File could not be opened for
    /// reading").
    void Load(const std::filesystem::path& default_file, const std::filesystem::path& custom_file,
              FileOpens opens);

    /// Parses the two documents from memory, as if they were the files'
    /// contents, replacing what an earlier load held; logs nothing. For driving
    /// the lookup without a file system (the fuzzer).
    void LoadFromText(std::string_view default_text, std::string_view custom_text);

    /// The node at the dotted `path` in the custom table, else in the default
    /// table, else nothing. Non-throwing.
    [[nodiscard]] toml::node_view<const toml::node> Get(std::string_view path) const noexcept;

    /// Get, and which file the node came from.
    [[nodiscard]] ConfigLookup Find(std::string_view path) const noexcept;

    /// What the last Load made of each file, and the parse itself (its table,
    /// or its error with the position).
    [[nodiscard]] ConfigFileState DefaultState() const noexcept { return default_state_; }
    [[nodiscard]] ConfigFileState CustomState() const noexcept { return custom_state_; }
    [[nodiscard]] const toml::parse_result& DefaultResult() const noexcept {
        return default_result_;
    }
    [[nodiscard]] const toml::parse_result& CustomResult() const noexcept { return custom_result_; }

    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

private:
    Config();

    toml::parse_result default_result_;
    toml::parse_result custom_result_;
    ConfigFileState default_state_{ConfigFileState::not_loaded};
    ConfigFileState custom_state_{ConfigFileState::not_loaded};
};

/// The node's value when it is a TOML boolean, `fallback` for anything else.
[[nodiscard]] bool ReadFlag(toml::node_view<const toml::node> node, bool fallback) noexcept;

/// The node's value as TOML writes it (true, 1, "true", [true]); empty for no node.
[[nodiscard]] std::string FormatValue(toml::node_view<const toml::node> node);

/// The file a key came from (Config::default_path or custom_path); empty for none.
[[nodiscard]] std::string_view SourcePath(ConfigSource source) noexcept;

/// ReadFlag of `key` in `config`, with the key's own fallback.
[[nodiscard]] bool ReadFlag(const Config& config, const FlagKey& key) noexcept;
