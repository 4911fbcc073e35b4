// The logs' ages in the game's Documents, any bytes: the first byte is when
// the plugin's log was last changed (255: there is no log; 254: a folder
// stands at its name), the second the script extender's sfse.txt's, the third
// how many of three files decide the next start, the next three when each of
// them changed (255: it cannot be examined); then the plugin's log, a zero
// byte, and sfse.txt. The time each file last changed is this harness's
// answer to the system's question (System.h). A log is said to be from an
// earlier start exactly when a deciding file changed after it, naming the
// first that did; the extender's line that the DLL did not load is taken for
// the next start's only from a log no deciding file is newer than, and once;
// every line is one line, under its key.

#include "Documents.h"
#include "FolderChecksSystem.h"
#include "FuzzCheck.h"
#include "GameFiles.h"
#include "LastStart.h"
#include "LastStartLogs.h"
#include "ScratchFolder.h"
#include "System.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view dll = "sfse-stillfront.dll";
constexpr std::uint8_t no_time = 255;

std::map<fs::path, fs::file_time_type>& change_times() {
    static std::map<fs::path, fs::file_time_type> times;
    return times;
}

fs::file_time_type at(std::uint8_t minutes) {
    return fs::file_time_type{} + std::chrono::hours(24 * 365 * 50) + std::chrono::minutes(minutes);
}

const fs::path& scratch() {
    return fuzz::scratch_folder("logs");
}

void write(const fs::path& path, std::string_view text) {
    fuzz::write_file(path, text);
}

} // namespace

// The system's answers, as this harness sets them for each input.
namespace check::sys {

std::optional<fs::file_time_type> last_changed(const fs::path& path) {
    const auto found = change_times().find(path);
    return found == change_times().end() ? std::nullopt : std::optional(found->second);
}

} // namespace check::sys

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) {
        return 0;
    }
    const std::uint8_t log_time = data[0];
    const std::uint8_t extender_time = data[1];
    const std::size_t deciding_count = data[2] % 4;
    const std::string_view rest(reinterpret_cast<const char*>(data + 6), size - 6);
    const std::size_t zero = rest.find('\0');
    const std::string_view log_text = rest.substr(0, zero);
    const std::string_view extender_text =
        zero == std::string_view::npos ? std::string_view{} : rest.substr(zero + 1);

    const fs::path& root = scratch();
    std::error_code error;
    fs::remove_all(root, error);
    const fs::path starfield = root / "My Games" / "Starfield";
    const fs::path log = check::PluginLog(starfield);
    const fs::path extender_log = starfield / "SFSE" / "sfse.txt";
    fs::create_directories(log.parent_path(), error);
    change_times().clear();
    if (log_time == 254) {
        fs::create_directories(log, error);
    } else if (log_time != no_time) {
        write(log, log_text);
        change_times()[log] = at(log_time);
    }
    write(extender_log, extender_text);
    if (extender_time != no_time) {
        change_times()[extender_log] = at(extender_time);
    }
    check::NextStart next;
    const check::DecidingFile* first_newer = nullptr;
    std::vector<check::DecidingFile> deciding;
    for (std::size_t i = 0; i < deciding_count; ++i) {
        const fs::path file = root / ("deciding" + std::to_string(i));
        write(file, "");
        next.files.push_back(file);
        if (data[3 + i] != no_time) {
            change_times()[file] = at(data[3 + i]);
            deciding.push_back({check::Shown(file), at(data[3 + i])});
        }
    }

    check::Report report;
    check::ExamineLastStartLogs({starfield, {}}, dll, std::nullopt, next, report);

    const bool log_read = log_time < 254;
    for (const check::DecidingFile& file : deciding) {
        if (log_read && file.written > at(log_time)) {
            first_newer = &file;
            break;
        }
    }
    bool noted = false;
    std::size_t not_loaded = 0;
    bool extender_older = false;
    for (const check::Finding& finding : report.findings) {
        FUZZ_CHECK(finding.line.find('\n') == std::string::npos);
        FUZZ_CHECK(finding.line.starts_with("log") || finding.line.starts_with("  ") ||
                   finding.line.starts_with("extender log: "));
        if (finding.line.starts_with("log note: ")) {
            noted = true;
            FUZZ_CHECK(first_newer && finding.line.starts_with("log note: written before " +
                                                               first_newer->shown + " changed;"));
        }
        if (finding.line.starts_with("extender log: " + check::Shown(extender_log) +
                                     ": written before ")) {
            extender_older = true;
        }
        if (finding.effect == check::Effect::not_run) {
            ++not_loaded;
            FUZZ_CHECK(!extender_older && finding.line.starts_with("extender log: "));
            for (const check::DecidingFile& file : deciding) {
                FUZZ_CHECK(extender_time == no_time || file.written <= at(extender_time));
            }
        }
    }
    FUZZ_CHECK(noted == (first_newer != nullptr));
    FUZZ_CHECK(not_loaded <= 1);
    return 0;
}
