// The text of a resolution that gives up, declared with the loading's other
// report texts.

#include "REL/LibraryFormat.h"

#include <fmt/format.h>

namespace REL::database::messages {

std::string offset_outside_image(std::uint64_t id, std::uint64_t offset, std::uint64_t image_size) {
    return fmt::format("address library ID {} has offset {:#x} outside the game's image of {:#x} bytes",
                       id, offset, image_size);
}

} // namespace REL::database::messages
