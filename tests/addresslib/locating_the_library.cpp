/*
 * Checks which path the ID database works out for its library file, and what happens when that
 * file is missing or cannot be opened. Each test lays out files first and then asks a fresh
 * REL::IDDatabase. The answer also depends on process state: the loaded modules decide the
 * platform, and the current directory decides the folder.
 */
#include "GameFixture.h"

namespace {

using namespace addresslib_test;
using Platform = REL::IDDatabase::Platform;

class LocatingTheLibrary : public GameDirectory {};

TEST_F(LocatingTheLibrary, NamedAfterGameVersionAndPlatform) {
    write(library_path(game_version, true), {});
    write(library_path(game_version, false), {});
    REL::IDDatabase database;

    EXPECT_EQ(database.addresslib_filename(), library_path(game_version, false).wstring());
    EXPECT_EQ(database.platform(), Platform::MicrosoftStore);
    EXPECT_TRUE(database.addresslib_filename().ends_with(L"\\versionlib-1-13-61-0-1.bin"));

    // The same database object changes its answer once this DLL is loaded, so the platform is not
    // fixed at construction. Both answers must be taken before FreeLibrary.
    const HMODULE steam = ::LoadLibraryW(L"steam_api64.dll");
    ASSERT_NE(steam, nullptr);
    const std::wstring steam_path = database.addresslib_filename();
    const Platform steam_platform = database.platform();
    ::FreeLibrary(steam);
    EXPECT_EQ(steam_path, library_path(game_version, true).wstring());
    EXPECT_TRUE(steam_path.ends_with(L"\\versionlib-1-13-61-0.bin"));
    EXPECT_EQ(steam_platform, Platform::Steam);
}

TEST_F(LocatingTheLibrary, DriveRootGetsOneBackslash) {
    // A drive root already ends in a backslash, unlike other directories, so adding a separator
    // blindly would give two before Data.
    std::filesystem::current_path(L"C:\\");
    std::filesystem::create_directories(L"C:\\Data\\SFSE\\Plugins");
    write(library_path(game_version, false), {});
    REL::IDDatabase database;
    const std::wstring path = database.addresslib_filename();
    std::filesystem::remove(path);
    EXPECT_EQ(path, L"C:\\Data\\SFSE\\Plugins\\versionlib-1-13-61-0-1.bin");
}

TEST_F(LocatingTheLibrary, MissingFileNamesThePathLookedFor) {
    // Only the other platform's file is there.
    write(library_path(game_version, true), {});
    const std::string expected =
        "Failed to find address library file: \n" + library_path(game_version, false).string();
    REL::IDDatabase database;
    EXPECT_EXIT((void)database.addresslib_filename(), testing::ExitedWithCode(1),
                literal(expected));
    // The try_ form returns the same text as a value instead of ending the process.
    const REL::IDDatabase::location found = database.try_addresslib_filename();
    ASSERT_TRUE(found.failure);
    EXPECT_EQ(found.failure->check, REL::database::load_check::file_present);
    EXPECT_EQ(found.failure->message, expected);
}

TEST_F(LocatingTheLibrary, FolderCountsAsThereButDoesNotOpen) {
    // A directory passes the presence check, so the failure shows only in load_file.
    std::filesystem::create_directory(library_path(game_version, false));
    REL::IDDatabase database;
    const std::wstring path = database.addresslib_filename();
    EXPECT_EQ(path, library_path(game_version, false).wstring());
    EXPECT_EXIT(database.load_file(path, game_version, true), testing::ExitedWithCode(1),
                "failed to open address library file");
}

} // namespace
