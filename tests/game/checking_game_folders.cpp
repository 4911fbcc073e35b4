// stillfront-check against the shipped plugin: for each game folder, made by
// a run of the simulated game, the tool's verdict is what the plugin did: the
// elements the tool says are removed are the ones the plugin removed, and
// their number is the verdict's; when the plugin ended the game the tool's
// "would stop" line is the text of the box it showed, its verdict that the
// game stops, and no line says what the plugin would have removed; when the
// plugin stepped aside for "MainMenu.StopGameIfUnsupported" false, the tool's
// "would start without changes" line and the plugin's error line hold the box
// that the same folder shows with the key true, and its verdict is that the
// plugin will not run.

#include "GameElements.h"
#include "REL/LittleEndian.h"
#include "Row.h"
#include "Scenario.h"
#include "WholeFile.h"
#include "WideText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>
#include <winternl.h>

namespace {

using namespace scenario;

const std::string kAllKept =
    "[MainMenu]\nEnable = true\n[MainMenu.UI]\nDelay = true\nIntro = true\n"
    "Motd = true\nBethLogo = true\nGameLogo = true\n";

struct Folder {
    std::optional<std::string> default_config;
    std::optional<std::string> custom_config;
    std::vector<std::string> args;     // for the game, before its events
    std::vector<std::string> expected; // whole lines of the tool's report; {game} the game's folder
    std::string game_folder{};         // UTF-8; below the test's folder, when given
    std::string executable{};          // the game's program when not simgame as built
    // The extender's runtime (the plugin's DLL stands in for it) cut to this
    // many bytes, which the game's host loads first; none: whole.
    std::optional<std::size_t> runtime_bytes{};
    // The plugin's DLL in the plugins folder under this name, which the game's
    // host loads as the extender does (every .dll there); empty: sfse-stillfront.dll.
    std::string plugin_name{};
};

// --- Executables that differ from simgame in one field of its headers or its
// version resource, run as the game and copied as its Starfield.exe.

std::size_t optional_header(std::span<const std::byte> image) {
    return REL::load_le<std::uint32_t>(image.data() + 0x3C) + 24; // e_lfanew, then the file header
}

void store_le(std::span<std::byte> image, std::size_t at, std::uint32_t value, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        image[at + i] = static_cast<std::byte>(value >> (8 * i));
    }
}

// Where the UTF-16 text `key` of a version-resource node starts (the last copy
// in the file: the resource section comes after the code that names the keys).
std::size_t last_key(std::span<const std::byte> image, std::u16string_view key) {
    const auto* text = reinterpret_cast<const std::byte*>(key.data());
    const auto found = std::find_end(image.begin(), image.end(), text, text + 2 * key.size());
    EXPECT_NE(found, image.end());
    return static_cast<std::size_t>(found - image.begin());
}

void declare_data_directories(std::span<std::byte> image, std::uint32_t count) {
    store_le(image, optional_header(image) + 108, count, 4); // NumberOfRvaAndSizes of a PE32+ image
}

void rename_key(std::span<std::byte> image, std::u16string_view key, std::u16string_view renamed) {
    const std::size_t at = last_key(image, key);
    std::copy_n(reinterpret_cast<const std::byte*>(renamed.data()), 2 * renamed.size(),
                image.subspan(at).begin());
}

void lengthen_value(std::span<std::byte> image, std::u16string_view key, std::uint16_t more) {
    const std::size_t value_length =
        last_key(image, key) - 4; // wLength, wValueLength, wType, then the key
    store_le(image, value_length, REL::load_le<std::uint16_t>(image.data() + value_length) + more,
             2);
}

