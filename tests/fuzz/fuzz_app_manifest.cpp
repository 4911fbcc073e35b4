// Steam's appmanifest_1716740.acf, any text at all: a text that is not
// Starfield's record says why and names no folder; a record names one folder
// below steamapps/common, never a way out of it, and its state reads the
// same both ways (fully installed exactly when there is nothing to say of it).

#include "AppManifest.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const check::AppManifest read = check::ParseAppManifest(text);
    if (!read) {
        FUZZ_CHECK(read.install_dir.empty());
        return 0;
    }
    FUZZ_CHECK(text.find("1716740") != std::string_view::npos);
    FUZZ_CHECK(!read.install_dir.empty());
    FUZZ_CHECK(read.install_dir.find_first_of("/\\") == std::string::npos);
    FUZZ_CHECK(read.install_dir != "." && read.install_dir != "..");
    FUZZ_CHECK(check::FullyInstalled(read.state_flags) ==
               check::StateMeaning(read.state_flags).empty());
    return 0;
}
