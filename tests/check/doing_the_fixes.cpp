// The fixes as values: each step's sentence and listing, which steps
// `stillfront-check --fix` may do itself and where, and the changes done,
// kept in a backup and undone byte for byte, a failing change in the middle
// included.

#include "Fix.h"
#include "FixRun.h"
#include "Row.h"
#include "WholeFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <source_location>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using check::Download;
using check::Fix;
using check::FixAction;
using check::FixStep;

// Compares the whole sentence, so a change to any wording in check::Words has to be made here too.
void expect_words(const Fix& fix, const std::string& words,
                  std::source_location where = std::source_location::current()) {
    const Row row(where);
    EXPECT_EQ(check::Words(fix), words);
}

// Fixes are built in two ways: by helpers such as check::Rename, or as plain values, where the
// outer braces are the Fix, the next ones its list of steps and the innermost a single step.
TEST(DoingTheFixes, EachStepInThePlayersWords) {
    // The second argument is a bare name, not a path: a rename leaves the file in its folder.
    expect_words(check::Rename("C:\\G\\a (1).bin", "a.bin"), "rename C:\\G\\a (1).bin to a.bin");
    expect_words(check::Move("C:\\G\\x.dll", "C:\\G\\Data"), "move C:\\G\\x.dll into C:\\G\\Data");
    expect_words({{{.action = FixAction::move_everything, .path = "M\\Data", .to = "M"}}},
                 "move everything in M\\Data into M");
    expect_words({{{.action = FixAction::move_files, .path = "D\\x", .to = "P"}}},
                 "move the files in D\\x into P");
    expect_words(check::Delete("C:\\G\\x.dll"), "delete C:\\G\\x.dll");
    // The optional second argument is a reason, put in brackets behind the path.
    expect_words(check::Delete("L", "the plugin writes its log file there"),
                 "delete L (the plugin writes its log file there)");
    expect_words(check::DeleteFolder("C:\\G\\x.bin"), "delete the folder C:\\G\\x.bin");
    // One step may hold lines of several files; they are joined by "and" in one sentence. The
    // step's name says what the player keeps by it, and each entry gives the file, the line's
    // number and its text.
    expect_words(
        {{{.action = FixAction::delete_ini_lines,
           .name = "intro",
           .lines = {{"A.ini", 2, "", "sIntroSequence="}, {"B.ini", 3, "", "sIntroSequence="}}}}},
        "to keep the intro, delete the line \"sIntroSequence=\" (line 2) of A.ini and "
        "the line \"sIntroSequence=\" (line 3) of B.ini");
    // On Linux a backslash is an ordinary character, so .name is here one file whose name looks
    // like a path, and .to is the real path below .path. The folder made first is the parent of
    // .to, the single quotes keep the shell from touching the backslashes, and -n keeps mv from
    // overwriting a file that is there.
    expect_words({{{.action = FixAction::typed_move,
                    .path = "/g",
                    .to = "Data/SFSE/x.dll",
                    .name = "Data\\SFSE\\x.dll"}}},
                 "in a terminal in /g (in Dolphin, Shift+F4 opens one there), type: mkdir -p "
                 "'Data/SFSE' && mv -n 'Data\\SFSE\\x.dll' 'Data/SFSE/x.dll'");
    // A single quote cannot stand inside single quotes, so the text is closed, an escaped quote
    // added and the text opened again: it's becomes 'it'\''s'.
    expect_words({{{.action = FixAction::typed_remove, .path = "/g", .name = "it's"}}},
                 "in a terminal in /g (in Dolphin, Shift+F4 opens one there), type: rm "
                 "'it'\\''s'");
    expect_words(check::Put(Download::plugin, {}, "sfse-stillfront.dll", "P"),
                 "put sfse-stillfront.dll from the plugin's archive into P");
    // For a library the second argument is the wording of the thing to download; the plugin's row
    // above leaves it empty and needs none.
    expect_words(check::Put(Download::library,
                            "the address library for game version 1.2.3.4 (Steam)", "v.bin", "P"),
                 "download the address library for game version 1.2.3.4 (Steam) and put v.bin "
                 "into P");
    expect_words(check::Replace(Download::plugin, {}, "P\\x.dll", "sfse-stillfront.dll"),
                 "download the plugin again and replace P\\x.dll with the sfse-stillfront.dll "
                 "from its archive");
    expect_words(
        check::Replace(Download::extender, "1.7.23", "G\\sfse_loader.exe", "sfse_loader.exe"),
        "download the script extender (SFSE) for game version 1.7.23 again and replace "
        "G\\sfse_loader.exe with the sfse_loader.exe from its archive");
    // With no name for a file inside an archive, the download itself is the replacement, and the
    // sentence ends in "with it".
    expect_words(check::Replace(Download::library, "the address library X", "P\\v.bin", {}),
                 "download the address library X again and replace P\\v.bin with it");
    // A folder stands where a file belongs: .path is that folder and .name the file due in its
    // place.
    expect_words({{{.action = FixAction::replace_folder, .path = "P\\x.dll", .name = "x.dll"}}},
                 "delete the folder P\\x.dll and put the file x.dll there");
    expect_words(check::EnableMod("m"),
                 "enable the mod \"m\" in the mod manager (tick it in its list of mods)");
    expect_words(check::DisableMod("m"),
                 "disable the mod \"m\" in the mod manager (untick it in its list of mods)");
    expect_words({{{.action = FixAction::deploy, .path = "S\\m", .to = "G\\Data"}}},
                 "in Vortex, deploy the mods (Deploy Mods on its Mods page): it links the files "
                 "of S\\m into G\\Data");
    // Free text is its own sentence. An empty text gives an empty fix, which is how a finding
    // without a fix is told from one that has something to print.
    expect_words(check::Say("update the game"), "update the game");
    EXPECT_TRUE(check::Say("").empty());
}

