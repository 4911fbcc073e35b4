// The main of every test program. On Windows it turns off the crash and
// assertion dialogs first, so a failing test never waits on a window.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <cstdlib>
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // msvcrt.dll, which mingw links, has no _set_abort_behavior; sending its
    // assertion and abort messages to stderr keeps them off the screen.
    _set_error_mode(_OUT_TO_STDERR);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
