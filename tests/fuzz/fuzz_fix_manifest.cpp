// A backup's manifest as --undo reads it, whatever bytes it holds (a player
// may have edited it): read through file operations that change nothing,
// every line either undone or named as one this tool does not write, never
// a fault of the tool; and a manifest that does not start as the tool's
// puts nothing back.

#include "FixRun.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    int changes = 0;
    check::FixFiles files;
    files.exists = [](const fs::path&) { return false; };
    files.is_folder = [](const fs::path&) { return false; };
    files.resolved = [](const fs::path& path) { return path; };
    files.same = [](const fs::path& a, const fs::path& b) { return a == b; };
    files.list = [](const fs::path&) { return std::vector<check::FolderEntry>{}; };
    const auto change = [&changes](const fs::path&) {
        ++changes;
        return check::FixFiles::Change();
    };
    files.rename = [&](const fs::path& from, const fs::path&) { return change(from); };
    files.copy = [&](const fs::path& from, const fs::path&) { return change(from); };
    files.make_folder = change;
    files.remove = change;
    files.read = [&manifest](const fs::path&, std::string& bytes) {
        bytes = manifest;
        return check::FixFiles::Change();
    };
    files.write = [&](const fs::path& path, std::string_view) { return change(path); };

    const check::FixOutcome undone = check::UndoFixes("backup", files);
    FUZZ_CHECK(!undone.lines.empty());
    if (!manifest.starts_with("stillfront-check backup, version 1\n") &&
        manifest != "stillfront-check backup, version 1") {
        FUZZ_CHECK(!undone.done && changes == 0);
    }
    return 0;
}
