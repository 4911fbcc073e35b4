// The words of the report that name this system's own programs (Windows):
// kept apart from the rest of the seam, since the platform-free findings use
// them and link no program's entry point.

#include "System.h"

namespace check::sys {

std::string_view how_to_save_as_utf8() {
    return "open it in Notepad, choose File > Save As, set Encoding to UTF-8 and save it";
}

} // namespace check::sys
