/*
 * Checks the way from an ID to an address: the library file is loaded into a table, the table
 * gives an offset, and REL::ID adds the base of the running program, which takes the game's place
 * here. Some tests use their own database and others the shared one behind REL::IDDatabase::get(),
 * which keeps its first load. The library file must therefore be in place before the first lookup.
 */
#include "GameFixture.h"

#include <sstream>

namespace {

using namespace addresslib_test;
using REL::database::entry_t;

class ResolvingIds : public GameDirectory {
protected:
    void SetUp() override {
        GameDirectory::SetUp();
        // The game's own library: the worked example's IDs at offsets in this
        // program's image.
        write(library_path(game_version, false),
              header(2, {1, 13, 61, 0}, "game", 8, 4) + worked_example_entries());
    }
};

TEST_F(ResolvingIds, FoundAndNotFound) {
    REL::IDDatabase database;
    ASSERT_TRUE(database.load_file(database.addresslib_filename(), game_version, true));
    EXPECT_EQ(database.id2offset(106), 0x1008u);
    EXPECT_EQ(database.id2offset(406), 0x1018u);
    // 105 and 407 are direct neighbours of the known IDs 106 and 406, so a search that settled for
    // the nearest entry would be caught.
    for (const std::uint64_t absent : {105ull, 407ull, 0ull}) {
        EXPECT_EXIT((void)database.id2offset(absent), testing::ExitedWithCode(1),
                    literal("Failed to find the id within the address library: " +
                            std::to_string(absent) + "\nCompiled IDDatabase version: 2\n"));
    }
}

// A place of use in the plugin's manner: resolved on its first run, kept after.
std::uint64_t place_of_use_406() {
    // Being local to the function, this is resolved at the first call. At namespace scope it would
    // run before SetUp has written the library.
    static const std::uint64_t address = REL::ID(406).address();
    return address;
}

TEST_F(ResolvingIds, GetLoadsOnceAndIdsAddTheBase) {
    const REL::IDDatabase& database = REL::IDDatabase::get();
    ASSERT_EQ(database.table().size(), 4u);
    // The address of the table's data is kept because a reload could give equal contents; an
    // unchanged pointer shows the same table is still in use.
    const entry_t* table = database.table().data();

    // Gone from the disk, and still there: the second get reads nothing.
    std::filesystem::remove(library_path(game_version, false));
    EXPECT_EQ(&REL::IDDatabase::get(), &database);
    EXPECT_EQ(REL::IDDatabase::get().table().data(), table);

    const auto base = reinterpret_cast<std::uint64_t>(::GetModuleHandleW(nullptr));
    EXPECT_EQ(REL::Module::get().base, base);
    EXPECT_EQ(REL::ID(106).address(), base + 0x1008);
    EXPECT_EQ(place_of_use_406(), base + 0x1018);
    EXPECT_EQ(place_of_use_406(), base + 0x1018);
}

std::string hex(std::uint64_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

TEST_F(ResolvingIds, OffsetOutsideTheGamesImageEndsTheProcessInsteadOfBeingUsed) {
    // The image's extent, read here from this program's own headers.
    const auto* image = reinterpret_cast<const std::byte*>(::GetModuleHandleW(nullptr));
    const auto& dos = *reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    // The module handle is the address of the image's first byte, and e_lfanew is the distance
    // from there to the NT headers.
    const auto& nt = *reinterpret_cast<const IMAGE_NT_HEADERS64*>(image + dos.e_lfanew);
    const std::uint64_t size = nt.OptionalHeader.SizeOfImage;
    // This replaces the library from SetUp before anything is looked up. Offset size - 1 is the
    // last byte inside the image and size the first outside. The third offset would wrap around
    // when added to the base and land 0x1000 below it, so comparing only the sum with the image's
    // end would let it through.
    write(library_path(game_version, false),
          packed({{1, size - 1}, {2, size}, {3, 0xFFFF'FFFF'FFFF'F000}}, game_version));

    EXPECT_EQ(REL::ID(1).address(), reinterpret_cast<std::uint64_t>(image) + size - 1);
    for (const entry_t outside : {entry_t{2, size}, entry_t{3, 0xFFFF'FFFF'FFFF'F000}}) {
        EXPECT_EXIT((void)REL::ID(outside.id).address(), testing::ExitedWithCode(1),
                    literal("address library ID " + std::to_string(outside.id) + " has offset " +
                            hex(outside.offset) + " outside the game's image of " + hex(size) +
                            " bytes"));
    }
}

} // namespace
