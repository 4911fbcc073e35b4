#pragma once

// A folder of a test's own in the temporary folder, "stillfront-<kind>-<random>":
// made when the test's fixture is, removed with all it holds when the fixture
// is, so that two tests, or two trees' runs of one test, never share files.

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

class ScratchFolder {
public:
    /// Throws when the folder cannot be made: the test fails before it starts.
    explicit ScratchFolder(std::string_view kind)
        : path_(std::filesystem::temp_directory_path() /
                ("stillfront-" + std::string(kind) + "-" + std::to_string(std::random_device{}()) +
                 std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace test_support
