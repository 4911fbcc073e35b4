#pragma once

// The DLL names that an image imports, read from its import descriptors.
// Platform-free: works on any bytes laid out as a loaded image.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace REL {

/// The DLL names of the import descriptors of the PE32+ image whose bytes, as
/// the loader maps them (an RVA is an offset), are `image`: in descriptor
/// order, as the image spells them. The walk ends at the first descriptor
/// without a name, and at a descriptor's name field or name that does not lie
/// wholly in `image`, keeping the names before it. An image that is no PE32+ image, or
/// has no import directory, gives none. The views point into `image`.
[[nodiscard]] std::vector<std::string_view> imported_modules(std::span<const std::byte> image);

} // namespace REL
