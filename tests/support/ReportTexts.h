#pragma once

// The fatal reports' texts as the player reads them, written out once for the
// tests that expect them (never taken from the code under test).

#include <string>

namespace test_support {

/// The report of an address library that is cut short or cannot be read.
inline std::string library_unusable(const std::string& path, const std::string& version,
                                    const std::string& platform) {
    return "Failed to locate an appropriate address library with the path: " + path +
           "\nThis means you are either missing the address library for this specific version of "
           "the game or running on unsupported platform.\nPlease continue to the mod page for "
           "address library to download an appropriate version or platform. \nIf one is not "
           "available, then it is likely that address library has not yet added support for this "
           "version of the game or this platform.\nCurrent version: " +
           version + "\nCurrent platform: " + platform;
}

} // namespace test_support