// simgame with `edit` made, as a program of its own; the path as a Windows path.
std::string edited_game(const std::string& name,
                        const std::function<void(std::span<std::byte>)>& edit) {
    tools::whole_file game = tools::read_whole_file(std::filesystem::u8path(simgame_path()));
    EXPECT_TRUE(game) << game.error;
    edit(game.bytes);
    const std::filesystem::path path =
        std::filesystem::current_path() / "executables" / (name + ".exe");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(game.bytes.data()),
               static_cast<std::streamsize>(game.bytes.size()));
    return test_support::to_utf8(path.wstring());
}

// The tool's element names and, of each, the game's first setting or member behind it.
const std::vector<std::pair<std::string, std::string>> kElements = [] {
    std::vector<std::pair<std::string, std::string>> elements;
    for (const game_elements::Part& part : game_elements::kParts) {
        if (elements.empty() || elements.back().first != part.element) {
            elements.emplace_back(part.element, part.name);
        }
    }
    return elements;
}();

std::string one_line(const std::string& message) {
    std::string out;
    for (const char c : message) {
        if (c == '\n') {
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
            }
            out += " / ";
        } else {
            out += c;
        }
    }
    return out;
}

// Whether a line of `report` starts with `prefix`, and the rest of it.
std::optional<std::string> line_after(const Outcome& report, const std::string& prefix) {
    std::optional<std::string> found;
    std::string_view rest = report.output;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with(prefix)) {
            return std::string(line.substr(prefix.size()));
        }
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return found;
}

