// Config::Load and Config::Get over real files in a scratch directory: which
// file wins for each key, and which failures are worth a log line.

#include "CapturedLog.h"
#include "Row.h"
#include "config/Config.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <source_location>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::string_view enable_key = "MainMenu.Enable";
constexpr std::string_view delay_key = "MainMenu.UI.Delay";
constexpr std::string_view intro_key = "MainMenu.UI.Intro";
constexpr std::string_view motd_key = "MainMenu.UI.Motd";

// `before`, a key of `parts` parts (a.a. ... .a), then `after`: with tens of
// thousands of parts, enough to exhaust the stack when the TOML library walks
// or destroys the tables it nests. (Appended in place: GCC 12 warns falsely,
// -Wrestrict, on "literal" + string.)
std::string repeated_parts(std::string_view before, std::size_t parts, std::string_view after) {
    std::string text(before);
    text += 'a';
    for (std::size_t i = 1; i < parts; ++i) {
        text += ".a";
    }
    text += after;
    return text;
}

// Each test runs in a fresh current directory with a capturing default logger.
class LoadingConfig : public testing::Test {
protected:
    void SetUp() override {
        previous_directory_ = fs::current_path();
        // Tests run as parallel processes: each needs a directory of its own.
        std::random_device random;
        directory_ = fs::temp_directory_path() /
                     ("stillfront-config-" + std::to_string(random()) + std::to_string(random()));
        ASSERT_TRUE(fs::create_directories(directory_));
        fs::current_path(directory_);
        fs::create_directories("data/sfse/plugins");
        log_.emplace();
    }

