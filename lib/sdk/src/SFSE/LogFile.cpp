#include "SFSE/LogFile.h"

#include <cerrno>
#include <memory>
#include <spdlog/pattern_formatter.h>
#include <string>
#include <system_error>

namespace SFSE::log::detail {

file_sink::file_sink(const std::filesystem::path& path) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    // Binary: the lines carry their own "\r\n"; text mode would double the "\r".
    file_.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file_) {
        throw std::system_error(errno, std::generic_category(), "cannot open the log file");
    }
}

void file_sink::sink_it_(const spdlog::details::log_msg& message) {
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    file_.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void file_sink::flush_() {
    file_.flush();
}

void install(std::vector<spdlog::sink_ptr> sinks) {
    auto logger =
        std::make_shared<spdlog::logger>(std::string(kLoggerName), sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(std::move(logger));
    spdlog::set_formatter(std::make_unique<spdlog::pattern_formatter>(
        std::string(kPattern), spdlog::pattern_time_type::local, std::string(kLineEnd)));
}

} // namespace SFSE::log::detail
