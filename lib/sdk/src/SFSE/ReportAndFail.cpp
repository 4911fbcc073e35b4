#include "SFSE/ReportAndFail.h"

#include "SFSE/SourceName.h"
#include "win/ModulePath.h"
#include "win/Text.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <string>
#include <windows.h>

namespace {

constexpr wchar_t encoding_error_body[] = L"<character encoding error>";

std::wstring make_body(std::string_view message, const SFSE::source_position& location) {
    const std::string text =
        fmt::format("{}({}): {}", SFSE::detail::ShortenSourceName(location.file_name()),
                    location.line(), message);
    return win::try_utf8_to_wide(text).value_or(encoding_error_body);
}

// The file name of the module this code is linked into (the plugin DLL), or
// empty, which leaves the box with the system's default title.
std::wstring make_caption() {
    const auto path = win::try_module_file_name(win::current_module());
    if (!path) {
        return {};
    }
    const auto slash = path->find_last_of(L"\\/");
    return slash == std::wstring::npos ? *path : path->substr(slash + 1);
}

void log_critical(std::string_view message, const SFSE::source_position& location) {
    // Only the initial logger exists before the log is opened, and a plugin
    // that dropped every logger leaves none at all.
    if (auto* logger = spdlog::default_logger_raw()) {
        logger->log(spdlog::source_loc{location.file_name(), static_cast<int>(location.line()),
                                       location.function_name()},
                    spdlog::level::critical, message);
        logger->flush();
    }
}

} // namespace

// Each step is guarded on its own: whatever fails, the box is shown and the
// process ends, since every caller relies on this call never coming back.
void ReportAndFail(std::string_view message, const SFSE::source_position& location) {
    std::wstring body;
    std::wstring caption;
    try {
        body = make_body(message, location);
    } catch (...) {
        body = encoding_error_body;
    }
    try {
        caption = make_caption();
    } catch (...) {
        caption.clear();
    }
    try {
        log_critical(message, location);
    } catch (...) {
        // A log that cannot take the line must not keep the user from the box.
    }

    ::MessageBoxW(nullptr, body.c_str(), caption.empty() ? nullptr : caption.c_str(), 0);
    ::TerminateProcess(::GetCurrentProcess(), 1);
    // TerminateProcess on the own process does not return; should it fail, the
    // process still must not go on.
    ::ExitProcess(1);
}

void ReportAndFail(std::string_view message, std::source_location location) {
    ReportAndFail(message, SFSE::source_position{location.file_name(), location.line(),
                                                 location.function_name()});
}
