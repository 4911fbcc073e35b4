// The address library's first use from many threads at once: the executable
// is described once, the database is loaded once, every ID is resolved once at
// its place of use, and every thread sees the same addresses. The executable's
// version query and the opening of the library file are slowed down, so that
// the other threads arrive while the first description or load is running.

#include "GameFixture.h"

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

using namespace addresslib_test;

constexpr std::size_t kThreads = 16;

std::atomic<int> library_opens{0};
void* original_create_file = nullptr;

HANDLE WINAPI counting_create_file(LPCWSTR name, DWORD access, DWORD share,
                                   LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                   HANDLE template_file) {
    if (name != nullptr && std::wcsstr(name, L"versionlib-") != nullptr) {
        ++library_opens;
        ::Sleep(50);
    }
    const auto create = reinterpret_cast<decltype(&::CreateFileW)>(original_create_file);
    return create(name, access, share, security, disposition, flags, template_file);
}

// Runs `work(i)` on kThreads threads released together.
template <class Work> void all_at_once(Work work) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            work(i);
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
}

std::atomic<int> version_queries{0};
void* original_version_size = nullptr;

DWORD WINAPI counting_version_size(LPCWSTR name, LPDWORD handle) {
    ++version_queries;
    ::Sleep(50);
    const auto query =
        reinterpret_cast<decltype(&::GetFileVersionInfoSizeW)>(original_version_size);
    return query(name, handle);
}

// The description `describe()` gives on each of kThreads threads at once, with
// the version query slowed down and counted; the query must run once.
template <class Describe> std::vector<const REL::Module*> described_once(Describe describe) {
    original_version_size = test_support::patch_import(
        ::GetModuleHandleW(nullptr), "version.dll", "GetFileVersionInfoSizeW",
        reinterpret_cast<void*>(&counting_version_size));
    EXPECT_NE(original_version_size, nullptr);
    version_queries = 0;
    std::vector<const REL::Module*> modules(kThreads);
    all_at_once([&](std::size_t i) { modules[i] = &describe(); });
    test_support::patch_import(::GetModuleHandleW(nullptr), "version.dll",
                               "GetFileVersionInfoSizeW", original_version_size);
    EXPECT_EQ(version_queries.load(), 1);
    for (std::size_t i = 0; i < kThreads; ++i) {
        EXPECT_EQ(modules[i], modules[0]) << "thread " << i;
    }
    return modules;
}

// First in this file: the executable must not have been described yet when the
// whole program runs at once.
TEST(FirstDescription, ExecutableIsDescribedOnceWhicheverThreadAsksFirst) {
    const auto modules = described_once([]() -> const REL::Module& { return REL::Module::get(); });
    EXPECT_EQ(modules[0]->version, game_version);
}

// Any module: the registry is safe from every thread, also for a base no
// one has asked for yet.
TEST(FirstDescription, AnotherModuleIsDescribedOnceWhicheverThreadAsksFirst) {
    const auto kernel = reinterpret_cast<std::uint64_t>(::GetModuleHandleW(L"kernel32.dll"));
    const auto modules =
        described_once([&]() -> const REL::Module& { return REL::Module::get(kernel); });
    EXPECT_EQ(modules[0]->base, kernel);
}

class FirstUse : public GameDirectory {
protected:
    void SetUp() override {
        GameDirectory::SetUp();
        write(library_path(game_version, false),
              header(2, {1, 13, 61, 0}, "game", 8, 4) + worked_example_entries());
        original_create_file =
            test_support::patch_import(::GetModuleHandleW(nullptr), "kernel32.dll", "CreateFileW",
                                       reinterpret_cast<void*>(&counting_create_file));
        ASSERT_NE(original_create_file, nullptr);
    }
    void TearDown() override {
        test_support::patch_import(::GetModuleHandleW(nullptr), "kernel32.dll", "CreateFileW",
                                   original_create_file);
        GameDirectory::TearDown();
    }

    const std::uint64_t base_ = reinterpret_cast<std::uint64_t>(::GetModuleHandleW(nullptr));
};

TEST_F(FirstUse, DatabaseLoadsOnceAndEveryThreadSeesTheSameTable) {
    std::vector<const REL::IDDatabase*> databases(kThreads);
    std::vector<const REL::database::entry_t*> tables(kThreads);
    std::vector<std::uint64_t> addresses(kThreads);
    all_at_once([&](std::size_t i) {
        const REL::IDDatabase& database = REL::IDDatabase::get();
        databases[i] = &database;
        tables[i] = database.table().data();
        addresses[i] = REL::ID(106).address();
    });
    EXPECT_EQ(library_opens.load(), 1);
    ASSERT_NE(tables[0], nullptr);
    for (std::size_t i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(testing::Message() << "thread " << i);
        EXPECT_EQ(databases[i], databases[0]);
        EXPECT_EQ(tables[i], tables[0]);
        EXPECT_EQ(addresses[i], base_ + 0x1008);
    }
    EXPECT_EQ(REL::IDDatabase::get().table().size(), 4u);
}

// A place of use in the plugin's manner, its resolution counted.
std::atomic<int> resolutions{0};
std::uint64_t counted_address(std::uint64_t id) {
    ++resolutions;
    ::Sleep(50);
    return REL::ID(id).address();
}
std::uint64_t place_of_use() {
    static const std::uint64_t address = counted_address(101);
    return address;
}
// Two more places of use, uncounted.
std::uint64_t place_of_use_100() {
    static const std::uint64_t address = REL::ID(100).address();
    return address;
}
std::uint64_t place_of_use_406() {
    static const std::uint64_t address = REL::ID(406).address();
    return address;
}

TEST_F(FirstUse, EachPlaceResolvesOnceAndLateThreadsWaitForIt) {
    // Half the threads start at the counted place, half at the uncounted ones:
    // first uses of every place race with the database's load.
    std::vector<std::uint64_t> counted(kThreads);
    std::vector<std::uint64_t> kept_100(kThreads);
    std::vector<std::uint64_t> kept_406(kThreads);
    all_at_once([&](std::size_t i) {
        if (i % 2 == 0) {
            counted[i] = place_of_use();
            kept_100[i] = place_of_use_100();
        } else {
            kept_406[i] = place_of_use_406();
            counted[i] = place_of_use();
        }
        if (i % 2 == 1) {
            kept_100[i] = place_of_use_100();
        } else {
            kept_406[i] = place_of_use_406();
        }
    });
    EXPECT_EQ(resolutions.load(), 1);
    EXPECT_EQ(library_opens.load(), 1);
    for (std::size_t i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(testing::Message() << "thread " << i);
        EXPECT_EQ(counted[i], base_ + 0x1001);
        EXPECT_EQ(kept_100[i], base_ + 0x1000);
        EXPECT_EQ(kept_406[i], base_ + 0x1018);
    }
}

} // namespace
