#include "GameFixture.h"
#include "ReportTexts.h"
#include "Row.h"
#include "win/UniqueAny.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <random>
#include <source_location>

namespace {

using namespace addresslib_test;
using REL::database::entry_t;

class LoadingTheLibrary : public GameDirectory {
protected:
    // Each case loads for a game version of its own, so that no two cases meet
    // in the same shared mapping.
    static REL::Version version_for(unsigned line) {
        return {7, static_cast<std::uint16_t>(line), 0, 1};
    }

    std::wstring library(const REL::Version& version, const bytes& content) {
        const auto path = library_path(version, false);
        write(path, content);
        return path.wstring();
    }

    // The long report for the library of a version_for() version.
    static std::string unusable_report(const REL::Version& version) {
        return test_support::library_unusable(library_path(version, false).string(),
                                              "7." + std::to_string(version.minor) + ".0.1",
                                              "Microsoft Store");
    }

    static std::wstring mapping_name(const REL::Version& version) {
        return L"CommonLibSF-Offsets-v2-7-" + std::to_wstring(version.minor) + L"-0-1-1";
    }
};

TEST_F(LoadingTheLibrary, CreatesTheSharedTableSorted) {
    const REL::Version version = version_for(__LINE__);
    const std::vector<entry_t> unsorted{{406, 0x1018}, {100, 0x1000}, {106, 0x1008}, {101, 0x1001}};
    REL::IDDatabase database;
    ASSERT_TRUE(database.load_file(library(version, packed(unsorted, version)), version, true));
    EXPECT_EQ(std::vector(database.table().begin(), database.table().end()),
              (std::vector<entry_t>{{100, 0x1000}, {101, 0x1001}, {106, 0x1008}, {406, 0x1018}}));

    // Other plugins find the table by this exact name, 16 bytes an entry.
    const win::unique_handle shared(
        ::OpenFileMappingW(FILE_MAP_READ, FALSE, mapping_name(version).c_str()));
    ASSERT_TRUE(shared);
    const win::unique_view view(::MapViewOfFile(shared.get(), FILE_MAP_READ, 0, 0, 64));
    ASSERT_TRUE(view);
    EXPECT_EQ(static_cast<const entry_t*>(view.get())[2], (entry_t{106, 0x1008}));
}

TEST_F(LoadingTheLibrary, SecondDatabaseJoinsWithoutDecoding) {
    const REL::Version version = version_for(__LINE__);
    const std::wstring first_path = library(version, packed({{1, 0x10}, {2, 0x20}}, version));
    REL::IDDatabase first;
    ASSERT_TRUE(first.load_file(first_path, version, true));

    // Another plugin's copy of the file for the same game: its entries would be
    // rejected if they were decoded; its header is still read and compared.
    std::filesystem::create_directories("other");
    const std::wstring second_path = L"other\\versionlib.bin";
    write(second_path, header().version(version).count(2) + bytes(2, std::byte{0x0F}));
    REL::IDDatabase second;
    ASSERT_TRUE(second.load_file(second_path, version, true));
    EXPECT_EQ(std::vector(second.table().begin(), second.table().end()),
              (std::vector<entry_t>{{1, 0x10}, {2, 0x20}}));

    write(second_path, header().version(7, version.minor, 0, 2).count(2));
    REL::IDDatabase mismatched;
    EXPECT_EXIT(mismatched.load_file(second_path, version, true), testing::ExitedWithCode(1),
                literal("Address library version mismatch.\nRead-in: 7." +
                        std::to_string(version.minor) + ".0.2"));
}

TEST_F(LoadingTheLibrary, MappingHeldWithSmallerSizeFails) {
    const REL::Version version = version_for(__LINE__);
    const std::wstring path = library(version, packed(std::vector<entry_t>(1000, {1, 1}), version));
    const win::unique_handle held(::CreateFileMappingW(
        INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, mapping_name(version).c_str()));
    ASSERT_TRUE(held);
    REL::IDDatabase database;
    EXPECT_EXIT(database.load_file(path, version, true), testing::ExitedWithCode(1),
                "failed to create shared mapping");
}

TEST_F(LoadingTheLibrary, LargeFileReadInPiecesKeepsEveryEntryAndFailure) {
    // About a megabyte of entries, many of them long: the file is read a piece
    // at a time, and pieces end inside entries.
    std::mt19937_64 random{5};
    std::vector<entry_t> entries;
    std::uint64_t id = 0;
    for (int i = 0; i < 160'000; ++i) {
        id += 1 + random() % 3;
        entries.push_back({id, random() % 2 ? random() : random() % 0x10000});
    }
    const REL::Version version = version_for(__LINE__);
    const bytes whole = packed(entries, version);
    ASSERT_GT(whole.size(), 1u << 20);
    REL::IDDatabase database;
    ASSERT_TRUE(database.load_file(library(version, whole), version, true));
    EXPECT_TRUE(std::equal(database.table().begin(), database.table().end(), entries.begin(),
                           entries.end()));

    // Cut in the middle, and inside the last entry; a bad type byte far in.
    const std::size_t far_entry = whole.size() - 5000;
    std::size_t at = REL::database::decode_header(whole).size;
    while (at < far_entry) {
        constexpr std::size_t payload[] = {8, 0, 1, 1, 2, 2, 2, 4};
        const auto type = std::to_integer<unsigned>(whole[at]);
        at += 1 + payload[type & 7] + payload[(type >> 4) & 7];
    }
    const struct {
        std::size_t size; // of the file written
        bool cut;         // else the type byte far in is made unhandled
    } cases[] = {{700'000, true}, {whole.size() - 1, true}, {whole.size(), false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The same entries, for a game version of the case's own.
        const REL::Version other = version_for(2000 + static_cast<unsigned>(i));
        bytes content = packed(entries, other);
        content.resize(cases[i].size);
        if (!cases[i].cut) {
            content[at] |= std::byte{0x08};
        }
        const std::wstring path = library(other, content);
        const std::string message =
            cases[i].cut ? literal(unusable_report(other)) : "unhandled type";
        REL::IDDatabase failing;
        EXPECT_EXIT(failing.load_file(path, other, true), testing::ExitedWithCode(1), message);
    }
}

TEST_F(LoadingTheLibrary, OutOfOrderEntriesInTheFirstReadChunkOnlyAreSorted) {
    // Some 600 KB of ascending entries, read in several chunks; only the first
    // two are swapped, so only the first chunk sees them out of order.
    std::mt19937_64 random{9};
    std::vector<entry_t> entries;
    for (std::uint64_t id = 1; id <= 120'000; ++id) {
        entries.push_back({id, 0x1000 + random() % 0x7FFF'0000});
    }
    std::swap(entries[0].id, entries[1].id);
    const REL::Version version = version_for(__LINE__);
    const bytes whole = packed(entries, version);
    ASSERT_GT(whole.size(), 2u * (256u << 10));
    REL::IDDatabase database;
    ASSERT_TRUE(database.load_file(library(version, whole), version, true));
    EXPECT_TRUE(std::is_sorted(database.table().begin(), database.table().end(),
                               [](const entry_t& a, const entry_t& b) { return a.id < b.id; }));
    EXPECT_EQ(database.id2offset(1), entries[1].offset);
    EXPECT_EQ(database.id2offset(2), entries[0].offset);
    EXPECT_EQ(database.id2offset(120'000), entries.back().offset);
}

// The first `size` bytes of `file`.
bytes first(const bytes& file, std::size_t size) {
    return bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
}

// A library file with one fault, what the load reports for it, and whether
// `failOnError` false turns that report into a false.
struct load_fault {
    std::optional<bytes> content; // none: a folder where the file should be
    REL::database::load_check check;
    std::string report;
    bool governed;
    std::source_location where = std::source_location::current();
};

class LoadFaults : public LoadingTheLibrary {
protected:
    // Death tests end their own process, and a quiet failure must leave nothing
    // published, so every row can use the same game version.
    static constexpr REL::Version game{7, 99, 0, 1};
    static constexpr REL::Version other_game{7, 98, 0, 1};

    static std::string unusable() { return unusable_report(game); }

    static bool published(const REL::Version& version) {
        return win::unique_handle(
                   ::OpenFileMappingW(FILE_MAP_READ, FALSE, mapping_name(version).c_str()))
            .is_valid();
    }

    void expect_fault(const load_fault& fault) {
        const Row row(fault.where);
        const std::filesystem::path path = library_path(game, false);
        std::filesystem::remove_all(path);
        if (fault.content) {
            write(path, *fault.content);
        } else {
            std::filesystem::create_directories(path);
        }
        const std::string pattern = literal(fault.report);
        {
            REL::IDDatabase database;
            EXPECT_EXIT(database.load_file(path.wstring(), game, true), testing::ExitedWithCode(1),
                        pattern);
        }
        // A database that holds a table already: a failure must not leave it
        // pointing into the mapping it closed, nor anything half-made published.
        const auto holding = [&](REL::IDDatabase& database) {
            ASSERT_TRUE(database.load_file(library(other_game, packed({{1, 0x10}}, other_game)),
                                           other_game, true));
        };
        const auto expect_nothing_left = [&](const REL::IDDatabase& database) {
            EXPECT_TRUE(database.table().empty());
            EXPECT_FALSE(published(game));
            EXPECT_FALSE(published(other_game));
        };
        {
            REL::IDDatabase database;
            holding(database);
            const auto failure = database.try_load_file(path.wstring(), game);
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->check, fault.check);
            EXPECT_EQ(failure->message, fault.report);
            expect_nothing_left(database);
        }
        if (fault.governed) {
            REL::IDDatabase database;
            holding(database);
            EXPECT_FALSE(database.load_file(path.wstring(), game, false));
            expect_nothing_left(database);
        } else {
            REL::IDDatabase database;
            EXPECT_EXIT(database.load_file(path.wstring(), game, false), testing::ExitedWithCode(1),
                        pattern);
        }
    }
};

TEST_F(LoadFaults, EachFailureHasItsReportAndItsOutcomeWithoutFailOnError) {
    using check = REL::database::load_check;
    const header_builder head = header().version(game).name("name");
    const bytes whole = head.count(4) + worked_example_entries();
    const bytes long_name = head.name(std::string(25, 'n'));
    const bytes bad_type{std::byte{0x11}, std::byte{0x18}};
    const std::string unsupported =
        "Unsupported address library format: 1\nCompiled IDDatabase version: 2\nThis means this "
        "script extender plugin is incompatible with the address library available for this "
        "version of the game, and thus does not support it.";
    const load_fault faults[] = {
        {std::nullopt, check::file_opens, "failed to open address library file", false},
        {head.format(1), check::header, unsupported, false},
        {first(whole, 3), check::header, unusable(), true},  // inside the format
        {first(whole, 10), check::header, unusable(), true}, // inside the version
        {first(long_name, 30), check::header, unusable(), true},
        {first(whole, 30), check::header, unusable(), true}, // inside the pointer size
        {head.version(7, 99, 0, 2).count(4) + worked_example_entries(), check::version,
         "Address library version mismatch.\nRead-in: 7.99.0.2", true},
        // Another version that is also cut short: the version is checked first.
        {first(head.version(7, 99, 0, 2).count(4) + worked_example_entries(), 40), check::version,
         "Address library version mismatch.\nRead-in: 7.99.0.2", true},
        {head.count(0xFFFFFFFF) + worked_example_entries(), check::count, unusable(), true},
        // Fewer bytes than entries, the first of them bad: the count is checked first.
        {head.count(3) + bad_type, check::count, unusable(), true},
        {head, check::mapping, "failed to create shared mapping", true},    // no entries
        {first(whole, whole.size() - 2), check::entries, unusable(), true}, // inside the last entry
        {head.count(2) + bad_type, check::entries, "unhandled type", true},
        {head.count(4) + bytes{std::byte{0x11}, std::byte{0x11}, std::byte{0x18}, std::byte{0x11}},
         check::entries, "unhandled type", true}, // the table created and partly decoded
        {head.pointer_size(0).count(2) + bytes{std::byte{0x11}, std::byte{0x91}}, check::entries,
         "address library pointer size is 0", true},
    };
    for (const load_fault& fault : faults) {
        expect_fault(fault);
    }
}

// Counts the program's own mapping calls, to show that none is made.
std::atomic<int> mapping_calls{0};
void* original_create_mapping = nullptr;
void* original_open_mapping = nullptr;

HANDLE WINAPI counting_create_mapping(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                                      DWORD size_high, DWORD size_low, LPCWSTR name) {
    ++mapping_calls;
    const auto create = reinterpret_cast<decltype(&::CreateFileMappingW)>(original_create_mapping);
    return create(file, security, protect, size_high, size_low, name);
}

HANDLE WINAPI counting_open_mapping(DWORD access, BOOL inherit, LPCWSTR name) {
    ++mapping_calls;
    const auto open = reinterpret_cast<decltype(&::OpenFileMappingW)>(original_open_mapping);
    return open(access, inherit, name);
}

// Fails only the allocation of the loader's decode buffer (a 256 KiB chunk and
// room for one entry carried over), which comes after the mapping is made.
void* original_malloc = nullptr;
void* __cdecl failing_decode_buffer(std::size_t size) {
    if (size == (std::size_t{256} << 10) + 17) {
        return nullptr;
    }
    return reinterpret_cast<void*(__cdecl*)(std::size_t)>(original_malloc)(size);
}

TEST_F(LoadingTheLibrary, AnExceptionWhileDecodingLeavesNothingPublished) {
    const REL::Version version = version_for(__LINE__);
    const std::wstring path = library(version, packed({{1, 0x10}, {2, 0x20}}, version));
    const HMODULE self = ::GetModuleHandleW(nullptr);
    original_malloc = test_support::patch_import(self, "msvcrt.dll", "malloc",
                                                 reinterpret_cast<void*>(&failing_decode_buffer));
    ASSERT_NE(original_malloc, nullptr);
    REL::IDDatabase database;
    EXPECT_THROW((void)database.load_file(path, version, false), std::bad_alloc);
    test_support::patch_import(self, "msvcrt.dll", "malloc", original_malloc);
    EXPECT_TRUE(database.table().empty());
    EXPECT_FALSE(win::unique_handle(
        ::OpenFileMappingW(FILE_MAP_READ, FALSE, mapping_name(version).c_str())));
}

TEST_F(LoadingTheLibrary, DeclaredCountTheFileCannotHoldIsCutShortBeforeAnyMapping) {
    // 0xFFFFFFFF entries would be a 64 GiB mapping; four entries follow.
    const REL::Version version = version_for(__LINE__);
    const std::wstring path =
        library(version, header().version(version).count(0xFFFFFFFF) + worked_example_entries());
    const HMODULE self = ::GetModuleHandleW(nullptr);
    original_create_mapping =
        test_support::patch_import(self, "kernel32.dll", "CreateFileMappingW",
                                   reinterpret_cast<void*>(&counting_create_mapping));
    original_open_mapping = test_support::patch_import(
        self, "kernel32.dll", "OpenFileMappingW", reinterpret_cast<void*>(&counting_open_mapping));
    ASSERT_NE(original_create_mapping, nullptr);
    ASSERT_NE(original_open_mapping, nullptr);
    REL::IDDatabase database;
    EXPECT_FALSE(database.load_file(path, version, false));
    test_support::patch_import(self, "kernel32.dll", "CreateFileMappingW", original_create_mapping);
    test_support::patch_import(self, "kernel32.dll", "OpenFileMappingW", original_open_mapping);
    EXPECT_EQ(mapping_calls.load(), 0);
    EXPECT_TRUE(database.table().empty());
}

} // namespace
