#include "GameFixture.h"

#include "ReportTexts.h"

#include <algorithm>
#include <atomic>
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
    EXPECT_EQ(std::vector(database.table.begin(), database.table.end()),
              (std::vector<entry_t>{{100, 0x1000}, {101, 0x1001}, {106, 0x1008}, {406, 0x1018}}));

    // Other plugins find the table by this exact name, 16 bytes an entry.
    const HANDLE shared = ::OpenFileMappingW(FILE_MAP_READ, FALSE, mapping_name(version).c_str());
    ASSERT_NE(shared, nullptr);
    const auto* view = static_cast<const entry_t*>(::MapViewOfFile(shared, FILE_MAP_READ, 0, 0, 64));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[2], (entry_t{106, 0x1008}));
    ::UnmapViewOfFile(view);
    ::CloseHandle(shared);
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
    write(second_path, header(2, {7, version.minor, 0, 1}, "", 8, 2) + bytes(2, std::byte{0x0F}));
    REL::IDDatabase second;
    ASSERT_TRUE(second.load_file(second_path, version, true));
    EXPECT_EQ(std::vector(second.table.begin(), second.table.end()),
              (std::vector<entry_t>{{1, 0x10}, {2, 0x20}}));

    write(second_path, header(2, {7, version.minor, 0, 2}, "", 8, 2));
    REL::IDDatabase mismatched;
    EXPECT_EXIT(mismatched.load_file(second_path, version, true), testing::ExitedWithCode(1),
                literal("Address library version mismatch.\nRead-in: 7." +
                        std::to_string(version.minor) + ".0.2"));
}

