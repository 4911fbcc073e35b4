// The owning handle types release exactly once, and moves hand ownership on.

#include "win/Handle.h"

#include <gtest/gtest.h>

namespace {

// GetHandleInformation fails on a closed handle. The answer holds only while no new handle has
// been given the same value.
bool is_open(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != 0;
}

TEST(OwningHandles, CloseOnceAndMoveOwnership) {
    HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(raw, nullptr);
    {
        win::unique_handle first(raw);
        win::unique_handle second(std::move(first));
        // A moved-from owner is empty, so its destructor has nothing to close.
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), raw);

        win::unique_handle third;
        third = std::move(second);
        EXPECT_EQ(third.get(), raw);
        EXPECT_TRUE(is_open(raw));
    }
    // All three owners are gone here, and only the last still held the handle.
    EXPECT_FALSE(is_open(raw));
}

TEST(OwningHandles, EachTypeKnowsItsInvalidValue) {
    EXPECT_FALSE(win::unique_handle{});
    EXPECT_FALSE(win::unique_file{});
    EXPECT_EQ(win::unique_file{}.get(), INVALID_HANDLE_VALUE);
    // A failed CreateFileW is INVALID_HANDLE_VALUE: owning it closes nothing.
    win::unique_file missing(
        CreateFileW(L"Z:\\no\\such\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(missing);

    HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    win::unique_handle owner(raw);
    // Releasing gives up ownership without closing, so the test must close the handle itself.
    HANDLE released = owner.release();
    EXPECT_FALSE(owner);
    EXPECT_TRUE(is_open(released));
    CloseHandle(released);
}

TEST(OwningHandles, ViewsAreUnmappedOnReset) {
    // INVALID_HANDLE_VALUE asks for memory backed by the paging file, so no file on disk is
    // needed.
    win::unique_handle mapping(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr));
    ASSERT_TRUE(mapping);
    win::unique_view view(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_TRUE(view);
    // Kept because the view no longer has the address after the reset. It is then only queried,
    // not read through.
    void* address = view.get();
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_NE(VirtualQuery(address, &info, sizeof(info)), 0u);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));

    view.reset();
    ASSERT_NE(VirtualQuery(address, &info, sizeof(info)), 0u);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));
}

} // namespace
