#include "SFSE/Logger.h"

#include "SFSE/API.h"
#include "SFSE/LogFile.h"
#include "win/Handle.h"
#include "win/Text.h"

#include <exception>
#include <knownfolders.h>
#include <memory>
#include <mutex>
#include <shlobj.h>
#include <string>
#include <windows.h>

namespace SFSE::log {

namespace {

/// Hands a UTF-8 line to the debugger as UTF-16: OutputDebugStringA would read
/// it in the ANSI code page. Text that does not convert goes as it is.
void debug_output(const std::string& line) {
    if (const auto wide = win::try_utf8_to_wide(line)) {
        ::OutputDebugStringW(wide->c_str());
    } else {
        ::OutputDebugStringA(line.c_str());
    }
}

/// Mirrors lines to a debugger, and only while one is attached, so that a
/// player's game pays nothing for it.
class debugger_sink final : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        if (!::IsDebuggerPresent()) {
            return;
        }
        spdlog::memory_buf_t line;
        formatter_->format(message, line);
        debug_output(fmt::to_string(line));
    }
    void flush_() override {}
};

} // namespace

std::optional<std::filesystem::path> log_directory() {
    PWSTR raw = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &raw);
    // The text is ours to free even when the call fails.
    const win::unique_cotaskmem_wstring documents(raw);
    if (result != S_OK || !documents) {
        log::error("failed to get known folder path");
        return std::nullopt;
    }
    return std::filesystem::path(documents.get()) / L"My Games\\Starfield\\SFSE\\Logs";
}

void init() noexcept {
    try {
        const auto directory = log_directory();
        if (!directory) {
            return;
        }
        const std::wstring name =
            win::try_ansi_to_wide(GetPluginName()).value_or(std::wstring{}) + L".log";

        std::vector<spdlog::sink_ptr> sinks;
        std::string file_failure;
        try {
            sinks.push_back(std::make_shared<detail::file_sink>(*directory / name));
        } catch (const std::exception& e) {
            file_failure = win::utf8_what(e);
        }
        sinks.push_back(std::make_shared<debugger_sink>());
        detail::install(std::move(sinks));
        if (!file_failure.empty()) {
            const std::string line = "failed to open the log file: " + file_failure;
            log::error("{}", line);
            // The debugger sink stays silent without a debugger, and there is no
            // file: handed over directly, a debug-output viewer still shows it.
            // An attached debugger has it from the sink already.
            if (!::IsDebuggerPresent()) {
                debug_output(line + "\r\n");
            }
        }
    } catch (...) {
        // Only allocation can fail here; the plugin runs on with the logger it had.
    }
}

} // namespace SFSE::log