    void TearDown() override {
        log_.reset();
        fs::current_path(previous_directory_);
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    static void write(const fs::path& path, std::string_view text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static void write_default(std::string_view text) { write(Config::default_path, text); }
    static void write_custom(std::string_view text) { write(Config::custom_path, text); }

    // The lines logged so far, as "level|message".
    [[nodiscard]] std::vector<std::string> lines() const { return log_->lines(); }

    static Config& loaded() {
        Config& config = Config::GetSingleton();
        config.Load();
        return config;
    }

private:
    fs::path previous_directory_;
    fs::path directory_;
    std::optional<CapturedLog> log_;
};

TEST_F(LoadingConfig, NeitherFileLogsOnlyTheDefaultFileAndEveryKeyFallsBack) {
    const Config& config = loaded();

    EXPECT_EQ(lines(),
              std::vector<std::string>{
                  "error|failed to load default config: File could not be opened for reading"});
    EXPECT_TRUE(ReadFlag(config.Get(enable_key), true));
    for (const auto key : {delay_key, intro_key, motd_key, std::string_view("MainMenu.UI.BethLogo"),
                           std::string_view("MainMenu.UI.GameLogo")}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(config.Get(key));
    }
}

// Files taken from another folder are read there alone, also when they
// cannot be opened: a file at the relative path in the current directory
// never stands in for them, and the error still names the relative path.
TEST_F(LoadingConfig, FilesFromAnotherFolderNeverFallBackToTheCurrentDirectory) {
    write_default("[MainMenu]\nEnable = false\n");
    fs::create_directories("elsewhere");
    Config& config = Config::GetSingleton();
    config.Load("elsewhere/sfse-stillfront.toml", "elsewhere/sfse-stillfront_custom.toml");

    EXPECT_EQ(config.DefaultState(), ConfigFileState::not_present);
    EXPECT_FALSE(config.Get(enable_key));
    ASSERT_FALSE(config.DefaultResult());
    EXPECT_EQ(*config.DefaultResult().error().source().path, Config::default_path);
    EXPECT_EQ(lines(),
              std::vector<std::string>{
                  "error|failed to load default config: File could not be opened for reading"});
}

TEST_F(LoadingConfig, CustomKeysHideDefaultKeysOneByOne) {
    write_default("[MainMenu]\nEnable = true\n[MainMenu.UI]\nDelay = true\nIntro = true\n");
    // Delay holds a non-boolean: its node is still the custom one, so the
    // default file's true must not show through.
    write_custom("[MainMenu]\nEnable = false\n[MainMenu.UI]\nDelay = 1\n");
    const Config& config = loaded();

    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(ReadFlag(config.Get(enable_key), true));
    EXPECT_FALSE(ReadFlag(config.Get(delay_key), false));
    EXPECT_TRUE(config.Get(delay_key).is_integer());
    EXPECT_TRUE(ReadFlag(config.Get(intro_key), false));
    EXPECT_FALSE(config.Get(motd_key));
}

TEST_F(LoadingConfig, EachKeySaysWhichFileItCameFrom) {
    write_default("[MainMenu]\nEnable = true\n[MainMenu.UI]\nDelay = true\nIntro = true\n");
    write_custom("[MainMenu.UI]\nDelay = 1\n");
    const Config& config = loaded();

    EXPECT_EQ(config.DefaultState(), ConfigFileState::read);
    EXPECT_EQ(config.CustomState(), ConfigFileState::read);
    EXPECT_EQ(config.Find(delay_key).source, ConfigSource::custom_file);
    EXPECT_EQ(config.Find(intro_key).source, ConfigSource::default_file);
    EXPECT_EQ(config.Find(motd_key).source, ConfigSource::none);
    EXPECT_FALSE(config.Find(motd_key).node);
    EXPECT_EQ(SourcePath(config.Find(delay_key).source),
              "data/sfse/plugins/sfse-stillfront_custom.toml");
    EXPECT_EQ(SourcePath(config.Find(intro_key).source), "data/sfse/plugins/sfse-stillfront.toml");
}

TEST_F(LoadingConfig, ValuesAreShownAsTomlWritesThem) {
    write_default("[MainMenu.UI]\nDelay = 1\nIntro = \"true\"\nMotd = [true]\nBethLogo = false\n");
    const Config& config = loaded();

    EXPECT_EQ(FormatValue(config.Get(delay_key)), "1");
    EXPECT_EQ(FormatValue(config.Get(intro_key)), "'true'");
    EXPECT_EQ(FormatValue(config.Get(motd_key)), "[ true ]");
    EXPECT_EQ(FormatValue(config.Get("MainMenu.UI.BethLogo")), "false");
    EXPECT_EQ(FormatValue(config.Get("MainMenu.UI.GameLogo")), "");
}

TEST_F(LoadingConfig, FileStatesTellMissingFromBroken) {
    write_custom("[MainMenu\n");
    const Config& config = loaded();

    EXPECT_EQ(config.DefaultState(), ConfigFileState::not_present);
    EXPECT_EQ(config.CustomState(), ConfigFileState::failed);
    EXPECT_FALSE(config.CustomResult());
}

#ifndef _WIN32
// The default file's place as the custom file's: refused unread, logged, and
// the custom file's keys still count.
TEST_F(LoadingConfig, ANamedPipeAtTheDefaultFilesPlaceIsNotWaitedFor) {
    ASSERT_EQ(::mkfifo(std::string(Config::default_path).c_str(), 0600), 0);
    write_custom("[MainMenu.UI]\nIntro = true\n");
    const Config& config = loaded();

    EXPECT_EQ(lines(), std::vector<std::string>{
                           "error|failed to load default config: File could not be opened "
                           "for reading (is a named pipe, not a file)"});
    EXPECT_EQ(config.DefaultState(), ConfigFileState::failed);
    EXPECT_TRUE(ReadFlag(config.Get(intro_key), false));
    EXPECT_TRUE(ReadFlag(config.Get(enable_key), true));
}
#endif

TEST_F(LoadingConfig, EmptyCustomFileLeavesEveryKeyToTheDefaultFile) {
    write_default("[MainMenu]\nEnable = false\n[MainMenu.UI]\nMotd = true\n");
    write_custom("");
    const Config& config = loaded();

    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(ReadFlag(config.Get(enable_key), true));
    EXPECT_TRUE(ReadFlag(config.Get(motd_key), false));
}

TEST_F(LoadingConfig, UnusableCustomFileIsLoggedAndTheDefaultFileServes) {
    struct Case {
        const char* name;
        void (*make_custom)();
        std::string_view logged{}; // the whole line, where it is the same on every system
        std::source_location where = std::source_location::current();
    };
    const Case cases[] = {
        {"syntax error", [] { write_custom("[MainMenu\nEnable = false\n"); }},
        {"key of too many parts",
         [] { write_custom(repeated_parts("[", 30000, "]\n[MainMenu]\nEnable = true\n")); }},
#ifdef _WIN32
        // Windows opens no directory as a file (the check tool predicts this
        // on Linux, where one opens as an empty stream).
        {"directory", [] { fs::create_directory(Config::custom_path); },
         "error|failed to load custom config: File could not be opened for reading"},
#else
        // A link to itself cannot even be examined (ELOOP): reported, not thrown.
        {"link loop",
         [] { fs::create_symlink("sfse-stillfront_custom.toml", Config::custom_path); }},
        // Opened as a file, a pipe with no writer would wait for ever and
        // /dev/zero would never end: neither is read, and the plugin goes on.
        {"named pipe",
         [] { ASSERT_EQ(::mkfifo(std::string(Config::custom_path).c_str(), 0600), 0); },
         "error|failed to load custom config: File could not be opened for reading (is a named "
         "pipe, not a file)"},
        {"device", [] { fs::create_symlink("/dev/zero", Config::custom_path); },
         "error|failed to load custom config: File could not be opened for reading (is a device, "
         "not a file)"},
#endif
        {"larger than any configuration",
         [] {
             write_custom("[MainMenu]\nEnable = true\n");
             fs::resize_file(Config::custom_path, Config::max_file_bytes + 1);
         },
         "error|failed to load custom config: File could not be opened for reading (is larger than "
         "16 MB, which "
         "no such file is)"},
    };
    for (const Case& row : cases) {
        const Row trace(row.where, row.name);
        std::error_code ignored;
        fs::remove_all(Config::custom_path, ignored);
        write_default("[MainMenu]\nEnable = false\n");
        row.make_custom();
        const auto before = lines().size();

        Config* config = nullptr;
        ASSERT_NO_THROW(config = &loaded());

        const auto logged = lines();
        ASSERT_EQ(logged.size(), before + 1);
        EXPECT_EQ(logged.back().rfind("error|failed to load custom config: ", 0), 0u)
            << logged.back();
        EXPECT_GT(logged.back().size(), std::string("error|failed to load custom config: ").size());
        if (!row.logged.empty()) {
            EXPECT_EQ(logged.back(), row.logged);
        }
        EXPECT_FALSE(ReadFlag(config->Get(enable_key), true));
    }
}

TEST_F(LoadingConfig, ALineBreakInTheErrorDescriptionStaysOnOneLogLine) {
    // At the end of a line the library's description quotes the line break.
    write_default("[MainMenu.UI]\nIntro = tru\n");
    write_custom("[MainMenu.UI]\nIntro = tru\r\n");
    (void)loaded();

    const auto logged = lines();
    ASSERT_EQ(logged.size(), 2u);
    for (const std::string& line : logged) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    }
    EXPECT_NE(logged[0].find("\\n"), std::string::npos);
    EXPECT_NE(logged[1].find("\\r"), std::string::npos);
}

TEST_F(LoadingConfig, InvalidDefaultFileLeavesTheCustomKeysAndFallbacks) {
    write_default("this is = = not toml");
    write_custom("[MainMenu.UI]\nIntro = true\n");
    const Config& config = loaded();

    const auto logged = lines();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("error|failed to load default config: ", 0), 0u) << logged[0];
    // The description alone: no line or column from the parse error's region.
    EXPECT_EQ(logged[0].find("line"), std::string::npos) << logged[0];
    EXPECT_TRUE(ReadFlag(config.Get(intro_key), false));
    EXPECT_TRUE(ReadFlag(config.Get(enable_key), true));
    EXPECT_FALSE(config.Get(delay_key));
}

