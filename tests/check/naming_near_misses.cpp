// Names in a folder that were meant to be one of the files looked for, the
// downloads left as they came, and the copies of the plugin that the script
// extender loads.

#include "NearMisses.h"
#include "Row.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace {

using check::NearMissKind;
using Kind = std::optional<NearMissKind>;

// Tries the functions that look through a folder's entries for misnamed files, downloads left
// unpacked, further copies of the plugin and names with backslashes in them, and the plan of fixes
// made from the near misses. The folders are lists of entries in memory, each a name and a folder
// flag. Most helpers pass one entry and compare what is found; expect_plan takes a whole folder
// through FindNearMisses, gives each miss a time and a use, and writes the fixes of
// PlanNearMissFixes as text. The expect_ helpers take their caller's source location for a Row, so
// a failure can be traced to its table row.
constexpr std::string_view custom = "sfse-stillfront_custom.toml";
constexpr std::string_view library = "versionlib-1-11-36-0.bin";
constexpr std::string_view dll = "sfse-stillfront.dll";

// The kind FindNearMisses gives `name` alone in its folder, nothing for none.
Kind kind_of(const check::FolderEntry& entry, std::string_view wanted,
             const std::vector<std::string>& alternatives = {}) {
    // The pointer and the length 1 make the single entry a folder of its own, without a copy into
    // a vector.
    const std::vector<check::NearMiss> misses =
        check::FindNearMisses({&entry, 1}, wanted, alternatives);
    // EXPECT rather than ASSERT, because an ASSERT macro returns without a value and this function
    // has one to return; the empty case is therefore handled by hand before misses[0] is read.
    EXPECT_LE(misses.size(), 1u);
    if (misses.empty()) {
        return std::nullopt;
    }
    EXPECT_EQ(misses[0].name, entry.name);
    return misses[0].kind;
}

// Tests `name` as a file, with no alternatives; an expected nullopt means that it is no near miss.
// The default argument `where` is evaluated at the call, so it holds the line of the row and not
// this one.
void expect_file(std::string_view name, std::string_view wanted, Kind expected,
                 std::source_location where = std::source_location::current()) {
    const Row row(where, "file ", name, " for ", wanted);
    EXPECT_EQ(kind_of({std::string(name), false}, wanted), expected);
}

// Where a name has several slips, one kind is given, and these rows fix which: an added .txt comes
// before a download's number and before letter case, and a download's number comes before a wrong
// separator.
TEST(NamingNearMisses, WhatHandsAndBrowsersMakeOfAName) {
    // The wanted name itself is no miss, so a correct file is not reported.
    expect_file(custom, custom, std::nullopt);
    expect_file("SFSE-Stillfront_Custom.toml", custom, NearMissKind::other_case);
    expect_file("sfse-stillfront_custom (1).toml", custom, NearMissKind::second_download);
    expect_file("sfse-stillfront_custom (12).toml", custom, NearMissKind::second_download);
    // The number counts with or without a space before its parenthesis.
    expect_file("sfse-stillfront_custom(2).toml", custom, NearMissKind::second_download);
    expect_file("sfse-stillfront_custom - Copy.toml", custom, NearMissKind::second_download);
    expect_file("sfse-stillfront_custom - Copy (2).toml", custom, NearMissKind::second_download);
    expect_file("versionlib-1-11-36-0 (1).bin", library, NearMissKind::second_download);
    expect_file("sfse-stillfront (1).dll", dll, NearMissKind::second_download);
    expect_file("sfse-stillfront_custom.toml.txt", custom, NearMissKind::txt_appended);
    // Both "(1)" and ".txt" were added here; the answer is txt_appended.
    expect_file("sfse-stillfront_custom (1).toml.txt", custom, NearMissKind::txt_appended);
    expect_file("SFSE-stillfront_custom.toml.TXT", custom, NearMissKind::txt_appended);
    expect_file("sfse-stillfront-custom.toml", custom, NearMissKind::separator);
    expect_file("sfse-stillfront custom.toml", custom, NearMissKind::separator);
    // A dash for the underscore and a "(1)" together: second_download, where the dash alone gives
    // separator two rows above.
    expect_file("sfse-stillfront-custom (1).toml", custom, NearMissKind::second_download);
    expect_file("sfse-stillfront.dll.bak", dll, NearMissKind::more_appended);
}

