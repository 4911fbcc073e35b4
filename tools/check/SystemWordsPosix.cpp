// The words of the report that name this system's own programs (Linux, a
// Steam Deck): kept apart from the rest of the seam, since the platform-free
// findings use them and link no program's entry point.

#include "System.h"

namespace check::sys {

std::string_view how_to_save_as_utf8() {
    return "open it in a text editor and save it as UTF-8: in Kate, the Steam Deck's (Desktop "
           "Mode), "
           "choose File > Save As with Encoding, then Unicode > UTF-8, and save it under the same "
           "name";
}

} // namespace check::sys
