#pragma once

// A folder of the harness's own for the files it makes from each input: one
// per process, apart from another tree's replay of the same inputs running
// beside it, and removed when the process ends.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

/// The process's scratch folder, "stillfront_fuzz_<kind>_<random>" in the
/// temporary folder; `kind` is the harness's, the same at every call.
inline const std::filesystem::path& scratch_folder(std::string_view kind) {
    struct Folder {
        std::filesystem::path path;
        explicit Folder(std::string_view name)
            : path(std::filesystem::temp_directory_path() /
                   ("stillfront_fuzz_" + std::string(name) + "_" +
                    std::to_string(std::random_device{}()))) {
            std::error_code error;
            std::filesystem::create_directories(path, error);
        }
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
    };
    static const Folder folder(kind);
    return folder.path;
}

/// `text` as the whole of the file at `path`, byte for byte.
inline void write_file(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace fuzz