// Guards against reports on files that belong to something else: each name here shares a
// beginning, an ending or a pattern with a wanted one and must still give nothing.
TEST(NamingNearMisses, NamesThatOnlyLookAlikeAreNone) {
    expect_file("sfse-stillfront.toml", custom, std::nullopt);
    expect_file("something_custom.toml", custom, std::nullopt);
    expect_file("sfse-stillfront_custom.toml.", custom, std::nullopt);
    expect_file("sfse-stillfront_custom.tomlx", custom, std::nullopt);
    // The parentheses have to hold digits: neither a letter nor an empty pair makes a second
    // download.
    expect_file("sfse-stillfront_custom (x).toml", custom, std::nullopt);
    expect_file("sfse-stillfront_custom ().toml", custom, std::nullopt);
    // " - Copy" is recognised alone and .bak is recognised after the exact name, but the two
    // together are not, unlike "(1)" followed by .txt.
    expect_file("sfse-stillfront_custom - Copy.toml.bak", custom, std::nullopt);
    expect_file("sfse-stillfront.dll", custom, std::nullopt);
    expect_file("sfse_stillfront.dll", dll,
                std::nullopt); // an underscore for a dash is not the player's slip
    // Without a list of alternatives the name with a further -1 is unrelated;
    // FoldersAndAlternatives passes the list and gets a kind for the same name.
    expect_file("versionlib-1-11-36-0-1.bin", library, std::nullopt);
    expect_file("versionlib-1-11-36-1.bin", library, std::nullopt);
    // What remains when the wanted name is taken away, down to the empty string: a suffix alone is
    // no match, and short names have to pass through without an error.
    expect_file("(1).toml", custom, std::nullopt);
    expect_file(".txt", custom, std::nullopt);
    expect_file("", custom, std::nullopt);
}

// A folder counts only where it stands at the wanted name itself, in any letter case; at a
// download's name or at an alternative's it gives nothing. Alternatives are matched without regard
// to letter case too.
TEST(NamingNearMisses, FoldersAndAlternatives) {
    EXPECT_EQ(kind_of({std::string(custom), true}, custom), NearMissKind::folder_at_name);
    EXPECT_EQ(kind_of({"SFSE-Stillfront.DLL", true}, dll), NearMissKind::folder_at_name);
    EXPECT_EQ(kind_of({"sfse-stillfront_custom (1).toml", true}, custom), std::nullopt);
    EXPECT_EQ(
        kind_of({"versionlib-1-11-36-0-1.bin", false}, library, {"versionlib-1-11-36-0-1.bin"}),
        NearMissKind::alternative);
    EXPECT_EQ(
        kind_of({"Versionlib-1-11-36-0-1.bin", false}, library, {"versionlib-1-11-36-0-1.bin"}),
        NearMissKind::alternative);
    EXPECT_EQ(
        kind_of({"versionlib-1-11-36-0-1.bin", true}, library, {"versionlib-1-11-36-0-1.bin"}),
        std::nullopt);
}

// The correct file in the middle neither appears among the misses nor ends the search: of five
// entries the second and the fourth are found, in the folder's order.
TEST(NamingNearMisses, EveryMissOfAFolderInItsOrder) {
    const std::vector<check::FolderEntry> plugins{{"sfse-stillfront.toml", false},
                                                  {"sfse-stillfront_custom.toml.txt", false},
                                                  {"sfse-stillfront_custom.toml", false},
                                                  {"sfse-stillfront-custom.toml", false},
                                                  {"sfse-stillfront.dll", false}};
    const std::vector<check::NearMiss> misses = check::FindNearMisses(plugins, custom);
    ASSERT_EQ(misses.size(), 2u);
    EXPECT_EQ(misses[0].name, "sfse-stillfront_custom.toml.txt");
    EXPECT_EQ(misses[0].kind, NearMissKind::txt_appended);
    EXPECT_EQ(misses[1].name, "sfse-stillfront-custom.toml");
    EXPECT_EQ(misses[1].kind, NearMissKind::separator);
}

