#pragma once

// The Windows tests' game: a current directory of its own with the plugins
// folder, library files written into it, and the fatal message box captured.

#include "Bytes.h"
#include "REL/ID.h"
#include "REL/Module.h"
#include "REL/Pack.h"

#include <ImportPatch.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace addresslib_test {

/// The game version of the test program's version resource.
inline const REL::Version game_version{1, 13, 61, 0};

/// `text` as a GoogleTest death-test pattern that matches it literally.
inline std::string literal(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::string_view{"\\^$.|?*+()[]{}"}.find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

class GameDirectory : public testing::Test {
protected:
    // The directory is named after the test alone: a death test's child runs
    // the test again and must find the same paths.
    void SetUp() override {
        ASSERT_TRUE(test_support::capture_message_boxes(::GetModuleHandleW(nullptr)));
        original_ = std::filesystem::current_path();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                (std::string("stillfront-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::create_directories(root_ / "Data" / "SFSE" / "Plugins");
        std::filesystem::current_path(root_);
    }

    void TearDown() override {
        std::filesystem::current_path(original_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    /// Data\SFSE\Plugins\versionlib-... below the current directory.
    static std::filesystem::path library_path(const REL::Version& version, bool steam) {
        return std::filesystem::current_path() / "Data" / "SFSE" / "Plugins" /
               ("versionlib-" + version.to_string("-") + (steam ? "" : "-1") + ".bin");
    }

    static void write(const std::filesystem::path& path, const bytes& content) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
        ASSERT_TRUE(out.good()) << path;
    }

    static bytes packed(const std::vector<REL::database::entry_t>& entries,
                        const REL::Version& version) {
        return REL::database::pack(entries, {version, 8, "tests"});
    }

    std::filesystem::path root_;

private:
    std::filesystem::path original_;
};

} // namespace addresslib_test