// `kept_away`: the box that the game, stepping aside, did not show.
void expect_check_agrees(const Folder& folder,
                         std::source_location where = std::source_location::current(),
                         const std::optional<std::string>& kept_away = std::nullopt) {
    const Row row(where);
    std::vector<std::string> args = folder.args;
    std::filesystem::path runtime = as_path(plugin_path());
    if (folder.runtime_bytes) {
        const std::vector<std::byte> whole = tools::read_whole_file(runtime).bytes;
        runtime = std::filesystem::current_path() / "runtimes" /
                  ("sfse-runtime-" + std::to_string(*folder.runtime_bytes) + ".dll");
        std::filesystem::create_directories(runtime.parent_path());
        std::ofstream(runtime, std::ios::binary)
            .write(reinterpret_cast<const char*>(whole.data()),
                   static_cast<std::streamsize>(std::min(whole.size(), *folder.runtime_bytes)));
        args.insert(args.end(), {"--runtime", test_support::to_utf8(runtime.wstring())});
    }
    if (!folder.plugin_name.empty()) {
        args.insert(args.end(), {"--install", folder.plugin_name});
    }
    args.insert(args.end(), {"--send", "0", "--menu", "MainMenu"});
    const Outcome game = run({folder.default_config, folder.custom_config, args, false,
                              folder.game_folder, folder.executable});
    if (folder.runtime_bytes) {
        // ERROR_BAD_EXE_FORMAT: not an image Windows can load.
        EXPECT_TRUE(game.has_line("runtime load failed: error 193")) << game.output;
    }

    // The game's folder as a player has it: the executable, the script
    // extender, the plugin where the extender looks and, on Steam, the
    // game's client library.
    const std::filesystem::path directory = as_path(game.directory);
    std::filesystem::copy_file(
        as_path(folder.executable.empty() ? simgame_path() : folder.executable),
        directory / "Starfield.exe");
    std::filesystem::copy_file(as_path(simgame_path()), directory / "sfse_loader.exe");
    std::filesystem::copy_file(runtime, directory / "sfse_1_7_23.dll");
    const std::filesystem::path plugins = directory / "Data" / "SFSE" / "Plugins";
    std::filesystem::create_directories(plugins);
    // An installed plugin is where the game's host loaded it from.
    if (folder.plugin_name.empty()) {
        std::filesystem::copy_file(as_path(plugin_path()), plugins / "sfse-stillfront.dll");
    }
    for (std::size_t i = 0; i + 1 < folder.args.size(); ++i) {
        if (folder.args[i] == "--steam") {
            std::filesystem::copy_file(as_path(steam_dll_path()), directory / "steam_api64.dll");
        }
    }
    Program ran = run_program(quote(check_tool_path()) + L" " + quote(game.directory),
                              std::filesystem::current_path());
    Outcome report;
    report.output = ran.output;
    SCOPED_TRACE(report.output);

    const auto verdict = line_after(report, "verdict: ");
    ASSERT_TRUE(verdict);
    const auto no_element_lines = [&] {
        for (const auto& [name, in_game] : kElements) {
            EXPECT_FALSE(line_after(report, name + ": ")) << name;
        }
        EXPECT_FALSE(report.has_line("plugin: active"));
    };
    if (const auto box = game.box()) {
        EXPECT_EQ(ran.exit_code, 1u);
        EXPECT_TRUE(report.has_line("would stop: " + one_line(box->message)));
        EXPECT_TRUE(verdict->starts_with("the game stops at start: ")) << *verdict;
        no_element_lines();
    } else if (kept_away) {
        EXPECT_FALSE(line_after(report, "would stop: "));
        EXPECT_EQ(ran.exit_code, 3u);
        EXPECT_TRUE(report.has_line("would start without changes: " + one_line(*kept_away)));
        EXPECT_TRUE(verdict->starts_with("the plugin will not run: ")) << *verdict;
        const std::vector<std::string> messages = game.log_messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), "E " + as_log_line(*kept_away)),
                  messages.end())
            << game.log.value_or("(no log)");
        no_element_lines();
    } else if (game.count(" load returned 1") == 0) {
        // The host started no plugin: the game ran as it is.
        EXPECT_FALSE(line_after(report, "would stop: "));
        EXPECT_EQ(ran.exit_code, 3u);
        EXPECT_TRUE(verdict->starts_with("the plugin will not run: ")) << *verdict;
        for (const auto& [name, in_game] : kElements) {
            const std::string change = game.element(in_game);
            const auto arrow = change.find(" -> ");
            ASSERT_NE(arrow, std::string::npos) << in_game << ": " << change;
            EXPECT_EQ(change.substr(0, arrow), change.substr(arrow + 4)) << in_game;
        }
        no_element_lines();
    } else {
        EXPECT_FALSE(line_after(report, "would stop: "));
        EXPECT_EQ(ran.exit_code, 0u);
        EXPECT_FALSE(line_after(report, "would start without changes: "));
        std::size_t removed_in_game = 0;
        for (const auto& [name, in_game] : kElements) {
            const std::string change = game.element(in_game);
            const auto arrow = change.find(" -> ");
            ASSERT_NE(arrow, std::string::npos) << in_game << ": " << change;
            const bool removed = change.substr(0, arrow) != change.substr(arrow + 4);
            removed_in_game += removed ? 1 : 0;
            const auto said = line_after(report, name + ": ");
            ASSERT_TRUE(said) << name;
            EXPECT_TRUE(said->starts_with(removed ? "removed" : "kept")) << name << ": " << *said;
        }
        const std::string elements = std::to_string(game_elements::kElements);
        EXPECT_EQ(*verdict, line_after(report, "plugin: off")
                                ? "the game starts and the plugin removes none of the " + elements +
                                      " elements: it is off"
                                : "the game starts and the plugin removes " +
                                      std::to_string(removed_in_game) + " of " + elements +
                                      " elements");
    }
    EXPECT_TRUE(line_after(report, "log: "));
    // Redirected, the report is UTF-8 whatever the folder's name. (A game whose
    // version cannot be read ends the report at its "would stop" line.)
    if (!line_after(report, "game: not found")) {
        EXPECT_TRUE(report.has_line(
            "dll: " + game.directory + "\\Data\\SFSE\\Plugins\\" +
            (folder.plugin_name.empty() ? "sfse-stillfront.dll" : folder.plugin_name)));
    }
    for (std::string line : folder.expected) {
        for (auto at = line.find("{game}"); at != std::string::npos; at = line.find("{game}")) {
            line.replace(at, 6, game.directory);
        }
        EXPECT_TRUE(report.has_line(line)) << line;
    }
}

