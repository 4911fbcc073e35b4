#include "SFSE/LogFile.h"

#include "SFSE/Logger.h"

#include <memory>
#include <span>
#include <spdlog/details/log_msg_buffer.h>
#include <spdlog/pattern_formatter.h>
#include <stdexcept>
#include <string>
#include <utility>

namespace SFSE::log::detail {
namespace {

using SFSE::detail::file_type;
using SFSE::detail::opened_file;

// Why the log's file was not opened, in words.
std::string not_writable(const opened_file& opened) {
    switch (opened.type) {
    case file_type::pipe:
        return "it is a named pipe, not a file";
    case file_type::device:
        return "it is a device, not a file";
    case file_type::socket:
        return "it is a socket, not a file";
    case file_type::directory:
        return "it is a directory";
    case file_type::other:
        return "it is not a file";
    case file_type::missing:
        return "its folder is not there";
    case file_type::unopened:
    case file_type::regular:
        break;
    }
    return opened.reason;
}

} // namespace

file_sink::file_sink(const std::filesystem::path& path) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    // Written as bytes: the lines carry their own "\r\n".
    opened_file opened = SFSE::detail::open_to_write(path);
    if (!opened.file) {
        throw std::runtime_error("cannot open the log file: " + not_writable(opened));
    }
    file_ = std::move(opened.file);
}

void file_sink::sink_it_(const spdlog::details::log_msg& message) {
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    std::string ignored; // a line the disk does not take is lost, as with any file sink
    (void)file_.write_all(std::as_bytes(std::span(line.data(), line.size())), ignored);
}

void file_sink::flush_() {
    // Each line went to the system as it was written.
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

namespace SFSE::log {

class held_lines::sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<spdlog::details::log_msg_buffer> take() {
        const std::lock_guard guard(mutex_);
        return std::exchange(lines_, {});
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        lines_.emplace_back(message);
    }
    void flush_() override {}

private:
    std::vector<spdlog::details::log_msg_buffer> lines_;
};

held_lines::held_lines() noexcept {
    try {
        auto kept = std::make_shared<sink>();
        auto holder = std::make_shared<spdlog::logger>("held", kept);
        holder->set_level(spdlog::level::trace);
        before_ = spdlog::default_logger();
        spdlog::set_default_logger(holder);
        holder_ = std::move(holder);
        sink_ = std::move(kept);
    } catch (...) {
        // Nothing is held: the lines go to the logger there is.
        before_.reset();
    }
}

held_lines::~held_lines() {
    stop();
}

void held_lines::stop() noexcept {
    if (!holder_) {
        return;
    }
    try {
        // A logger installed meanwhile stays.
        if (spdlog::default_logger_raw() == holder_.get()) {
            spdlog::set_default_logger(std::move(before_));
        }
    } catch (...) {
        // The registry could not take the name back: the held logger stays the default.
    }
    before_.reset();
    holder_.reset();
}

void held_lines::write() noexcept {
    stop();
    if (!sink_) {
        return;
    }
    try {
        const std::vector<spdlog::details::log_msg_buffer> lines = sink_->take();
        if (auto* logger = spdlog::default_logger_raw()) {
            // Each line takes the time at which it enters the log, as every other
            // line does: the log is read from top to bottom as a timeline, and the
            // held lines come after lines that were logged later than they were
            // (the start-up line), so their own times would make it run backwards.
            for (const auto& line : lines) {
                logger->log(line.source, line.level, line.payload);
            }
        }
    } catch (...) {
        // Out of memory: the lines are lost.
    }
    sink_.reset();
}

} // namespace SFSE::log
