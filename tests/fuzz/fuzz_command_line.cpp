// The check tool's command line as players type it, any bytes: the first
// byte picks the system's rules (its lowest bit) and how paths are answered,
// the rest are the arguments, split at zero bytes. What a path is depends on
// the path alone: a folder ends in a separator or "Starfield", a file in
// ".exe"; with the first byte's second bit, every path that is no file is a
// folder. The line is understood as at most one of help, an error or a
// folder to check; an error is one line; a folder given is what
// the player typed (a file's folder for a file), has no quote in it on
// Windows, and reads back as itself when given again in quotes.

#include "CommandLine.h"
#include "FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view home = "/home/player";

check::PathKind kind_of(const std::string& path, check::PathStyle style, bool all_folders) {
    const bool separator =
        !path.empty() &&
        (path.back() == '/' || (style == check::PathStyle::windows && path.back() == '\\'));
    if (path.ends_with(".exe")) {
        return check::PathKind::file;
    }
    if (all_folders || separator || path.ends_with("Starfield")) {
        return check::PathKind::folder;
    }
    return check::PathKind::nothing;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const check::PathStyle style =
        (data[0] & 1) != 0 ? check::PathStyle::windows : check::PathStyle::posix;
    const bool all_folders = (data[0] & 2) != 0;
    std::vector<std::string> arguments;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        arguments.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    std::vector<std::string> asked;
    const auto kind = [&](const std::string& path) {
        asked.push_back(path);
        return kind_of(path, style, all_folders);
    };

    const check::CommandLine line = check::ParseCommandLine(arguments, style, home, kind);
    FUZZ_CHECK(int{line.help} + int{line.error.has_value()} + int{line.folder.has_value()} <= 1);
    if (line.error) {
        FUZZ_CHECK(!line.folder && !line.error->empty());
        // The arguments' own bytes may hold line breaks; the words around them do not.
        const bool typed_break =
            std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
                return argument.find('\n') != std::string::npos;
            });
        FUZZ_CHECK(typed_break || line.error->find('\n') == std::string::npos);
        return 0;
    }
    if (style == check::PathStyle::windows) {
        FUZZ_CHECK(!line.folder || line.folder->find('"') == std::string::npos);
        FUZZ_CHECK(!line.documents || line.documents->find('"') == std::string::npos);
    }
    if (!line.folder) {
        return 0;
    }
    // The folder is the last path asked about, or that file's folder.
    FUZZ_CHECK(!asked.empty());
    const std::string typed = asked.back();
    const check::PathKind typed_kind = kind_of(typed, style, all_folders);
    FUZZ_CHECK(typed_kind != check::PathKind::nothing);
    FUZZ_CHECK(*line.folder ==
               (typed_kind == check::PathKind::folder ? typed : check::FolderOf(typed, style)));
    if (typed_kind == check::PathKind::file) {
        // A file's folder is a prefix of its path, or "." for a bare name.
        FUZZ_CHECK(*line.folder == "." || typed.starts_with(*line.folder));
        FUZZ_CHECK(line.folder->size() < typed.size() || *line.folder == ".");
        return 0;
    }
    // Given again as one argument, as a player would put it in quotes.
    if (!typed.starts_with('-') && typed.find('"') == std::string::npos &&
        (style == check::PathStyle::windows || !(typed == "~" || typed.starts_with("~/")))) {
        const std::vector<std::string> quoted{typed};
        const check::CommandLine again = check::ParseCommandLine(quoted, style, home, kind);
        FUZZ_CHECK(again.folder == typed && !again.error && !again.help);
    }
    return 0;
}