TEST_F(LoadingConfig, KeysOfTooManyPartsFailLikeSyntaxErrors) {
    write_default(repeated_parts("[MainMenu]\nEnable = false\n", 100000, " = 1\n"));
    write_custom(repeated_parts("[MainMenu.UI]\nMotd = true\n[", 30000, "]\n"));
    const Config& config = loaded();

    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "error|failed to load default config: a key has more than 256 parts",
                           "error|failed to load custom config: a key has more than 256 parts"}));
    EXPECT_TRUE(ReadFlag(config.Get(enable_key), true));
    EXPECT_FALSE(config.Get(motd_key));
}

TEST_F(LoadingConfig, KeysCompareCaseSensitivelyAndStopAtValues) {
    write_default(
        "[mainmenu]\nEnable = false\n[MainMenu]\nenable = false\n[MainMenu.UI]\nDelay = true\n");
    const Config& config = loaded();

    EXPECT_FALSE(config.Get(enable_key));
    EXPECT_TRUE(ReadFlag(config.Get(enable_key), true));
    EXPECT_TRUE(config.Get(delay_key));
    EXPECT_FALSE(config.Get("MainMenu.UI.Delay.More"));
}

TEST_F(LoadingConfig, ReloadReplacesWhatAnEarlierLoadHeld) {
    write_custom("[MainMenu]\nEnable = false\n");
    EXPECT_FALSE(ReadFlag(loaded().Get(enable_key), true));

    fs::remove(Config::custom_path);
    EXPECT_FALSE(loaded().Get(enable_key));
}

} // namespace