TEST_F(LoadingTheLibrary, MappingHeldWithSmallerSizeFails) {
    const REL::Version version = version_for(__LINE__);
    const std::wstring path = library(version, packed(std::vector<entry_t>(1000, {1, 1}), version));
    const HANDLE held = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16,
                                             mapping_name(version).c_str());
    ASSERT_NE(held, nullptr);
    REL::IDDatabase database;
    EXPECT_EXIT(database.load_file(path, version, true), testing::ExitedWithCode(1),
                "failed to create shared mapping");
    ::CloseHandle(held);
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
    EXPECT_TRUE(std::equal(database.table.begin(), database.table.end(), entries.begin(),
                           entries.end()));

    // Cut in the middle, and inside the last entry; a bad type byte far in.
    const std::size_t far_entry = whole.size() - 5000;
    std::size_t at = REL::database::decode_header(whole).size;
    while (at < far_entry) {
        constexpr std::size_t payload[] = {8, 0, 1, 1, 2, 2, 2, 4};
        const auto type = std::to_integer<unsigned>(whole[at]);
        at += 1 + payload[type & 7] + payload[(type >> 4) & 7];
    }
    bytes bad_type = whole;
    bad_type[at] |= std::byte{0x08};
    const struct {
        bytes content;
        bool cut;
    } cases[] = {{bytes(whole.begin(), whole.begin() + 700'000), true},
                 {bytes(whole.begin(), whole.end() - 1), true},
                 {bad_type, false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const REL::Version other = version_for(2000 + static_cast<unsigned>(i));
        bytes content = cases[i].content;
        content[8] = static_cast<std::byte>(other.minor & 0xFF);
        content[9] = static_cast<std::byte>(other.minor >> 8);
        const std::wstring path = library(other, content);
        const std::string message = cases[i].cut ? literal(unusable_report(other)) : "unhandled type";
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
    EXPECT_TRUE(std::is_sorted(database.table.begin(), database.table.end(),
                               [](const entry_t& a, const entry_t& b) { return a.id < b.id; }));
    EXPECT_EQ(database.id2offset(1), entries[1].offset);
    EXPECT_EQ(database.id2offset(2), entries[0].offset);
    EXPECT_EQ(database.id2offset(120'000), entries.back().offset);
}

struct failure_case {
    bytes content; // its version is replaced by the case's own
    std::string message;
};

TEST_F(LoadingTheLibrary, EachFailureEndsTheProcessWithItsReport) {
    const auto head = [](std::uint32_t pointer_size, std::uint32_t count) {
        return header(2, {7, 99, 0, 1}, "name", pointer_size, count);
    };
    const bytes whole = head(8, 4) + worked_example_entries();
    const bytes long_name = header(2, {7, 99, 0, 1}, std::string(25, 'n'), 8, 0);
    const std::string unusable_end =
        "\nCurrent version: 7.99.0.1\nCurrent platform: Microsoft Store";
    const failure_case cases[] = {
        {header(2, {7, 99, 0, 2}, "", 8, 0), "Address library version mismatch.\nRead-in: 7.99.0.2"},
        {header(1, {7, 99, 0, 1}, "", 8, 0),
         "Unsupported address library format: 1\nCompiled IDDatabase version: 2\n"},
        {bytes(whole.begin(), whole.begin() + 10), unusable_end},
        {bytes(whole.begin(), whole.begin() + 30), unusable_end},
        {bytes(whole.begin(), whole.begin() + 3), unusable_end},
        {bytes(long_name.begin(), long_name.begin() + 30), unusable_end},
        {bytes(whole.begin(), whole.end() - 2), unusable_end}, // inside the last entry
        {head(8, 0xFFFFFFFF) + worked_example_entries(), unusable_end}, // a count the file cannot hold
        {head(8, 0), "failed to create shared mapping"},
        {head(8, 2) + bytes{std::byte{0x11}, std::byte{0x18}}, "unhandled type"},
        {head(0, 2) + bytes{std::byte{0x11}, std::byte{0x91}}, "address library pointer size is 0"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const failure_case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        // The case's own version keeps its mapping apart from the others'.
        bytes content = c.content;
        const REL::Version version = version_for(1000 + static_cast<unsigned>(i));
        if (content.size() >= 10) {
            content[4] = std::byte{7};
            content[8] = static_cast<std::byte>(version.minor & 0xFF);
            content[9] = static_cast<std::byte>(version.minor >> 8);
        }
        std::string message = c.message;
        if (message == unusable_end) {
            message = unusable_report(version);
        } else if (const auto at = message.find("7.99.0.2"); at != std::string::npos) {
            message.replace(at, 8, "7." + std::to_string(version.minor) + ".0.2");
        }
        message = literal(message);
        const std::wstring path = library(version, content);
        REL::IDDatabase database;
        EXPECT_EXIT(database.load_file(path, version, true), testing::ExitedWithCode(1), message);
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

TEST_F(LoadingTheLibrary, DeclaredCountTheFileCannotHoldIsCutShortBeforeAnyMapping) {
    // 0xFFFFFFFF entries would be a 64 GiB mapping; four entries follow.
    const REL::Version version = version_for(__LINE__);
    const std::wstring path =
        library(version, header(2, {7, version.minor, 0, 1}, "", 8, 0xFFFFFFFF) +
                             worked_example_entries());
    const HMODULE self = ::GetModuleHandleW(nullptr);
    original_create_mapping = test_support::patch_import(
        self, "kernel32.dll", "CreateFileMappingW", reinterpret_cast<void*>(&counting_create_mapping));
    original_open_mapping = test_support::patch_import(
        self, "kernel32.dll", "OpenFileMappingW", reinterpret_cast<void*>(&counting_open_mapping));
    ASSERT_NE(original_create_mapping, nullptr);
    ASSERT_NE(original_open_mapping, nullptr);
    REL::IDDatabase database;
    EXPECT_FALSE(database.load_file(path, version, false));
    test_support::patch_import(self, "kernel32.dll", "CreateFileMappingW", original_create_mapping);
    test_support::patch_import(self, "kernel32.dll", "OpenFileMappingW", original_open_mapping);
    EXPECT_EQ(mapping_calls.load(), 0);
    EXPECT_TRUE(database.table.empty());
}

TEST_F(LoadingTheLibrary, WithoutFailOnErrorEachFailureLeavesNoTable) {
    const auto head = [](std::uint32_t pointer_size, std::uint32_t count) {
        return header(2, {7, 99, 0, 1}, "", pointer_size, count);
    };
    const bytes whole = head(8, 4) + worked_example_entries();
    const struct {
        bytes content; // its version is replaced by the case's own
        std::source_location where;
    } cases[] = {
        {header(2, {7, 99, 0, 2}, "", 8, 4) + worked_example_entries(), std::source_location::current()},
        {bytes(whole.begin(), whole.end() - 2), std::source_location::current()},
        {head(8, 0xFFFFFFFF) + worked_example_entries(), std::source_location::current()},
        {head(8, 0), std::source_location::current()},
        // Decoding starts in the created table and stops at the third entry.
        {head(8, 4) + bytes{std::byte{0x11}, std::byte{0x11}, std::byte{0x18}, std::byte{0x11}},
         std::source_location::current()},
        {head(0, 2) + bytes{std::byte{0x11}, std::byte{0x91}}, std::source_location::current()},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].where.file_name() << ":" << cases[i].where.line());
        // A database that holds a table already: a failed load must not leave
        // it pointing into the mapping it closed.
        const REL::Version loaded = version_for(3000 + 2 * static_cast<unsigned>(i));
        REL::IDDatabase database;
        ASSERT_TRUE(database.load_file(library(loaded, packed({{1, 0x10}}, loaded)), loaded, true));

        const REL::Version failing = version_for(3001 + 2 * static_cast<unsigned>(i));
        bytes content = cases[i].content;
        content[8] = static_cast<std::byte>(failing.minor & 0xFF);
        content[9] = static_cast<std::byte>(failing.minor >> 8);
        EXPECT_FALSE(database.load_file(library(failing, content), failing, false));
        EXPECT_TRUE(database.table.empty());
        EXPECT_EQ(database.mapping.view(), nullptr);
        // Nothing half-decoded stays published under the name.
        const HANDLE left = ::OpenFileMappingW(FILE_MAP_READ, FALSE, mapping_name(failing).c_str());
        EXPECT_EQ(left, nullptr);
        if (left) {
            ::CloseHandle(left);
        }
    }
}

} // namespace