// The fixes planned for a folder of files (a folder's name ends in '/'), each
// changed at its given second: "ACTION NAME", and "(for RENAMED)" after what
// is deleted so that RENAMED can take the name; `examined` names the files
// that would not serve under the wanted name, and how.
void expect_plan(const std::vector<std::pair<std::string, int>>& folder, std::string_view wanted,
                 const std::vector<std::string>& expected,
                 const std::vector<std::pair<std::string, check::NearMissUse>>& examined = {},
                 std::source_location where = std::source_location::current()) {
    const Row row(where, "for ", wanted);
    std::vector<check::FolderEntry> entries;
    std::vector<std::filesystem::file_time_type> changed;
    for (const auto& [name, second] : folder) {
        // The slash is only this table's mark for a folder: "sfse-stillfront_custom.toml/" becomes
        // the entry "sfse-stillfront_custom.toml" with is_folder true.
        const bool is_folder = name.ends_with('/');
        entries.push_back({is_folder ? name.substr(0, name.size() - 1) : name, is_folder});
    }
    // The alternative is passed for every row, but its name matches only an entry made from
    // `library`.
    const std::vector<check::NearMiss> misses =
        check::FindNearMisses(entries, wanted, {{std::string(library) + ".alt"}});
    // The times follow the order of the misses, not of the folder, because entries that are no
    // near miss drop out; changed[i] and, below, uses[i] belong to misses[i].
    for (const check::NearMiss& miss : misses) {
        // A miss carries its name without the slash, so a folder's row is found by adding it
        // again.
        const auto at = std::find_if(folder.begin(), folder.end(), [&](const auto& entry) {
            return entry.first == miss.name || entry.first == miss.name + "/";
        });
        // The seconds count from the file clock's epoch; the rows use them only to say which file
        // changed later or that two changed together.
        changed.push_back(std::filesystem::file_time_type(std::chrono::seconds(at->second)));
    }
    std::vector<check::NearMissUse> uses;
    for (const check::NearMiss& miss : misses) {
        const auto seen = std::find_if(examined.begin(), examined.end(),
                                       [&](const auto& entry) { return entry.first == miss.name; });
        // A row needs to list only the files that fail: one not named in `examined` is taken to
        // serve.
        uses.push_back(seen == examined.end() ? check::NearMissUse::serves : seen->second);
    }
    std::vector<std::string> plan;
    for (const check::NearMissFix& fix : check::PlanNearMissFixes(misses, changed, uses)) {
        using enum check::NearMissAction;
        // The last branch has no test of its own, so an action added to the enum would be written
        // as "replace folder " until it gets a branch here.
        const char* action = fix.action == none            ? "keep "
                             : fix.action == rename        ? "rename "
                             : fix.action == remove        ? "delete "
                             : fix.action == remove_folder ? "delete folder "
                                                           : "replace folder ";
        plan.push_back(action + fix.miss.name +
                       (fix.renamed.empty() ? "" : " (for " + fix.renamed + ")"));
    }
    // Compares the whole list, so the order of the fixes is checked along with their actions.
    EXPECT_EQ(plan, expected);
}

// In these rows a folder at the name goes first, then the other deletions, then the rename, and a
// kept file comes last.
TEST(PlanningNearMissFixes, OneRenameToTheNameAndTheRestOutOfItsWay) {
    // One near miss: its rename; a folder alone at the name: replaced by the file.
    expect_plan({{"sfse-stillfront_custom.toml.txt", 1}}, custom,
                {"rename sfse-stillfront_custom.toml.txt"});
    // With no file to take the name, the folder is replaced and not just deleted; with one
    // present, as in a later row, the fix is a deletion followed by a rename.
    expect_plan({{"sfse-stillfront_custom.toml/", 1}}, custom,
                {"replace folder sfse-stillfront_custom.toml"});
    // Two: the one changed last is renamed, the other deleted first, whatever the folder's order.
    expect_plan({{"sfse-stillfront_custom (1).toml", 5}, {"sfse-stillfront_custom.toml.txt", 9}},
                custom,
                {"delete sfse-stillfront_custom (1).toml (for sfse-stillfront_custom.toml.txt)",
                 "rename sfse-stillfront_custom.toml.txt"});
    // The names of the row above with their seconds swapped: 9 now belongs to the "(1)" file, so
    // that one is renamed and the .txt one deleted.
    expect_plan({{"sfse-stillfront_custom (1).toml", 9}, {"sfse-stillfront_custom.toml.txt", 5}},
                custom,
                {"delete sfse-stillfront_custom.toml.txt (for sfse-stillfront_custom (1).toml)",
                 "rename sfse-stillfront_custom (1).toml"});
    // Equal times: the first in the folder's order.
    expect_plan({{"sfse-stillfront (1).dll", 3},
                 {"sfse-stillfront - Copy.dll", 3},
                 {"sfse-stillfront.dll.bak", 2}},
                dll,
                {"delete sfse-stillfront - Copy.dll (for sfse-stillfront (1).dll)",
                 "delete sfse-stillfront.dll.bak (for sfse-stillfront (1).dll)",
                 "rename sfse-stillfront (1).dll"});
    // A folder at the name goes first, and the rename fills its place.
    expect_plan({{"sfse-stillfront-custom.toml", 1},
                 {"sfse-stillfront_custom.toml/", 7},
                 {"SFSE-Stillfront_Custom.toml", 4}},
                custom,
                {"delete folder sfse-stillfront_custom.toml (for SFSE-Stillfront_Custom.toml)",
                 "delete sfse-stillfront-custom.toml (for SFSE-Stillfront_Custom.toml)",
                 "rename SFSE-Stillfront_Custom.toml"});
    // Another platform's name is another file: kept, after the rest, and never the one renamed.
    expect_plan({{std::string(library) + ".alt", 9}, {"versionlib-1-11-36-0 (1).bin", 1}}, library,
                {"rename versionlib-1-11-36-0 (1).bin", "keep versionlib-1-11-36-0.bin.alt"});
}

