#include "GameFixture.h"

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
    for (const std::uint64_t absent : {105ull, 407ull, 0ull}) {
        EXPECT_EXIT((void)database.id2offset(absent), testing::ExitedWithCode(1),
                    literal("Failed to find the id within the address library: " +
                            std::to_string(absent) + "\nCompiled IDDatabase version: 2\n"));
    }
}

TEST_F(ResolvingIds, GetLoadsOnceAndIdsAddTheBase) {
    REL::IDDatabase& database = REL::IDDatabase::get();
    ASSERT_EQ(database.table.size(), 4u);
    const entry_t* table = database.table.data();

    // Gone from the disk, and still there: the second get reads nothing.
    std::filesystem::remove(library_path(game_version, false));
    EXPECT_EQ(&REL::IDDatabase::get(), &database);
    EXPECT_EQ(REL::IDDatabase::get().table.data(), table);

    const auto base = reinterpret_cast<std::uint64_t>(::GetModuleHandleW(nullptr));
    EXPECT_EQ(REL::Module::get().base, base);
    EXPECT_EQ(REL::ID(106).address(), base + 0x1008);
    EXPECT_EQ(REL::resolve_once<406>(), base + 0x1018);
    EXPECT_EQ(REL::resolve_once<406>(), base + 0x1018);
}

} // namespace
