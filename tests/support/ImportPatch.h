#pragma once

// Import-table patching for Windows tests: lets a test see (or make fail) the
// Win32 calls of a module without the module knowing.

#include <windows.h>

namespace test_support {

/// Replaces `module`'s import of `function` from the DLL `dll` (compared
/// case-insensitively) with `replacement`, under VirtualProtect. Gives the
/// previous pointer, or nullptr when the module does not import it by name.
void* patch_import(HMODULE module, const char* dll, const char* function, void* replacement);

/// Makes `module`'s MessageBoxW print "MessageBoxW body=<...> caption=<...>\n"
/// to stderr as UTF-8 (caption=(null) for no title) and return IDOK at once, so
/// that a death test can match the box in the child's output. False when the
/// module does not import MessageBoxW.
bool capture_message_boxes(HMODULE module);

/// Makes `module`'s MultiByteToWideChar fail (0, ERROR_NO_UNICODE_TRANSLATION),
/// for the paths that handle a failed conversion. False when not imported.
bool fail_multi_byte_to_wide_char(HMODULE module);

/// Makes `module`'s GetModuleHandleA answer nothing for the name of an API
/// set ("api-ms-win-..."), as Windows may where its loader resolved the set
/// to its host DLL; other names are answered as before. False when not
/// imported.
bool hide_api_set_names(HMODULE module);

} // namespace test_support