TEST(PlanningNearMissFixes, AFileThatWouldNotServeIsNeverTheOneRenamed) {
    using enum check::NearMissUse;
    // The newest is cut short: the whole one is renamed, the cut one deleted.
    expect_plan({{"sfse-stillfront (1).dll", 3}, {"sfse-stillfront (2).dll", 9}}, dll,
                {"delete sfse-stillfront (2).dll (for sfse-stillfront (1).dll)",
                 "rename sfse-stillfront (1).dll"},
                {{"sfse-stillfront (2).dll", damaged}});
    // None would serve: each cut one deleted, nothing renamed; another
    // plugin's DLL is left where it is.
    expect_plan({{"sfse-stillfront (1).dll", 3}, {"sfse-stillfront (2).dll", 9}}, dll,
                {"delete sfse-stillfront (1).dll", "keep sfse-stillfront (2).dll"},
                {{"sfse-stillfront (1).dll", damaged}, {"sfse-stillfront (2).dll", other_file}});
}

// Returns nothing, so ASSERT_LE can end it here, before found[0] is read. Both arms of the
// conditional below are made a Kind, as nothing and a NearMissKind have no common type otherwise.
void expect_download(check::FolderEntry entry, Kind expected,
                     std::source_location where = std::source_location::current()) {
    const Row row(where, entry.is_folder ? "folder " : "file ", entry.name);
    const std::vector<check::NearMiss> found = check::FindDownloads({&entry, 1});
    ASSERT_LE(found.size(), 1u);
    EXPECT_EQ(found.empty() ? Kind() : Kind(found[0].kind), expected);
}

// An archive is known by its ending (.zip, .7z or .rar, in any letter case) and by how its name
// begins, a folder by its name alone. The version and the numbers a download site adds do not
// matter.
TEST(NamingNearMisses, DownloadsLeftAsTheyCame) {
    expect_download({"sfse-stillfront-0.3.2.zip", false}, NearMissKind::plugin_archive);
    expect_download({"SFSE-Stillfront-0.3.2 (1).ZIP", false}, NearMissKind::plugin_archive);
    expect_download({"Stillfront-1234-0-3-2-1700000000.7z", false}, NearMissKind::plugin_archive);
    expect_download({"sfse-stillfront.rar", false}, NearMissKind::plugin_archive);
    expect_download({"versionlib-1-11-36-0.zip", false}, NearMissKind::library_archive);
    expect_download({"VersionLib-all.7z", false}, NearMissKind::library_archive);
    expect_download({"sfse-stillfront-0.3.2", true}, NearMissKind::plugin_folder);
    expect_download({"stillfront", true}, NearMissKind::plugin_folder);
    expect_download({"versionlib-1-11-36-0", true}, NearMissKind::library_folder);
    // Not downloads of the plugin or the library.
    expect_download({"stillfront-tools-0.3.2.zip", false}, std::nullopt);
    // The tools and the check program share the beginning "stillfront", so the beginning alone
    // must not make them the plugin's download.
    expect_download({"stillfront-tools-0.3.2", true}, std::nullopt);
    expect_download({"stillfront-check.exe", false}, std::nullopt);
    expect_download({"stillfront-check", true}, std::nullopt);
    expect_download({"Stillfront-Check-0.3.2.zip", false}, std::nullopt);
    expect_download({"sfse-stillfront.dll", false}, std::nullopt);
    expect_download({"sfse-stillfront-0.3.2.zip.txt", false}, std::nullopt);
    // The library's name has to stand at the beginning; here it follows "my-".
    expect_download({"my-versionlib.zip", false}, std::nullopt);
    expect_download({"other-mod-1.0.zip", false}, std::nullopt);
    expect_download({"sfse-stillfront-0.3.2.zip", true},
                    NearMissKind::plugin_folder); // 7-Zip's "Extract to"
    // A folder at a file's name is FindNearMisses' to name.
    expect_download({"sfse-stillfront.dll", true}, std::nullopt);
    expect_download({"versionlib-1-11-36-0.bin", true}, std::nullopt);
}

