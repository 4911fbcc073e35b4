#pragma once

// What a player's configuration files most likely get wrong, said in words:
// keys and tables the plugin does not read (with the key most likely meant),
// values that are not booleans and what they count as, and custom values that
// hide the default file's without being booleans. The plugin reads none of
// this; it is the check tool's, over the plugin's own Config. Platform-free.

#include "config/Config.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ConfigWarning {
    std::string_view file; // Config::default_path or custom_path
    std::uint32_t line{0}; // 1-based; 0 when the parser gave no position
    std::string text;

    friend bool operator==(const ConfigWarning&, const ConfigWarning&) = default;
};

/// The warnings for both files of `config` as its last load left them, the
/// default file's first, each file's in the order of its lines. A file that
/// did not parse gives none (its error says why).
[[nodiscard]] std::vector<ConfigWarning> AdviseOnConfig(const Config& config);

/// A parse error for people on one line: "error at 3:8: DESCRIPTION", or
/// "error: DESCRIPTION" without a position; control characters in the
/// description are written as \n, \r, \t or \xNN.
[[nodiscard]] std::string DescribeParseError(const toml::parse_error& error);
