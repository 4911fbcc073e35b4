#pragma once

// The Xbox app's marker at a drive's root, `.GamingRoot`: the folders on that
// drive it installs games into. Its maker does not document it; the layout
// read here is what players' files hold: "RGBX", a 32-bit little-endian count,
// then that many folder names in UTF-16 LE, each ending in a zero. Read
// defensively: a file that does not keep to that, or names a folder that
// could leave the drive's root, names nothing, and the caller keeps the
// app's default folder. Platform-free.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace check {

/// More folders than the app offers to install into on one drive: a count
/// above it is not a real file's.
inline constexpr std::size_t kGamingRootMaxFolders = 16;

/// The folders that a `.GamingRoot` file's `bytes` name on drive `letter`,
/// as "<letter>:\<folder>" (UTF-8, backslashes), in the file's order. Empty
/// when the file is not one the app writes: no "RGBX", a count of 0 or over
/// kGamingRootMaxFolders, a name cut off by the file's end, a name that is
/// not valid UTF-16, or one that is empty, a drive or absolute path, holds
/// a `..` or `.` segment or a character Windows forbids in a name. One
/// separator at the name's start or end is taken off.
[[nodiscard]] std::vector<std::string> GamingRootFolders(char letter,
                                                         std::span<const std::byte> bytes);

} // namespace check