TEST(DoingTheFixes, StepsJoinedInTheirOrder) {
    // then() adds a step behind those the fix has, and ", then " joins the two. Only a step for
    // the mod manager is followed by "; or " instead, since what comes after it is another way and
    // not a next step.
    expect_words(
        check::Delete("a").then(
            {.action = FixAction::put, .to = "P", .name = "x.dll", .from = Download::plugin}),
        "delete a, then put x.dll from the plugin's archive into P");
    // The mod manager's way first, then the other way, by hand.
    expect_words({{{.action = FixAction::in_manager, .text = "in MO2, reinstall it"},
                   {.action = FixAction::move_everything, .path = "M\\Data", .to = "M"},
                   {.action = FixAction::remove_folder, .path = "M\\Data"}}},
                 "in MO2, reinstall it; or move everything in M\\Data into M, then delete the "
                 "folder M\\Data");
}

TEST(DoingTheFixes, ListedForProgramsAStepALine) {
    // Tabs part the fields, so blanks and brackets in a path need no quoting.
    EXPECT_EQ(check::Listing(check::Rename("/g/a (1).bin", "a.bin")),
              "rename\t/g/a (1).bin\ta.bin\n");
    // The exception to a line for each step: this single step lists each INI line by itself, with
    // its file and number repeated.
    EXPECT_EQ(check::Listing({{{.action = FixAction::delete_ini_lines,
                                .name = "intro",
                                .lines = {{"A.ini", 2, "", "x="}, {"A.ini", 2, "", "y=0"}}}}}),
              "delete-ini-line\tA.ini\t2\tx=\ndelete-ini-line\tA.ini\t2\ty=0\n");
    // The order is source, file, folder, and the wording "L" is left out, as it serves only the
    // sentence.
    EXPECT_EQ(check::Listing(check::Put(Download::library, "L", "v.bin", "/g/P")),
              "put\tlibrary\tv.bin\t/g/P\n");
    // A typed step is listed as the folder and the bare command, without the words on how to open
    // a terminal.
    EXPECT_EQ(check::Listing({{{.action = FixAction::typed_remove, .path = "/g", .name = "a\\b"}}}),
              "command\t/g\trm 'a\\b'\n");
}

// A folder of the test's own, made anew.
class FixesOnDisk : public testing::Test {
protected:
    // The folder's name is the same on each run, so what an aborted run left must go first, or
    // tree() would count it. mods_ is not made here; write() makes it when a test needs it.
    void SetUp() override {
        fs::remove_all(root_);
        fs::create_directories(game_ / "Data" / "SFSE" / "Plugins");
        fs::create_directories(documents_);
        fs::create_directories(outside_);
    }
    // Removes a link itself and not what it leads to; the folder outside the game lies below root_
    // too and goes with the rest.
    void TearDown() override { fs::remove_all(root_); }