// The copies come back in the folder's order and in the spelling found there. The folder named
// like a DLL, the .dll.txt file and the other plugin's DLL are left out. Two names that differ
// only in letter case, possible on a case-sensitive file system, count as two copies.
TEST(NamingNearMisses, EveryCopyOfThePluginIsLoaded) {
    const std::vector<check::FolderEntry> plugins{{"sfse-stillfront (1).dll", false},
                                                  {"sfse-stillfront.dll", false},
                                                  {"sfse-stillfront.dll.txt", false},
                                                  {"sfse-stillfront - Copy.dll", false},
                                                  {"sfse-stillfront (2).dll", true},
                                                  {"SFSE-Stillfront.dll", false},
                                                  {"other.dll", false}};
    EXPECT_EQ(check::PluginCopies(plugins, dll),
              (std::vector<std::string>{"sfse-stillfront (1).dll", "sfse-stillfront.dll",
                                        "sfse-stillfront - Copy.dll", "SFSE-Stillfront.dll"}));
    // A copy is listed even when no file has the exact name, so a single result does not mean that
    // the plugin is named correctly.
    const std::vector<check::FolderEntry> one{{"sfse-stillfront (1).dll", false},
                                              {"sfse-stillfront.toml", false}};
    EXPECT_EQ(check::PluginCopies(one, dll), std::vector<std::string>{"sfse-stillfront (1).dll"});
}

// An empty `meant` expects no finding, and the helper then returns before the checks that read
// found[0]. Otherwise `meant` holds the folders in order, with the file's name last.
void expect_backslashes(const check::FolderEntry& entry, std::vector<std::string> meant,
                        std::source_location where = std::source_location::current()) {
    const Row row(where, entry.is_folder ? "folder " : "file ", entry.name);
    const std::vector<check::BackslashName> found = check::FindBackslashNames({&entry, 1});
    if (meant.empty()) {
        EXPECT_TRUE(found.empty());
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, entry.name);
    EXPECT_EQ(found[0].meant, meant);
}

// A Windows archive unpacked off Windows by a tool that keeps its paths whole.
TEST(NamingNearMisses, AFileNamedWithItsArchivesFolders) {
    // Each doubled backslash in the source is one in the name, so this is a single file whose name
    // splits at three backslashes into four parts.
    expect_backslashes({"Data\\SFSE\\Plugins\\sfse-stillfront.dll", false},
                       {"Data", "SFSE", "Plugins", "sfse-stillfront.dll"});
    expect_backslashes({"SFSE\\Plugins\\sfse-stillfront.toml", false},
                       {"SFSE", "Plugins", "sfse-stillfront.toml"});
    // A leading backslash, a doubled one and a "." add no part: of the whole name only Data, SFSE
    // and x.dll remain.
    expect_backslashes({"\\Data\\\\SFSE\\.\\x.dll", false}, {"Data", "SFSE", "x.dll"});
    expect_backslashes({"sfse-stillfront.dll", false}, {});
    // Nothing to move: a folder, a name that ends in a separator or leads above.
    expect_backslashes({"Data\\SFSE", true}, {});
    expect_backslashes({"Data\\SFSE\\", false}, {});
    expect_backslashes({"..\\Data\\x.dll", false}, {});
    // One step down into Data and two steps up end one level above the starting folder, so the
    // name is refused although it begins with an ordinary folder.
    expect_backslashes({"Data\\..\\..\\x.dll", false}, {});
}

} // namespace
