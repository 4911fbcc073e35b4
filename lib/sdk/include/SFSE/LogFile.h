#pragma once

// The platform-free half of the log: the file sink and the logger's assembly.
// The Windows side adds the folder and the debugger sink (Logger.cpp).

#include "SFSE/SystemFile.h"

#include <filesystem>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <string_view>
#include <vector>

namespace SFSE::log::detail {

inline constexpr std::string_view kLoggerName = "global";
inline constexpr std::string_view kPattern = "[%T.%e] [%=5t] [%L] %v";
// The file is read on Windows; spdlog's own default follows the build host.
inline constexpr std::string_view kLineEnd = "\r\n";

/// A file sink that opens its file by a std::filesystem::path, so a wide
/// Windows path that the ANSI code page cannot express still works (spdlog's
/// own file sink takes narrow text here).
class file_sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    /// Creates the missing folders of `path` and opens the file emptied. A
    /// named pipe or a device at the path is not written to (writing a pipe
    /// waits for a reader) and is left as it is. Throws
    /// std::filesystem::filesystem_error or std::runtime_error.
    explicit file_sink(const std::filesystem::path& path);

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

private:
    SFSE::detail::system_file file_;
};

/// Makes a logger named "global" over `sinks`, in their order, the default
/// logger, with level and flush level info, and gives every logger the line
/// layout in local time.
void install(std::vector<spdlog::sink_ptr> sinks);

} // namespace SFSE::log::detail