    // Built with its length, so zero bytes do not end the string.
    static std::string bytes_of(const fs::path& path) {
        const tools::whole_file read = tools::read_whole_file(path);
        return {reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()};
    }
    // Binary mode keeps "\n" and "\r\n" as the test gives them on Windows too. The stream is a
    // temporary, closed at the end of its statement, so the file is complete for whatever reads it
    // next.
    static void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Every file and folder below the root, with its bytes.
    [[nodiscard]] std::map<std::string, std::string> tree() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            const std::string relative = entry.path().lexically_relative(root_).generic_string();
            if (entry.is_directory()) {
                // The slash tells an empty folder from an empty file, which would both be an empty
                // text under the same name.
                found[relative + "/"] = "";
            } else {
                found[relative] = bytes_of(entry.path());
            }
        }
        return found;
    }
    // First the folders where the tool may change things, then those where it may not. mods_ lies
    // inside game_, so the second list has to win over the first.
    [[nodiscard]] check::FixBounds bounds() const { return {{game_, documents_}, {mods_}}; }
    [[nodiscard]] std::string in_game(const std::string& relative) const {
        return (game_ / relative).make_preferred().string();
    }

    const check::FixFiles files_ = check::SystemFixFiles();
    // Declared before the paths below, which are built from it in the order of declaration. The
    // test's name in it keeps tests that run at the same time out of each other's folders.
    fs::path root_ = fs::temp_directory_path() /
                     ("stillfront-fixes-" +
                      std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path game_ = root_ / "game";
    fs::path documents_ = root_ / "Documents" / "My Games" / "Starfield";
    fs::path outside_ = root_ / "elsewhere";
    fs::path mods_ = root_ / "game" / "MO2" / "mods";
};

TEST_F(FixesOnDisk, OnlyInsideTheGameAndItsDocumentsNeverInAModManagersFolders) {
    write(game_ / "a.dll", "a");
    write(outside_ / "b.dll", "b");
    write(mods_ / "m" / "c.dll", "c");
    write(outside_ / "Plugins" / "d.dll", "d");
    // Inside the game's folder, but through a link that leads outside it.
    fs::create_directory_symlink(outside_ / "Plugins", game_ / "Linked");
    // Each fix has one step, so the plan has ten entries in this order. For the move the target
    // decides, as its source is inside the game. The INI file is not on disk here and its step
    // still falls to the tool, so the plan goes by the place. The put is refused for its download
    // although its folder is allowed.
    const std::vector<Fix> fixes{
        check::Delete(in_game("a.dll")),
        check::Delete((outside_ / "b.dll").string()),
        check::Delete((mods_ / "m" / "c.dll").string()),
        check::Delete(in_game("Linked/d.dll")),
        check::Move(in_game("a.dll"), outside_.string()),
        check::Delete(in_game("Linked")),
        {{{.action = FixAction::delete_ini_lines,
           .name = "intro",
           .lines = {{(documents_ / "StarfieldCustom.ini").string(), 1, "", "x="}}}}},
        check::Put(Download::plugin, {}, "sfse-stillfront.dll", in_game("Data")),
        check::EnableMod("m"),
        check::Say("update the game")};
    std::vector<std::string> why;
    for (const check::PlannedStep& planned : check::PlanFixes(fixes, bounds(), files_)) {
        // A step without a reason to be done by hand is one the tool does; "tool" stands for that
        // in the list.
        why.push_back(planned.by_hand.value_or("tool"));
    }
    const std::string outside = "it is outside the game's folder and the game's Documents";
    EXPECT_EQ(why, (std::vector<std::string>{
                       "tool", outside, "it is in a mod manager's folder: the mod manager does it",
                       outside, outside, outside, "tool", "it needs a download",
                       "the mod manager does it", "only you can do it"}));
}

