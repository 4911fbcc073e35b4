// The buffer-growing retry of GetModuleFileNameW, against a fake query that
// behaves like it (truncates to the buffer and reports the buffer's size).

#include "Row.h"
#include "win/ModulePath.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <vector>

namespace {

// Copies as much of the answer as fits, returns the number of characters copied, and records each
// capacity it was offered so that the tests can check the sequence of retries.
struct FakeQuery {
    std::wstring answer;
    bool fail = false;
    std::vector<DWORD> capacities{};

    DWORD operator()(wchar_t* buffer, DWORD capacity) {
        capacities.push_back(capacity);
        if (fail) {
            return 0;
        }
        const auto written = std::min<std::size_t>(answer.size(), capacity);
        answer.copy(buffer, written);
        // An answer that exactly fills the buffer gets no terminator: 260 characters in a buffer
        // of 260 return 260, just as a truncated longer path would.
        if (written < capacity) {
            buffer[written] = L'\0';
        }
        return static_cast<DWORD>(written);
    }
};

void expect_grows(std::size_t length, const std::vector<DWORD>& capacities,
                  std::source_location where = std::source_location::current()) {
    const Row row(where, "length ", length);
    std::wstring path(length, L'x');
    if (length > 0) {
        // A distinct last character shows that the end of the path arrived.
        path.back() = L'!';
    }
    FakeQuery query{path};
    // Passed by reference, so the capacities recorded during the call can be read from this object
    // afterwards.
    const auto result = win::detail::query_growing(std::ref(query));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, path);
    EXPECT_EQ(query.capacities, capacities);
}

TEST(GrowingModulePaths, DoublesWhileTheAnswerFillsTheBuffer) {
    expect_grows(1, {260});
    expect_grows(259, {260});
    // Nothing is lost at 260, but a full buffer cannot be told from a cut one, so 520 is tried as
    // well.
    expect_grows(260, {260, 520});
    expect_grows(261, {260, 520});
    expect_grows(1040, {260, 520, 1040, 2080});
    expect_grows(32767, {260, 520, 1040, 2080, 4160, 8320, 16640, 33280});
}

TEST(GrowingModulePaths, FailureOrEndlessTruncationGivesNothing) {
    FakeQuery failing{L"", true};
    EXPECT_FALSE(win::detail::query_growing(std::ref(failing)));
    // A return of zero ends the search at once, without a larger buffer.
    EXPECT_EQ(failing.capacities, std::vector<DWORD>{260});

    FakeQuery endless{std::wstring(200000, L'x')};
    EXPECT_FALSE(win::detail::query_growing(std::ref(endless)));
    // It gives up only after a buffer that any Windows path fits in.
    EXPECT_GT(endless.capacities.back(), 32767u);
    EXPECT_LE(endless.capacities.back(), win::detail::max_path_capacity);
}

TEST(GrowingModulePaths, RealModulesGiveTheirFullPath) {
    const auto executable = win::try_module_file_name(nullptr);
    ASSERT_TRUE(executable);
    EXPECT_TRUE(executable->ends_with(L"\\win_wrapper_tests.exe"));
    // The current module is the test program itself, so its handle and null name the same file.
    EXPECT_EQ(win::try_module_file_name(win::current_module()), executable);

    const auto kernel = win::try_module_file_name(GetModuleHandleW(L"kernel32.dll"));
    ASSERT_TRUE(kernel);
    EXPECT_TRUE(kernel->ends_with(L"kernel32.dll")) << kernel->size();
}

} // namespace