// The configuration files as the tool names them: as found in the game's folder.
const std::string kDefaultPath = "{game}\\Data\\SFSE\\Plugins\\sfse-stillfront.toml";
const std::string kCustomPath = "{game}\\Data\\SFSE\\Plugins\\sfse-stillfront_custom.toml";
const std::string kDefaultNamed = kDefaultPath + " (data/sfse/plugins/sfse-stillfront.toml)";
const std::string kCustomNamed = kCustomPath + " (data/sfse/plugins/sfse-stillfront_custom.toml)";

// The game started with `args` and "MainMenu.StopGameIfUnsupported" true in
// the custom file ends with a box; with it false it starts unchanged, and the
// tool says so, naming the key.
void expect_check_steps_aside(const std::vector<std::string>& args,
                              std::source_location where = std::source_location::current()) {
    const Row row(where);
    std::vector<std::string> with_events = args;
    with_events.insert(with_events.end(), {"--send", "0", "--menu", "MainMenu"});
    const Outcome stopped =
        run({std::nullopt, "[MainMenu]\nStopGameIfUnsupported = true\n", with_events});
    const std::optional<Box> box = stopped.box();
    ASSERT_TRUE(box) << stopped.output;
    expect_check_agrees(
        {std::nullopt,
         "[MainMenu]\nStopGameIfUnsupported = false\n",
         args,
         {"plugin: steps aside (MainMenu.StopGameIfUnsupported = false in " + kCustomPath +
              "): the address library cannot be used for this game",
          "verdict: the plugin will not run: the address library cannot be used, and "
          "MainMenu.StopGameIfUnsupported = false lets the game start without changes"}},
        where, box->message);
}

TEST(CheckingGameFolders, LibraryCases) {
    expect_check_agrees(
        {kAllKept,
         std::nullopt,
         {},
         {"game: 1.7.23.0 Microsoft Store",
          "extender: sfse_loader.exe and sfse_1_7_23.dll; the game must be started through "
          "sfse_loader.exe (or the mod manager's launcher for it)"}});
    expect_check_agrees({std::nullopt, std::nullopt, {"--no-library"}, {}});
    expect_check_agrees({std::nullopt,
                         std::nullopt,
                         {"--no-library", "--steam", steam_dll_path()},
                         {"game: 1.7.23.0 Steam"}});
    expect_check_agrees({std::nullopt, std::nullopt, {"--library-version", "1.7.23.1"}, {}});
    expect_check_agrees({std::nullopt, std::nullopt, {"--library-cut", "50"}, {}});
    // Another version, and cut short too: the version is checked first.
    expect_check_agrees(
        {std::nullopt, std::nullopt, {"--library-version", "1.7.23.1", "--library-cut", "50"}, {}});
    // No entries at all: the shared table cannot be made.
    expect_check_agrees({std::nullopt, std::nullopt, game_elements::omit_every_id(), {}});
    expect_check_agrees({std::nullopt, std::nullopt, {"--corrupt-entries"}, {}});
    // A pointer size of 0 matters only to a scaled entry, and this file has none.
    expect_check_agrees({std::nullopt, std::nullopt, {"--pointer-size", "0"}, {}});
    expect_check_agrees({std::nullopt, std::nullopt, {"--omit-id", "885862"}, {}});
    expect_check_agrees({std::nullopt, std::nullopt, {"--omit-id", "57291"}, {}});
    // A folder name outside the ANSI code page reaches the tool whole.
    expect_check_agrees(
        {kAllKept, std::nullopt, {}, {"game: 1.7.23.0 Microsoft Store"}, "Größe \u6e38\u620f"});
    // An ID is needed only where the plugin uses it.
    expect_check_agrees({kAllKept, std::nullopt, {"--omit-id", "57291"}, {}});
    // One logo removed is enough to need the UI functions: the game stops at the main menu.
    expect_check_agrees(
        {"[MainMenu.UI]\nBethLogo = true\nGameLogo = false\n",
         std::nullopt,
         {"--omit-id", "57291"},
         {"plugin: ends the game at start",
          "verdict: the game stops at start: the address library lacks an entry the plugin uses",
          "fix: download the address library for game version 1.7.23.0 (Microsoft Store) again and "
          "replace {game}\\Data\\SFSE\\Plugins\\versionlib-1-7-23-0-1.bin with it"}});
    expect_check_agrees({"[MainMenu]\nEnable = false\n",
                         std::nullopt,
                         {"--omit-id", "885862"},
                         {"plugin: off (MainMenu.Enable = false in " + kDefaultPath + ")"}});
    // Off, the plugin looks at no library: nothing there stops the game.
    const std::string off = "[MainMenu]\nEnable = false\n";
    const std::vector<std::string> said_off{"plugin: off (MainMenu.Enable = false in " +
                                            kCustomPath + ")"};
    expect_check_agrees({kAllKept, off, {"--no-library"}, said_off});
    expect_check_agrees({kAllKept, off, {"--library-version", "1.7.23.1"}, said_off});
    expect_check_agrees({kAllKept, off, {"--library-cut", "50"}, said_off});
    expect_check_agrees({kAllKept, off, {"--corrupt-entries"}, said_off});
}

