// Which allocator the intro's empty text comes from, by the DLLs that the
// game's executable imports.

#include "GameAllocator.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <source_location>
#include <string_view>
#include <vector>

namespace {

constexpr GameAllocator kProcessHeap{};

GameAllocator CrtOf(std::string_view module) {
    return {.kind = GameAllocator::Kind::c_run_time, .module = module};
}

void ExpectAllocator(std::initializer_list<std::string_view> imports, GameAllocator expected,
                     std::source_location where = std::source_location::current()) {
    const std::vector<std::string_view> names(imports);
    const Row row(where, "imports ", names.size());
    const GameAllocator found = GameAllocatorFor(names);
    EXPECT_EQ(found.kind, expected.kind);
    EXPECT_EQ(found.module, expected.module);
}

TEST(ChoosingTheGameAllocator, UniversalCrtAsImportedInAnyCase) {
    ExpectAllocator({"KERNEL32.dll", "ucrtbase.dll"}, CrtOf("ucrtbase.dll"));
    ExpectAllocator({"UCRTBASE.DLL"}, CrtOf("UCRTBASE.DLL"));
    ExpectAllocator({"VCRUNTIME140.dll", "api-ms-win-crt-heap-l1-1-0.dll"},
                    CrtOf("api-ms-win-crt-heap-l1-1-0.dll"));
    ExpectAllocator({"API-MS-WIN-CRT-HEAP-L1-1-0.DLL"}, CrtOf("API-MS-WIN-CRT-HEAP-L1-1-0.DLL"));
    ExpectAllocator({"api-ms-win-crt-heap-l1-2-10.dll"}, CrtOf("api-ms-win-crt-heap-l1-2-10.dll"));
    // The first of them names the module.
    ExpectAllocator({"msvcrt.dll", "api-ms-win-crt-heap-l1-1-0.dll", "ucrtbase.dll"},
                    CrtOf("api-ms-win-crt-heap-l1-1-0.dll"));
}

TEST(ChoosingTheGameAllocator, AnythingElseIsTheProcessHeap) {
    ExpectAllocator({}, kProcessHeap);
    ExpectAllocator({"KERNEL32.dll", "USER32.dll"}, kProcessHeap);
    // Not a run time the game is built with; a program of another compiler's.
    ExpectAllocator({"KERNEL32.dll", "msvcrt.dll"}, kProcessHeap);
    ExpectAllocator({"VCRUNTIME140.dll", "MSVCP140.dll", "msvcr120.dll"}, kProcessHeap);
    // Other API sets of the run time hold no free; other levels or shapes are
    // no version of the heap's.
    ExpectAllocator({"api-ms-win-crt-runtime-l1-1-0.dll", "api-ms-win-crt-stdio-l1-1-0.dll"},
                    kProcessHeap);
    ExpectAllocator({"api-ms-win-crt-heap-l2-1-0.dll"}, kProcessHeap);
    ExpectAllocator({"api-ms-win-crt-heap-l1-1.dll"}, kProcessHeap);
    ExpectAllocator({"api-ms-win-crt-heap-l1-1-0"}, kProcessHeap);
    ExpectAllocator({"api-ms-win-crt-heap-l1--0.dll"}, kProcessHeap);
    ExpectAllocator({"api-ms-win-crt-heap-l1-1-0-0.dll"}, kProcessHeap);
    ExpectAllocator({"api-ms-win-crt-heap-l1-1-x.dll"}, kProcessHeap);
    ExpectAllocator({"ucrtbase.dll.bak", "xucrtbase.dll"}, kProcessHeap);
}

} // namespace
