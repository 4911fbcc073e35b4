/*
 * Lists a folder with the standard library's iterator, and drops the entries already read when a
 * step fails.
 */
#include "FolderListing.h"

namespace check {
namespace fs = std::filesystem;

std::vector<FolderEntry> ListFolderEntries(const fs::path& folder, std::error_code& error) {
    std::vector<FolderEntry> entries;
    error.clear();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto name = entry->path().filename().u8string();
        // Has its own error code, so an entry whose type cannot be read counts as no folder
        // without ending the loop.
        std::error_code kind;
        entries.push_back({{name.begin(), name.end()}, entry->is_directory(kind)});
    }
    if (error) {
        entries.clear();
    }
    return entries;
}

} // namespace check