TEST(CheckingGameFolders, LibraryCasesWithTheGameStartingUnchanged) {
    expect_check_steps_aside({"--no-library"});
    expect_check_steps_aside({"--no-library", "--steam", steam_dll_path()});
    expect_check_steps_aside({"--library-folder"});
    expect_check_steps_aside({"--library-format", "3"});
    expect_check_steps_aside({"--library-version", "1.7.23.1"});
    expect_check_steps_aside({"--library-cut", "50"});
    expect_check_steps_aside(game_elements::omit_every_id());
    expect_check_steps_aside({"--corrupt-entries"});
    expect_check_steps_aside({"--omit-id", "885862"});
    expect_check_steps_aside({"--omit-id", "57289"});
    expect_check_steps_aside({"--id-offset", "1867815:0x7ffffffff0"});
    // An ID the configuration does not use stops nothing: the plugin runs.
    expect_check_agrees({kAllKept,
                         "[MainMenu]\nStopGameIfUnsupported = false\n",
                         {"--omit-id", "57291"},
                         {"plugin: active"}});
}

// The extender's runtime that Windows cannot load starts no plugin; the
// plugin under another name is loaded all the same, as the extender loads
// every .dll of its folder, and then ends the game for a library it cannot use.
TEST(CheckingGameFolders, ExtenderCases) {
    const std::string runtime_line = "extender: {game}\\sfse_1_7_23.dll: ";
    const std::string no_start =
        "; Windows cannot load it, so the script extender does not start and no plugin runs";
    expect_check_agrees({kAllKept,
                         std::nullopt,
                         {},
                         {runtime_line + "an empty file (0 bytes)" + no_start},
                         "",
                         "",
                         0});
    expect_check_agrees(
        {std::nullopt,
         std::nullopt,
         {},
         {runtime_line + "cut short (a download or a copy that did not finish)" + no_start,
          "plugin: not loaded (the script extender cannot start)"},
         "",
         "",
         20000});
    const std::string renamed = "{game}\\Data\\SFSE\\Plugins\\sfse_stillfront.dll";
    expect_check_agrees({std::nullopt,
                         std::nullopt,
                         {},
                         {"dll: " + renamed +
                          ": this plugin's DLL under another name, which the script extender "
                          "loads all the same"},
                         "",
                         "",
                         std::nullopt,
                         "sfse_stillfront.dll"});
    expect_check_agrees(
        {std::nullopt, std::nullopt, {}, {}, "", "", std::nullopt, "sfse-stillfront.dll.dll"});
    expect_check_agrees({std::nullopt,
                         std::nullopt,
                         {"--no-library"},
                         {"plugin: ends the game at start"},
                         "",
                         "",
                         std::nullopt,
                         "sfse_stillfront.dll"});
    expect_check_agrees({kAllKept,
                         "[MainMenu.UI]\nMotd = false\n",
                         {"--library-cut", "50"},
                         {},
                         "",
                         "",
                         std::nullopt,
                         "sfse-stillfront.dll.dll"});
}

