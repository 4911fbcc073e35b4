#pragma once

// The process's default logger replaced, for a test's lifetime, by one that
// keeps the last lines in memory as "level|message".

#include <memory>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

class CapturedLog {
public:
    CapturedLog() : previous_(spdlog::default_logger()) {
        sink_->set_pattern("%l|%v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink_));
    }
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    /// The lines logged so far (the last 16), without their line ends.
    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> result = sink_->last_formatted();
        for (std::string& line : result) {
            line.erase(line.find_last_not_of("\r\n") + 1);
        }
        return result;
    }

private:
    std::shared_ptr<spdlog::logger> previous_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
};