TEST_F(FixesOnDisk, DoneUpToTheFirstThatFailsAndUndoneByteForByte) {
    write(game_ / "Data/SFSE/Plugins/v (1).bin", "library");
    write(game_ / "Data/SFSE/Plugins/x.dll", "first");
    write(game_ / "Data/SFSE/Plugins/y.dll", "second");
    write(game_ / "Data/Data/SFSE/Plugins/old.dll", "old");
    // A byte order mark and Windows line ends, so that the deletion has something to spoil: both
    // must outlast it.
    write(documents_ / "StarfieldCustom.ini",
          "\xEF\xBB\xBF[General]\r\nsIntroSequence=\r\nb=1\r\n");
    // Taken once the files are there and before any change; the undo is measured against it.
    const auto before = tree();
    const std::vector<Fix> fixes{
        check::Rename(in_game("Data/SFSE/Plugins/v (1).bin"), "v.bin"),
        check::DeleteFolder(in_game("Data/Data")),
        {{{.action = FixAction::delete_ini_lines,
           .name = "intro",
           .lines = {{(documents_ / "StarfieldCustom.ini").string(), 2, "", "sIntroSequence="}}}}},
        // A rename onto a name another file has fails, and stops the rest.
        check::Rename(in_game("Data/SFSE/Plugins/x.dll"), "y.dll"),
        check::Delete(in_game("Data/SFSE/Plugins/y.dll"))};
    const auto plan = check::PlanFixes(fixes, bounds(), files_);
    // The backup lies in the documents folder and so below root_, where tree() sees it. The time
    // is a fixed text, so the name is known beforehand.
    const fs::path backup = documents_ / check::BackupName("2027-01-04 08-30-12");
    const check::FixOutcome done = check::DoFixes(plan, backup, files_);
    EXPECT_FALSE(done.done);
    // Five fixes and the backup's line. An ASSERT, because the lines below index into the list.
    ASSERT_EQ(done.lines.size(), 6U);
    EXPECT_EQ(done.lines[0], "done: " + check::Words(fixes[0]));
    EXPECT_EQ(done.lines[1], "done: " + check::Words(fixes[1]));
    EXPECT_EQ(done.lines[2], "done: " + check::Words(fixes[2]));
    // Only the start is compared: the reason in the brackets is not settled here.
    EXPECT_TRUE(done.lines[3].starts_with("failed: " + check::Words(fixes[3]) + " ("));
    EXPECT_EQ(done.lines[4], "not done: " + check::Words(fixes[4]));
    EXPECT_TRUE(done.lines[5].starts_with("backup: " + backup.string() + " holds"));
    // What was done before the failure stays done; nothing is rolled back by itself. The delete
    // planned after it never ran, so y.dll is still there.
    EXPECT_TRUE(fs::exists(game_ / "Data/SFSE/Plugins/v.bin"));
    EXPECT_FALSE(fs::exists(game_ / "Data/Data"));
    EXPECT_TRUE(fs::exists(game_ / "Data/SFSE/Plugins/y.dll"));
    EXPECT_EQ(bytes_of(documents_ / "StarfieldCustom.ini"), "\xEF\xBB\xBF[General]\r\nb=1\r\n");

    // A run that failed midway leaves a backup that is found like any other, so it can be undone
    // too.
    EXPECT_EQ(check::NewestBackup(std::vector<fs::path>{game_, documents_}, files_), backup);
    const check::FixOutcome undone = check::UndoFixes(backup, files_);
    EXPECT_TRUE(undone.done) << undone.lines.back();
    // Equal trees mean more than restored files: the backup's own folder must be gone as well,
    // which is why the search after this finds none.
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(check::NewestBackup(std::vector<fs::path>{game_, documents_}, files_), std::nullopt);
}

TEST_F(FixesOnDisk, AnIniLineThatChangedSinceTheReportIsNotDeleted) {
    write(documents_ / "StarfieldCustom.ini", "[General]\nsIntroSequence=x\n");
    const std::vector<Fix> fixes{
        {{{.action = FixAction::delete_ini_lines,
           .name = "intro",
           .lines = {{(documents_ / "StarfieldCustom.ini").string(), 2, "", "sIntroSequence="}}}}}};
    const check::FixOutcome done =
        check::DoFixes(check::PlanFixes(fixes, bounds(), files_), documents_ / "backup", files_);
    EXPECT_FALSE(done.done);
    // Refusing is not enough: the file must also not have been rewritten, so its bytes are
    // compared.
    EXPECT_EQ(bytes_of(documents_ / "StarfieldCustom.ini"), "[General]\nsIntroSequence=x\n");
}

} // namespace
