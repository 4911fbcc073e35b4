// The plugin DLL's examination over any bytes: it never reads outside them,
// every export it gives lies in them, each name whole and within the limit, and a file is either
// the plugin (with a version) or has one fault in words.

#include "FuzzCheck.h"
#include "PluginDll.h"
#include "REL/DllFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Inputs as large as the largest seed (a few MB): a reader slower than linear
// in the file shows only on such, and libFuzzer's default stops at 1 MB and
// cuts longer seeds there. A -max_len on the command line wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> arguments(*argv, *argv + *argc);
    static char max_len[] = "-max_len=4194304";
    if (std::none_of(arguments.begin(), arguments.end(), [](const char* argument) {
            return std::string_view(argument).starts_with("-max_len=");
        })) {
        arguments.push_back(max_len);
    }
    *argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = std::as_bytes(std::span(data, size));
    const REL::dll_file dll = REL::read_dll_file(file);
    const auto inside = [&](const void* start, std::size_t length) {
        const auto* at = static_cast<const std::byte*>(start);
        return at >= file.data() && length <= size &&
               at - file.data() <= static_cast<std::ptrdiff_t>(size - length);
    };
    for (const REL::dll_export& e : dll.exports) {
        FUZZ_CHECK(e.bytes.empty() || inside(e.bytes.data(), e.bytes.size()));
        // The name and its terminating zero, and no zero before it, however
        // it was found (searched, or inside a longer name read before).
        FUZZ_CHECK(inside(e.name.data(), e.name.size() + 1));
        FUZZ_CHECK(e.name.data()[e.name.size()] == '\0');
        FUZZ_CHECK(e.name.find('\0') == std::string_view::npos);
        FUZZ_CHECK(e.name.size() <= REL::max_export_name);
    }
    const check::PluginDll examined = check::ExaminePluginDll(file, "stillfront");
    FUZZ_CHECK(examined.fault.has_value() != examined.version.has_value());
    FUZZ_CHECK(!examined.fault || !examined.fault->empty());
    FUZZ_CHECK(!dll.fault || examined.fault);
    // As the extender's runtime (a DLL) or loader (a program): the DLL's
    // checks up to its sections, so a DLL that passes them passes these.
    for (const REL::image_kind kind : {REL::image_kind::dll, REL::image_kind::program}) {
        const std::optional<std::string> fault = check::ExamineExtenderFile(file, kind);
        FUZZ_CHECK(!fault || !fault->empty());
    }
    FUZZ_CHECK(dll.exports.empty() || !check::ExamineExtenderFile(file, REL::image_kind::dll));
    return 0;
}
