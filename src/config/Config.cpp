#include "config/Config.h"

#include <source_location>
#include <spdlog/spdlog.h>
#include <system_error>

namespace {

void log_error(std::string_view format_prefix, std::string_view description,
               std::source_location location = std::source_location::current()) {
    if (auto* logger = spdlog::default_logger_raw()) {
        logger->log(spdlog::source_loc{location.file_name(), static_cast<int>(location.line()),
                                       location.function_name()},
                    spdlog::level::err, "{}{}", format_prefix, description);
    }
}

// A missing custom file is the normal case and is not worth a line; anything
// else at its path is. When the path cannot be examined at all the file is
// treated as present, so that the failure is reported rather than hidden.
bool something_at(const std::filesystem::path& path) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    return exists || error;
}

} // namespace

Config::Config() = default;

Config& Config::GetSingleton() {
    static Config config;
    return config;
}

void Config::Load() {
    default_result_ = toml::parse_file(default_path);
    if (!default_result_) {
        log_error("failed to load default config: ", default_result_.error().description());
    }

    custom_result_ = toml::parse_file(custom_path);
    if (!custom_result_ && something_at(std::filesystem::path(custom_path))) {
        log_error("failed to load custom config: ", custom_result_.error().description());
    }
}

void Config::LoadFromText(std::string_view default_text, std::string_view custom_text) {
    default_result_ = toml::parse(default_text, default_path);
    custom_result_ = toml::parse(custom_text, custom_path);
}

toml::node_view<const toml::node> Config::Get(std::string_view path) const noexcept {
    if (custom_result_) {
        if (auto node = custom_result_.table().at_path(path)) {
            return node;
        }
    }
    if (default_result_) {
        return default_result_.table().at_path(path);
    }
    return {};
}

bool ReadFlag(toml::node_view<const toml::node> node, bool fallback) noexcept {
    if (const auto* value = node.as_boolean()) {
        return value->get();
    }
    return fallback;
}
