#include "GameAllocator.h"

#include "SFSE/AsciiCase.h"
#include "SFSE/AsciiDigits.h"

#include <algorithm>

namespace {

constexpr std::string_view kHeapApiSet = "api-ms-win-crt-heap-l1-";
constexpr std::string_view kDll = ".dll";

// "api-ms-win-crt-heap-l1-" MAJOR "-" MINOR ".dll": every version of level
// 1 of the contract holds the same functions (a later one adds some), all of
// them the universal C run time's.
bool IsHeapApiSet(std::string_view name) noexcept {
    if (name.size() < kHeapApiSet.size() + kDll.size() ||
        !SFSE::equal_ignoring_ascii_case(name.substr(0, kHeapApiSet.size()), kHeapApiSet) ||
        !SFSE::equal_ignoring_ascii_case(name.substr(name.size() - kDll.size()), kDll)) {
        return false;
    }
    const std::string_view version =
        name.substr(kHeapApiSet.size(), name.size() - kHeapApiSet.size() - kDll.size());
    const auto dash = version.find('-');
    return dash != std::string_view::npos && SFSE::all_ascii_digits(version.substr(0, dash)) &&
           SFSE::all_ascii_digits(version.substr(dash + 1));
}

} // namespace

GameAllocator GameAllocatorFor(std::span<const std::string_view> imports) noexcept {
    for (const std::string_view name : imports) {
        if (SFSE::equal_ignoring_ascii_case(name, kUniversalCrtModule) || IsHeapApiSet(name)) {
            return {.kind = GameAllocator::Kind::c_run_time, .module = name};
        }
    }
    return {};
}
