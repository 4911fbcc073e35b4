#pragma once

// Runs the simulated game (simgame.exe) with the shipped plugin as a child
// process, each scenario in a fresh working directory named after the test,
// and gives back what it printed, its exit code and the plugin's log file.

#include "GameElements.h"
#include "TestVersion.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

/// Paths in the form the game and the plugin see them.
[[nodiscard]] std::string plugin_path();
[[nodiscard]] std::string steam_dll_path();
[[nodiscard]] std::string simgame_path();
/// The builds of the game that free a text with the universal C run time's
/// free, imported from ucrtbase.dll or from api-ms-win-crt-heap-l1-1-0.dll.
[[nodiscard]] std::string simgame_ucrtbase_path();
[[nodiscard]] std::string simgame_crt_heap_path();
[[nodiscard]] std::string check_tool_path();
[[nodiscard]] std::string shipped_config_path();
/// Documents\My Games\Starfield\SFSE\Logs\stillfront.log of this Wine prefix.
[[nodiscard]] std::string log_path();
/// One of these paths (they are UTF-8, as the clone's folder may have any
/// name) for the file system: a narrow path would be read in the ANSI code page.
[[nodiscard]] std::filesystem::path as_path(std::string_view utf8);

/// The working directory of the current test's runs.
[[nodiscard]] std::string run_directory();

/// Data\SFSE\Plugins\`name` below the current test's working directory, or
/// below its `game_folder` (UTF-8) when one is given, in UTF-8.
[[nodiscard]] std::string library_path(const std::string& name,
                                       const std::string& game_folder = {});

/// The report of a library that cannot be read to its end, for game 1.7.23.0.
[[nodiscard]] std::string library_unusable(const std::string& path, const std::string& platform);

/// The report of an ID that the library lacks.
[[nodiscard]] std::string id_not_found(const std::string& id);

/// A report's text as the log writes it on one line: each line break as a
/// backslash and n.
[[nodiscard]] std::string as_log_line(const std::string& message);

struct Scene {
    std::optional<std::string> default_config; // text of the default file; none: no file
    std::optional<std::string> custom_config;
    std::vector<std::string> args; // after --plugin
    bool keep_previous_log{false}; // otherwise the log is deleted before the run
    std::string game_folder{};     // UTF-8; the game runs in this folder of the
                                   // test's directory; empty: in the directory
    std::string executable{};      // the game's program (a Windows path, UTF-8);
                                   // empty: simgame as built
    std::string plugin{};          // the plugin's DLL (a Windows path, UTF-8);
                                   // empty: sfse-stillfront.dll as built
    std::function<void(const std::filesystem::path& game_folder)>
        prepare{}; // run on the game's folder
                   // once it is made, before the game starts
};

/// A message box the game showed: its "FILE(LINE)" source position, its text
/// after the position's ": ", and its caption.
struct Box {
    std::string position;
    std::string message;
    std::string caption;
};

struct Outcome {
    std::uint32_t exit_code{0};
    std::string output;             // stdout and stderr, interleaved as written
    std::optional<std::string> log; // the log file's bytes, when there is one
    std::string directory;          // where the run happened (output.txt lies there), UTF-8

    /// Whether `line` is one whole line of the output.
    [[nodiscard]] bool has_line(std::string_view line) const;
    /// How often `fragment` occurs in the output.
    [[nodiscard]] int count(std::string_view fragment) const;
    /// The first message box shown, if any.
    [[nodiscard]] std::optional<Box> box() const;
    /// "BEFORE -> AFTER" of the element's last report.
    [[nodiscard]] std::string element(std::string_view name) const;
    /// The log's lines without their "[time] [thread] [level] " prefix, with
    /// the level letter in front: "I stillfront v1.2.3.4".
    [[nodiscard]] std::vector<std::string> log_messages() const;
};

/// The plugin's one start-up line as log_messages() gives it: "I stillfront v" and
/// the version of the build.
inline std::string startup_message() {
    return "I stillfront v" + test_support::kVersion;
}

struct Program {
    std::uint32_t exit_code{0};
    std::string output; // stdout and stderr, interleaved as written
};

/// Runs `command` in `directory` with no input, and waits for its end. With
/// `before_start`, the program is created suspended and `before_start` is
/// given its process handle before its first instruction runs.
[[nodiscard]] Program run_program(std::wstring command, const std::filesystem::path& directory,
                                  const std::function<void(void* process)>& before_start = {});

/// A path as a quoted argument of a command line.
[[nodiscard]] std::wstring quote(const std::string& arg);

/// Runs the game in the test's own directory.
[[nodiscard]] Outcome run(const Scene& setup);

/// The elements removed, a bit each by its place in the tests' table of the
/// game (tests/support/GameElements.h).
enum Removed : unsigned {
    kNone = 0,
    kDelay = 1,
    kIntro = 2,
    kMotd = 4,
    kBethLogo = 8,
    kGameLogo = 16,
    kAll = (1u << game_elements::kElements) - 1,
};

/// Checks each part of every element against `removed` (from the tests'
/// table of the game), that nothing else in the game was touched, and that
/// the run ended normally.
void expect_elements(const Outcome& outcome, unsigned removed);

/// Checks that the plugin ended the game with exit code 1 after one message
/// box captioned with the DLL's name, whose body is a "FILE(LINE): " source
/// position and then `message`.
void expect_fatal_box(const Outcome& outcome, std::string_view message);

} // namespace scenario
