// The Xbox app's .GamingRoot marker: whatever the bytes, every folder it
// names is on the drive asked about, below its root, in UTF-8 a Windows
// name can hold, and no more than the most a real file has.

#include "FuzzCheck.h"
#include "GamingRoot.h"
#include "TextEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const std::vector<std::string> folders = check::GamingRootFolders('E', bytes);
    FUZZ_CHECK(folders.size() <= check::kGamingRootMaxFolders);
    for (const std::string& folder : folders) {
        FUZZ_CHECK(folder.size() > 3 && std::string_view(folder).substr(0, 3) == "E:\\");
        const std::string_view below = std::string_view(folder).substr(3);
        FUZZ_CHECK(below.front() != '\\' && below.back() != '\\');
        FUZZ_CHECK(below.find(':') == std::string_view::npos &&
                   below.find('/') == std::string_view::npos);
        for (std::size_t start = 0; start <= below.size();) {
            const std::size_t end = std::min(below.find('\\', start), below.size());
            const std::string_view segment = below.substr(start, end - start);
            FUZZ_CHECK(!segment.empty() && segment != "." && segment != "..");
            start = end + 1;
        }
        FUZZ_CHECK(check::CheckTextEncoding(below).encoding == check::TextEncoding::utf8);
    }
    return 0;
}
