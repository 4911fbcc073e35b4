// The DLL names of an image's import descriptors, over synthetic loaded
// images: the order and spelling kept, and where a damaged table stops.

#include "REL/ImportTable.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Names = std::vector<std::string_view>;

constexpr std::size_t kNt = 0x80;
constexpr std::size_t kOptional = kNt + 24;
constexpr std::uint32_t kNames = 0x200; // where the names are put
constexpr std::uint32_t kTable = 0x400; // the descriptors' RVA

// A loaded PE32+ image of 4 KiB whose import directory lists the DLLs given.
class Image {
public:
    Image() : bytes_(4096) {
        put<std::int32_t>(0x3C, kNt);
        std::memcpy(bytes_.data() + kNt, "PE\0\0", 4);
        put<std::uint16_t>(kOptional, 0x20B);
        put<std::uint32_t>(kOptional + 108, 16); // data directories
        put<std::uint32_t>(kOptional + 120, kTable);
    }

    Image& import(std::string_view name) {
        put<std::uint32_t>(kTable + count_ * 20 + 12, next_name_);
        std::memcpy(bytes_.data() + next_name_, name.data(), name.size());
        next_name_ += static_cast<std::uint32_t>(name.size()) + 1;
        ++count_;
        return *this;
    }

    /// The last descriptor's name at `rva` instead.
    Image& last_name_at(std::uint32_t rva) {
        put<std::uint32_t>(kTable + (count_ - 1) * 20 + 12, rva);
        return *this;
    }

    Image& magic(std::uint16_t value) { return put<std::uint16_t>(kOptional, value); }
    Image& directories(std::uint32_t count) { return put<std::uint32_t>(kOptional + 108, count); }
    Image& table_at(std::uint32_t rva) { return put<std::uint32_t>(kOptional + 120, rva); }

    /// No zero byte from `offset` to the end.
    Image& fill_from(std::size_t offset) {
        std::memset(bytes_.data() + offset, 'x', bytes_.size() - offset);
        return *this;
    }

    [[nodiscard]] Names read(std::size_t size = 4096) const {
        return REL::imported_modules(std::span(bytes_).first(size));
    }

private:
    template <class T> Image& put(std::size_t offset, T value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof(T));
        return *this;
    }

    std::vector<std::byte> bytes_;
    std::size_t count_{0};
    std::uint32_t next_name_{kNames};
};

TEST(ReadingImportTables, NamesInDescriptorOrderAsSpelled) {
    EXPECT_EQ(Image()
                  .import("KERNEL32.dll")
                  .import("ucrtbase.DLL")
                  .import("api-ms-win-crt-heap-l1-1-0.dll")
                  .read(),
              (Names{"KERNEL32.dll", "ucrtbase.DLL", "api-ms-win-crt-heap-l1-1-0.dll"}));
    EXPECT_EQ(Image().read(), Names{});
}

TEST(ReadingImportTables, ImagesWithoutAReadableDirectoryImportNothing) {
    EXPECT_EQ(Image().import("KERNEL32.dll").table_at(0).read(), Names{});
    EXPECT_EQ(Image().import("KERNEL32.dll").magic(0x10B).read(), Names{});
    EXPECT_EQ(Image().import("KERNEL32.dll").directories(1).read(), Names{});
    EXPECT_EQ(Image().import("KERNEL32.dll").table_at(0x10000).read(), Names{});
    // The directory lies past the image's end.
    EXPECT_EQ(Image().import("KERNEL32.dll").read(0x100), Names{});
}

TEST(ReadingImportTables, DamagedTableKeepsTheNamesBeforeIt) {
    // A name outside the image, or one that runs to its end without a zero.
    EXPECT_EQ(Image().import("KERNEL32.dll").import("USER32.dll").last_name_at(0x1000).read(),
              Names{"KERNEL32.dll"});
    EXPECT_EQ(Image()
                  .import("KERNEL32.dll")
                  .import("USER32.dll")
                  .last_name_at(0xFFC)
                  .fill_from(0xFFC)
                  .read(),
              Names{"KERNEL32.dll"});
    // The image ends inside the second descriptor's name field.
    EXPECT_EQ(Image().import("KERNEL32.dll").import("USER32.dll").read(kTable + 20 + 14),
              Names{"KERNEL32.dll"});
}

} // namespace
