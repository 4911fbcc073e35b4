#pragma once

// The plugin's log: one file per run below the user's documents, mirrored to an
// attached debugger, through spdlog's default logger. The log functions here
// are platform-free; the directory and the set-up are the Windows side.

#include <filesystem>
#include <memory>
#include <optional>
#include <source_location>
#include <spdlog/spdlog.h>
#include <utility>

namespace SFSE::log {

/// Documents\My Games\Starfield\SFSE\Logs, or nothing (after an error line)
/// when Windows cannot give the documents folder.
[[nodiscard]] std::optional<std::filesystem::path> log_directory();

/// Makes the logger "global" over a file "<plugin name>.log" in log_directory()
/// (created, emptied) and a debugger-output sink the default logger. Without a
/// directory nothing changes; when the file cannot be opened the debugger sink
/// alone is used, after an error line. Never throws.
void init() noexcept;

/// Lines logged before the log is open, kept back for it. From construction
/// the default logger keeps every line in memory; stop() brings back the
/// default logger from before, and write() then hands the kept lines, in their
/// order and with their levels, to whatever the default logger is by then (the
/// log, once init() has opened it), each with the time at which it is written
/// there, so that the log's times never go back. Without memory for it nothing
/// is kept and the lines go where they always went. Lines not written by the
/// end of its life are dropped.
class held_lines {
public:
    held_lines() noexcept;
    ~held_lines();
    held_lines(const held_lines&) = delete;
    held_lines& operator=(const held_lines&) = delete;

    /// Logging goes to the logger from before again; the kept lines wait.
    void stop() noexcept;
    /// stop(), then the kept lines to the default logger, once.
    void write() noexcept;

private:
    class sink;
    std::shared_ptr<sink> sink_;
    std::shared_ptr<spdlog::logger> holder_;
    std::shared_ptr<spdlog::logger> before_;
};

namespace detail {
// A process whose loggers were all dropped has no default logger: the line
// is then lost rather than written through a null pointer.
template <class... Args>
void write(spdlog::level::level_enum level, const std::source_location& where,
           fmt::format_string<Args...> format, Args&&... args) {
    if (auto* logger = spdlog::default_logger_raw()) {
        logger->log(spdlog::source_loc{where.file_name(), static_cast<int>(where.line()),
                                       where.function_name()},
                    level, format, std::forward<Args>(args)...);
    }
}
} // namespace detail

// SFSE::log::error("failed to open {}", path); carries the caller's position.
#define SFSE_LOG_FUNCTION(name, level)                                                             \
    template <class... Args> struct name {                                                         \
        explicit name(fmt::format_string<Args...> format, Args&&... args,                          \
                      const std::source_location& where = std::source_location::current()) {       \
            detail::write(level, where, format, std::forward<Args>(args)...);                      \
        }                                                                                          \
    };                                                                                             \
    template <class... Args> name(fmt::format_string<Args...>, Args&&...) -> name<Args...>;

SFSE_LOG_FUNCTION(info, spdlog::level::info)
SFSE_LOG_FUNCTION(warn, spdlog::level::warn)
SFSE_LOG_FUNCTION(error, spdlog::level::err)

#undef SFSE_LOG_FUNCTION

} // namespace SFSE::log
