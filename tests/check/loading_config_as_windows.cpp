// The plugin's configuration loaded as the check tool loads it: as Windows
// opens the files, whatever system the tool runs on.

#include "GameFiles.h"
#include "config/Config.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// Puts a folder where the custom file belongs, loads both paths through check::OpensOnWindows, and
// expects the default file to be read while the custom one fails as a file that cannot be opened.
TEST(LoadingConfigAsWindows, AFolderAtAFilesPlaceFailsAsItDoesOnWindows) {
    std::random_device random;
    const fs::path root =
        fs::temp_directory_path() /
        ("stillfront-config-" + std::to_string(random()) + std::to_string(random()));
    ASSERT_TRUE(fs::create_directories(root / "custom.toml"));
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // opens it.
    std::ofstream(root / "default.toml", std::ios::binary) << "[MainMenu]\nEnable = false\n";

    Config& config = Config::GetSingleton();
    config.Load(root / "default.toml", root / "custom.toml", check::OpensOnWindows);

    EXPECT_EQ(config.DefaultState(), ConfigFileState::read);
    EXPECT_EQ(config.CustomState(), ConfigFileState::failed);
    ASSERT_FALSE(config.CustomResult());
    EXPECT_EQ(config.CustomResult().error().description(), "File could not be opened for reading");
    // The fallback is true, so false can come only from the default file.
    EXPECT_FALSE(ReadFlag(config.Get("MainMenu.Enable"), true));
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace
