// The command line as players type it and as Windows hands it over: cmd's
// `\"`, a folder with spaces without quotes, a file for its folder, a quoted ~.

#include "CommandLine.h"
#include "Row.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <source_location>
#include <string>
#include <vector>

namespace {

using check::PathKind;
using check::PathStyle;

// What is where, as the system would answer.
const std::map<std::string, PathKind> kDisk{
    {"C:\\Games\\Starfield", PathKind::folder},
    {"C:\\Games\\Starfield\\Starfield.exe", PathKind::file},
    {"C:\\Program Files (x86)\\Steam\\steamapps\\common\\Starfield", PathKind::folder},
    {"C:\\Program", PathKind::folder},
    {"D:\\Docs", PathKind::folder},
    {"\\\\nas\\games\\Starfield", PathKind::folder},
    {"/home/deck/Games/Star field", PathKind::folder},
    {"/home/deck/Games/Star field/Starfield.exe", PathKind::file},
    {"Starfield.exe", PathKind::file},
};

PathKind kind(const std::string& path) {
    const auto found = kDisk.find(path);
    return found == kDisk.end() ? PathKind::nothing : found->second;
}

// The command line read, as "folder=F documents=D full" or "error: E".
std::string read(std::vector<std::string> arguments, PathStyle style) {
    const check::CommandLine line = check::ParseCommandLine(
        arguments, style, style == PathStyle::windows ? "C:\\Users\\Bob" : "/home/deck", kind);
    if (line.error) {
        return "error: " + *line.error;
    }
    std::string text = line.help ? "help" : "";
    const auto add = [&](std::string part) { text += (text.empty() ? "" : " ") + part; };
    if (line.folder) {
        add("folder=" + *line.folder);
    }
    if (line.documents) {
        add("documents=" + *line.documents);
    }
    if (line.full_paths) {
        add("full");
    }
    constexpr std::array<std::string_view, 4> actions{"", "fix", "undo", "fix-steps"};
    if (line.action != check::FixRequest::none) {
        add(std::string(actions.at(static_cast<std::size_t>(line.action))));
    }
    if (line.yes) {
        add("yes");
    }
    return text;
}

void expect_read(std::vector<std::string> arguments, PathStyle style, std::string_view expected,
                 std::source_location where = std::source_location::current()) {
    std::string shown;
    for (const std::string& argument : arguments) {
        shown += "[" + argument + "]";
    }
    const Row row(where, "arguments ", shown);
    EXPECT_EQ(read(std::move(arguments), style), expected);
}

TEST(ReadingTheCommandLine, AsWindowsHandsItOver) {
    constexpr auto windows = PathStyle::windows;
    expect_read({}, windows, "");
    expect_read({"C:\\Games\\Starfield"}, windows, "folder=C:\\Games\\Starfield");
    // cmd's \" before the closing quote: the quote stays in the argument, and
    // what followed is still inside it.
    expect_read({"C:\\Games\\Starfield\""}, windows, "folder=C:\\Games\\Starfield");
    expect_read({"C:\\Games\\Starfield\" --full-paths"}, windows,
                "folder=C:\\Games\\Starfield full");
    expect_read({"--documents", "D:\\Docs\" C:\\Games\\Starfield"}, windows,
                "folder=C:\\Games\\Starfield documents=D:\\Docs");
    // Both folders typed "D:\Docs\" "C:\Games\Starfield\": each \" stays a quote.
    expect_read({"--documents", "D:\\Docs\" C:\\Games\\Starfield\""}, windows,
                "folder=C:\\Games\\Starfield documents=D:\\Docs");
    // A file given or dropped on the program: its folder.
    expect_read({"C:\\Games\\Starfield\\Starfield.exe"}, windows, "folder=C:\\Games\\Starfield");
    expect_read({"Starfield.exe"}, windows, "folder=.");
    // Spaces without quotes: joined where that names a folder, even where a
    // part alone names another one.
    expect_read(
        {"C:\\Program", "Files", "(x86)\\Steam\\steamapps\\common\\Starfield", "--full-paths"},
        windows, "folder=C:\\Program Files (x86)\\Steam\\steamapps\\common\\Starfield full");
    expect_read({"/?"}, windows, "help");
    // The verbatim prefix that lifts the length limit names the same folder.
    expect_read({"\\\\?\\C:\\Games\\Starfield"}, windows, "folder=C:\\Games\\Starfield");
    expect_read({"\\\\?\\C:\\Games\\Starfield\\Starfield.exe"}, windows,
                "folder=C:\\Games\\Starfield");
    expect_read({"\\\\?\\UNC\\nas\\games\\Starfield"}, windows, "folder=\\\\nas\\games\\Starfield");
    expect_read({"--documents", "\\\\?\\D:\\Docs", "C:\\Games\\Starfield"}, windows,
                "folder=C:\\Games\\Starfield documents=D:\\Docs");
}

TEST(ReadingTheCommandLine, AsAShellHandsItOver) {
    constexpr auto posix = PathStyle::posix;
    // A quoted ~ reaches the program as it was typed.
    expect_read({"~/Games/Star field"}, posix, "folder=/home/deck/Games/Star field");
    expect_read({"~/Games/Star field/Starfield.exe"}, posix, "folder=/home/deck/Games/Star field");
    expect_read({"~/Games/Star", "field"}, posix, "folder=/home/deck/Games/Star field");
    expect_read({"--documents", "~"}, posix, "documents=/home/deck");
    expect_read({"~deck/Games"}, posix,
                "error: ~deck/Games is not a folder; give the game's folder (the one that holds "
                "Starfield.exe), in "
                "quotes if its name has spaces");
    // A quote is part of a Linux name.
    expect_read({"/home/deck/Games/Star field\""}, posix,
                "error: /home/deck/Games/Star field\" is not a folder; give the game's folder (the "
                "one that holds "
                "Starfield.exe), in quotes if its name has spaces");
    expect_read({"/?"}, posix,
                "error: /? is not a folder; give the game's folder (the one that holds "
                "Starfield.exe), in quotes if "
                "its name has spaces");
}

TEST(ReadingTheCommandLine, EveryBadArgumentSaysWhatToDo) {
    constexpr auto windows = PathStyle::windows;
    expect_read(
        {"C:\\Games\\Starfeld"}, windows,
        "error: C:\\Games\\Starfeld is not a folder; give the game's folder (the one that holds "
        "Starfield.exe), in quotes if its name has spaces");
    expect_read({"C:\\My", "Games\\Starfield"}, windows,
                "error: C:\\My Games\\Starfield is not a folder; a folder whose name has spaces "
                "goes in quotes: "
                "stillfront-check \"C:\\My Games\\Starfield\"");
    expect_read({"C:\\Games\\Starfield", "D:\\Docs"}, windows,
                "error: one game folder at a time: run stillfront-check once for each of "
                "C:\\Games\\Starfield, "
                "D:\\Docs");
    expect_read(
        {"--bogus"}, windows,
        "error: unknown option '--bogus'; run stillfront-check --help for the options it takes");
    expect_read({"C:\\Games\\Starfield", "--documents"}, windows,
                "error: --documents needs a folder after it: the Documents folder that holds My "
                "Games\\Starfield, in "
                "quotes if its name has spaces");
    expect_read({"--documents"}, PathStyle::posix,
                "error: --documents needs a folder after it: the Documents folder that holds My "
                "Games/Starfield, in "
                "quotes if its name has spaces");
    // --fix asks before it changes anything; --yes answers for it alone.
    expect_read({"--fix", "C:\\Games\\Starfield", "--yes"}, windows,
                "folder=C:\\Games\\Starfield fix yes");
    expect_read({"--undo"}, windows, "undo");
    expect_read({"--yes"}, windows, "error: --yes answers the question of --fix, and goes with it");
    expect_read({"--undo", "--yes"}, windows,
                "error: --yes answers the question of --fix, and goes with it");
    expect_read({"--fix", "--undo"}, windows,
                "error: --fix and --undo go one at a time: run stillfront-check --undo to put back "
                "the last --fix");
}

} // namespace