TEST(CheckingGameFolders, ExecutableCases) {
    const std::string no_resources = edited_game(
        "two-directories", [](std::span<std::byte> image) { declare_data_directories(image, 2); });
    expect_check_agrees(
        {std::nullopt,
         std::nullopt,
         {},
         {"game: not found (the file has no resources)",
          "would stop: the game's executable has no version resource",
          "verdict: the game stops at start: the game's version cannot be read from Starfield.exe",
          "fix: let Steam or the Xbox app verify the game's files (Starfield.exe is damaged)"},
         "",
         no_resources});
    const std::string german = edited_game("german-table", [](std::span<std::byte> image) {
        rename_key(image, u"040904B0", u"040704B0");
    });
    expect_check_agrees({std::nullopt,
                         std::nullopt,
                         {},
                         {"game: not found (the version resource has no "
                          "\\StringFileInfo\\040904B0\\ProductVersion)",
                          "would stop: the game's executable has no US-English ProductVersion"},
                         "",
                         german});
    // The text ends at its terminating zero, wherever the declared length ends.
    const std::string long_value =
        edited_game("long-product-version", [](std::span<std::byte> image) {
            lengthen_value(image, u"ProductVersion", 40);
        });
    expect_check_agrees(
        {std::nullopt, std::nullopt, {}, {"game: 1.7.23.0 Microsoft Store"}, "", long_value});
}

TEST(CheckingGameFolders, ConfigurationCases) {
    expect_check_agrees(
        {std::nullopt, std::nullopt, {}, {"config: " + kDefaultNamed + ": not present"}});
    expect_check_agrees({kAllKept,
                         "[MainMenu.UI]\nDelay = TRUE\nMotd = false\n",
                         {},
                         {"config: " + kCustomNamed +
                              ": error at 2:9: Error while parsing boolean: expected 'true', saw "
                              "'T'; every key of this "
                              "file is ignored",
                          "fix: correct line 2 of " + kCustomPath +
                              " (each key is written Name = true or Name = false)"}});
    expect_check_agrees(
        {kAllKept,
         "[MainMenu.UI]\nDelay = 1\n",
         {},
         {"skip delay: removed (fallback)",
          "warning: " + kCustomPath +
              ":2: MainMenu.UI.Delay = 1 hides MainMenu.UI.Delay = true in " + kDefaultPath}});
    expect_check_agrees({"[MainMenu.UI]\nDealy = true\n",
                         std::nullopt,
                         {},
                         {"warning: " + kDefaultPath +
                          ":2: MainMenu.UI.Dealy is not read: did you mean MainMenu.UI.Delay?"}});
    expect_check_agrees({kAllKept,
                         "[MainMenu]\nEnable = false\n",
                         {},
                         {"plugin: off (MainMenu.Enable = false in " + kCustomPath + ")"}});
    // A custom file saved as UTF-8 with its mark reads; saved as UTF-16, none of its keys count.
    expect_check_agrees({std::nullopt,
                         "\xEF\xBB\xBF[MainMenu.UI]\nIntro = true\n",
                         {},
                         {"config: " + kCustomNamed + ": ok",
                          "intro: kept (MainMenu.UI.Intro = true in " + kCustomPath + ")"}});
    expect_check_agrees(
        {std::nullopt,
         std::string("\xFF\xFE[\0M\0a\0i\0n\0M\0e\0n\0u\0]\0\n\0", 24),
         {},
         {"config: " + kCustomNamed +
              ": saved as UTF-16, not UTF-8; every key of this file is ignored",
          "fix: " + kCustomPath +
              ": open it in Notepad, choose File > Save As, set Encoding to UTF-8 and save it"}});
    expect_check_agrees(
        {kAllKept,
         "[MainMenu.UI]\nMotd = false\n",
         {},
         {"message of the day: removed (MainMenu.UI.Motd = false in " + kCustomPath + ")",
          "intro: kept (MainMenu.UI.Intro = true in " + kDefaultPath + ")"}});
}

// With the detailed log on, each configuration error line of the plugin is
// followed by the file's full path and where parsing stopped, as the tool says it.
TEST(CheckingGameFolders, DetailedLogSaysWhereAConfigurationStopped) {
    const auto expect_followed = [](const Outcome& game, const std::string& error,
                                    const std::string& where,
                                    std::source_location at = std::source_location::current()) {
        const Row row(at);
        const std::vector<std::string> messages = game.log_messages();
        const auto found = std::find(messages.begin(), messages.end(), error);
        ASSERT_NE(found, messages.end()) << game.log.value_or("(no log)");
        ASSERT_NE(found + 1, messages.end());
        EXPECT_EQ(*(found + 1), where);
    };
    const std::string detailed = "[Log]\nDetailed = true\n";
    const Outcome custom = run({detailed, "[MainMenu.UI]\nDelay = TRUE\n", {}});
    expect_followed(
        custom,
        "E failed to load custom config: Error while parsing boolean: expected 'true', saw 'T'",
        "I custom config error in " + custom.directory +
            "\\data\\sfse\\plugins\\sfse-stillfront_custom.toml at line 2, column 9");
    const Outcome no_default = run({std::nullopt, detailed, {}});
    expect_followed(no_default,
                    "E failed to load default config: File could not be opened for reading",
                    "I default config error in " + no_default.directory +
                        "\\data\\sfse\\plugins\\sfse-stillfront.toml");
    // Without the key the error line is as it always was, and alone.
    const Outcome plain = run({std::nullopt, "[MainMenu.UI]\nDelay = TRUE\n", {}});
    expect_followed(
        plain, "E failed to load default config: File could not be opened for reading",
        "E failed to load custom config: Error while parsing boolean: expected 'true', saw 'T'");
}

// Wine hands a new process its command line through UTF-8, where a lone
// surrogate becomes U+FFFD: the child's own copy is changed instead, before
// it runs, each `stand_in` in it made `unit`. False when it cannot be read.
bool put_into_command_line(void* process, wchar_t stand_in, wchar_t unit) {
    using Query = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (query == nullptr ||
        query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 ||
        !ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters,
                           nullptr)) {
        return false;
    }
    std::wstring line(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    if (!ReadProcessMemory(process, parameters.CommandLine.Buffer, line.data(),
                           parameters.CommandLine.Length, nullptr) ||
        line.find(stand_in) == std::wstring::npos) {
        return false;
    }
    std::replace(line.begin(), line.end(), stand_in, unit);
    return WriteProcessMemory(process, parameters.CommandLine.Buffer, line.data(),
                              parameters.CommandLine.Length, nullptr) != FALSE;
}

