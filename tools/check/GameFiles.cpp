/*
 * Path, listing and text helpers for the other units. ListFolder sorts what the system lists and
 * drops its error, so a folder that cannot be listed looks like an empty one. CaseTwins builds on
 * it to find names that differ only in case, and uses FindIgnoringCase to choose the folder it
 * goes down into.
 */
#include "GameFiles.h"

#include "FolderListing.h"
#include "SFSE/AsciiCase.h"
#include "WholeFile.h"

#include <algorithm>
#include <system_error>

namespace check {
namespace fs = std::filesystem;
namespace {

// The names in `folder`, sorted (a folder that cannot be listed has none).
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    // A reference that is not const, so each name can be moved out of the temporary list, which
    // lives until the loop ends.
    for (FolderEntry& entry : ListFolder(folder)) {
        names.push_back(std::move(entry.name));
    }
    return names;
}

std::vector<std::string> SameLetters(const fs::path& folder, std::string_view name) {
    std::vector<std::string> same;
    for (std::string& candidate : Names(folder)) {
        if (SFSE::equal_ignoring_ascii_case(candidate, name)) {
            same.push_back(std::move(candidate));
        }
    }
    return same;
}

} // namespace

std::string Utf8(const fs::path& path) {
    const auto text = path.u8string();
    return {text.begin(), text.end()};
}

// The listings last for this one call, so each call reads the disk anew and sees changes made in
// between.
fs::path FindIgnoringCase(const fs::path& base, const fs::path& relative) {
    FolderListings listings;
    return listings.find_ignoring_case(base, relative).path;
}

// With Data and data both below the base, the relative path Data/SFSE gives a line naming both
// folders and what each holds. The search for SFSE then goes on in Data alone, the exact match, so
// twins inside data are not looked for.
std::vector<std::string> CaseTwins(const fs::path& base, const fs::path& relative) {
    std::vector<std::string> lines;
    fs::path folder = base;
    for (const fs::path& segment : relative) {
        const std::vector<std::string> same = SameLetters(folder, Utf8(segment));
        if (same.size() > 1) {
            std::string line;
            for (std::size_t i = 0; i < same.size(); ++i) {
                std::vector<std::string> held = Names(folder / fs::u8path(same[i]));
                std::string holds;
                for (const std::string& name : held) {
                    holds += (holds.empty() ? "" : ", ") + name;
                }
                // Three twins read "A, B and C": nothing before the first, "and" before the last,
                // a comma before those between.
                line += (i == 0                 ? ""
                         : i + 1 == same.size() ? " and "
                                                : ", ") +
                        Utf8(folder / fs::u8path(same[i])) + " (" +
                        (holds.empty() ? "empty" : "holds " + holds) + ")";
            }
            lines.push_back(line + " differ only in letter case");
        }
        folder = FindIgnoringCase(folder, segment);
    }
    return lines;
}

std::string Shown(fs::path path) {
    return Utf8(path.make_preferred());
}

// Asks about the link itself, not its target, so a symbolic link that leads nowhere still counts
// as present.
bool Present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Follows links, unlike Present: a link to a folder is a folder here, and a path that cannot be
// asked about is not.
bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Also true for a path where nothing lies, so it does not stand in for Present.
bool OpensOnWindows(const fs::path& file) {
    return !IsFolder(file);
}

std::vector<FolderEntry> ListFolder(const fs::path& folder) {
    std::error_code error;
    std::vector<FolderEntry> entries = ListFolderEntries(folder, error);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::vector<std::string> TextLines(const fs::path& file) {
    const tools::whole_file read = tools::read_whole_file(file);
    return TextLines(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
}

// A line feed ends a line and does not begin another: "a\r\nb\n" gives "a" and "b", and empty text
// gives no lines.
std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        // The last line may have no line feed; end is then the text's size, and end + 1 would
        // remove more than is left.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

} // namespace check
