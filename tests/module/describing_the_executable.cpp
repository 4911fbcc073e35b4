// REL::Module on the test program itself: the sections it finds, its version,
// and the registry's keys.

#include "ImportPatch.h"
#include "REL/Module.h"
#include "win/ModulePath.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

using REL::Module;
using Kind = REL::Segment::Kind;

// The handle of a loaded module is the address its image is mapped at, which is also where its DOS
// header begins.
std::uint64_t own_base() {
    return reinterpret_cast<std::uint64_t>(GetModuleHandleW(nullptr));
}

// A variable that lands in .data and a function that lands in .text.
int writable_marker = 42;
[[gnu::noinline]] int code_marker() {
    return writable_marker;
}

// The range is half open: the address just past the last byte is outside, so an empty segment
// holds nothing.
bool holds(const REL::Segment& segment, const void* address) {
    const auto at = reinterpret_cast<std::uint64_t>(address);
    return segment.address <= at && at < segment.address + segment.size;
}

// The expected values come from walking the PE headers in memory, independently of REL::Module, so
// the two readings check each other.
TEST(DescribingTheExecutable, SegmentsAreTheSectionsItsOwnHeadersList) {
    const Module& module = Module::get();
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(own_base());
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const char*>(dos) +
                                                               dos->e_lfanew);
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);

    // Sections named exactly as a kind, among the first eight, are that kind.
    const struct {
        const char* name;
        Kind kind;
    } named[] = {{".text", Kind::text_exec}, {".rdata", Kind::rdata}, {".data", Kind::data},
                 {".pdata", Kind::pdata},    {".idata", Kind::idata}, {".tls", Kind::tls}};
    int compared = 0;
    for (int index = 0; index < std::min<int>(nt->FileHeader.NumberOfSections, 8); ++index) {
        const IMAGE_SECTION_HEADER& section = sections[index];
        // A section name of exactly eight characters has no NUL, so the length has to be bounded.
        const std::string name(reinterpret_cast<const char*>(section.Name),
                               strnlen(reinterpret_cast<const char*>(section.Name), 8));
        for (const auto& row : named) {
            if (name == row.name) {
                SCOPED_TRACE(name);
                // VirtualAddress is relative to the image base: a section at 0x1000 is expected at
                // base + 0x1000. The size is the one in memory, not the raw size in the file.
                const REL::Segment expected{own_base(), own_base() + section.VirtualAddress,
                                            section.Misc.VirtualSize};
                EXPECT_EQ(module.segment(row.kind), expected);
                ++compared;
            }
        }
    }
    // Without this the test would pass when the loop matched no section at all.
    EXPECT_GE(compared, 3);
    EXPECT_TRUE(
        holds(module.segment(Kind::text_exec), reinterpret_cast<const void*>(&code_marker)));
    EXPECT_TRUE(holds(module.segment(Kind::data), &writable_marker));
    // A kind for which no section was found stays an empty, default segment.
    EXPECT_EQ(module.segment(Kind::text_write), REL::Segment{});
    EXPECT_EQ(code_marker(), 42);
}

TEST(DescribingTheExecutable, VersionComesFromTheUsEnglishProductVersion) {
    EXPECT_EQ(Module::get().version, (REL::Version{1, 7, 23, 0}));
}

TEST(DescribingTheExecutable, FileNameAndBaseAreTheProcessExecutable) {
    const Module& module = Module::get();
    EXPECT_EQ(module.base, own_base());
    EXPECT_EQ(module.filename, win::try_module_file_name(nullptr).value());
    EXPECT_TRUE(module.filename.ends_with(L"\\module_tests.exe"));

    char narrow[MAX_PATH + 1]{};
    // process_path gives narrow text, so the ANSI call supplies the expected value. A return of
    // zero would mean that call failed.
    ASSERT_NE(GetModuleFileNameA(nullptr, narrow, MAX_PATH + 1), 0u);
    EXPECT_EQ(REL::process_path(), narrow);
}

TEST(DescribingTheExecutable, ImportedModulesAreTheDllsItsLoadedImageNames) {
    // As the linker spells them, in the image the loader mapped.
    const std::vector<std::string_view> imports = Module::get().imported_modules();
    // The spelling must match in case too. Further imports are allowed, as only these three are
    // looked for.
    for (const std::string_view dll : {"KERNEL32.dll", "msvcrt.dll", "VERSION.dll"}) {
        EXPECT_NE(std::find(imports.begin(), imports.end(), dll), imports.end()) << dll;
    }
}

TEST(DescribingTheExecutable, TheRegistryGivesOneObjectPerBaseWithFlagBitsCleared) {
    const Module& module = Module::get();
    // Addresses are compared, not contents: a second call must return the same object, not an
    // equal copy.
    EXPECT_EQ(&Module::get(), &module);
    // Images are mapped at 64 KiB boundaries, so the two lowest bits of a base are free to carry
    // flags. Base | 3 must find the same entry as the base itself.
    for (const std::uint64_t bits : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(bits);
        const Module& flagged = Module::get(own_base() | bits);
        EXPECT_EQ(&flagged, &module);
        EXPECT_EQ(flagged.base, own_base());
    }

    // Another module's description has its own base and sections, but names
    // the executable's file, whatever base it was asked for.
    const auto kernel = reinterpret_cast<std::uint64_t>(GetModuleHandleW(L"kernel32.dll"));
    const Module& other = Module::get(kernel);
    EXPECT_NE(&other, &module);
    EXPECT_EQ(other.base, kernel);
    EXPECT_EQ(other.segment(Kind::text_exec).module_base, kernel);
    EXPECT_EQ(other.filename, module.filename);
}

// The statement runs in a child process that must end with code 1. The message box is captured
// first, so that its text can be matched in the child's output. The pattern takes any line number,
// but the source path, the message and the caption have to agree.
TEST(DescribingTheExecutableDeathTest, NullBaseIsReportedFromTheModuleSource) {
    EXPECT_EXIT(
        {
            test_support::capture_message_boxes(GetModuleHandleW(nullptr));
            (void)Module::get(0);
        },
        testing::ExitedWithCode(1),
        R"(MessageBoxW body=<REL/Module\.cpp\(\d+\): failed to initializing module info with null module base> caption=<module_tests\.exe>)");
}

// 3 consists of the two flag bits alone, so clearing them leaves 0 and the call ends as it does
// for a null base.
TEST(DescribingTheExecutableDeathTest, FlagBitsAloneAreANullBase) {
    EXPECT_EXIT(
        {
            test_support::capture_message_boxes(GetModuleHandleW(nullptr));
            (void)Module::get(3);
        },
        testing::ExitedWithCode(1), "null module base");
}

} // namespace