// An argument that is not valid UTF-16 (a lone surrogate, which no folder's
// name holds) is refused, never read as the current folder or as another.
TEST(CheckingGameFolders, AnArgumentThatIsNotValidTextIsRefused) {
    constexpr wchar_t stand_in = L'\x2603';
    struct Case {
        std::wstring argument; // the stand-in where the surrogate goes
        wchar_t surrogate;
        std::source_location where = std::source_location::current();
    };
    for (const Case& c : {Case{std::wstring(L"C:\\Games\\Star") + stand_in + L"field", L'\xD800'},
                          Case{std::wstring(L"C:\\Games\\Star") + stand_in + L"field", L'\xDC00'},
                          Case{std::wstring(1, stand_in), L'\xDBFF'}}) {
        const Row row(c.where, "surrogate ", static_cast<unsigned>(c.surrogate));
        bool patched = false;
        const Program ran =
            run_program(quote(check_tool_path()) + L" --full-paths \"" + c.argument + L"\"",
                        std::filesystem::current_path(), [&](void* process) {
                            patched = put_into_command_line(process, stand_in, c.surrogate);
                        });
        ASSERT_TRUE(patched) << "the child's command line could not be changed";
        EXPECT_EQ(ran.exit_code, 2u);
        EXPECT_EQ(
            ran.output,
            "stillfront-check: argument 2 holds a broken character (a lone UTF-16 surrogate) and "
            "names no folder; type the folder's name again, or start stillfront-check in that "
            "folder\r\n");
    }
}

} // namespace

// A DLL the host cannot load (cut short by a broken download, or empty) is
// never an all-clear: the game, given it, does not load the plugin, and the
// tool, given the same folder, says the plugin will not run.
TEST(CheckingGameFolders, ADllTheHostCannotLoadIsNoAllClear) {
    const std::vector<std::byte> whole = tools::read_whole_file(as_path(plugin_path())).bytes;
    ASSERT_FALSE(whole.empty());
    struct Case {
        std::string name;
        std::size_t kept; // bytes of the DLL kept
        std::source_location where = std::source_location::current();
    };
    for (const Case& c : {Case{"cut-in-half", whole.size() / 2}, Case{"empty", 0}}) {
        const Row row(c.where, c.name);
        const std::filesystem::path damaged =
            std::filesystem::current_path() / "damaged-dlls" / (c.name + ".dll");
        std::filesystem::create_directories(damaged.parent_path());
        std::ofstream(damaged, std::ios::binary)
            .write(reinterpret_cast<const char*>(whole.data()),
                   static_cast<std::streamsize>(c.kept));
        const Outcome game = run({std::nullopt,
                                  std::nullopt,
                                  {"--send", "0", "--menu", "MainMenu"},
                                  false,
                                  {},
                                  {},
                                  test_support::to_utf8(damaged.wstring())});
        // ERROR_BAD_EXE_FORMAT: not an image Windows can load.
        EXPECT_TRUE(game.has_line("plugin 1 load failed: error 193")) << game.output;

        const std::filesystem::path directory = as_path(game.directory);
        std::filesystem::copy_file(as_path(simgame_path()), directory / "Starfield.exe");
        std::filesystem::copy_file(as_path(simgame_path()), directory / "sfse_loader.exe");
        std::filesystem::copy_file(as_path(plugin_path()), directory / "sfse_1_7_23.dll");
        const std::filesystem::path plugins = directory / "Data" / "SFSE" / "Plugins";
        std::filesystem::create_directories(plugins);
        std::filesystem::copy_file(damaged, plugins / "sfse-stillfront.dll");
        const Program ran = run_program(quote(check_tool_path()) + L" " + quote(game.directory),
                                        std::filesystem::current_path());
        Outcome report;
        report.output = ran.output;
        SCOPED_TRACE(report.output);
        EXPECT_EQ(ran.exit_code, 3u);
        const auto verdict = line_after(report, "verdict: ");
        ASSERT_TRUE(verdict);
        EXPECT_TRUE(verdict->starts_with("the plugin will not run: its DLL cannot be loaded"))
            << *verdict;
        EXPECT_FALSE(report.has_line("plugin: active"));
        EXPECT_TRUE(report.has_line(
            "fix: download the plugin again and replace " + game.directory +
            "\\Data\\SFSE\\Plugins\\sfse-stillfront.dll with the sfse-stillfront.dll "
            "from its archive"));
    }
}
