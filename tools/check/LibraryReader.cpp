/*
 * Sorts what lies at the library's path into the states that CheckLibrary tells apart.
 */
#include "LibraryReader.h"

#include "WholeFile.h"

#include <system_error>
#include <utility>

namespace check {
namespace fs = std::filesystem;

LibraryFile ReadLibrary(const fs::path& path) {
    LibraryFile file;
    std::error_code error;
    // Anything at the path counts as there, as the plugin's test does.
    if (!fs::exists(path, error) && !error) {
        // The default state, missing. An error while looking is not taken for absence but goes on
        // to the steps below, where a failed read gives the reason.
        return file;
    }
    if (fs::is_directory(path, error)) {
        file.state = LibraryFile::State::folder;
        return file;
    }
    tools::whole_file read = tools::read_whole_file(path);
    if (read) {
        file.state = LibraryFile::State::read;
        file.bytes = std::move(read.bytes);
    } else {
        file.state = LibraryFile::State::unopenable;
        file.reason = std::move(read.error);
    }
    return file;
}

} // namespace check
