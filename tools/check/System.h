#pragma once

// What differs between the systems the check tool runs on, behind one seam:
// the command line, the console, and the player's own Starfield folder under
// Documents. The program's entry point is in the system's unit and hands over
// to check::Run; everything else is the same on every system.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// The program, given its arguments (after its name) in UTF-8; the exit status.
int Run(const std::vector<std::string>& arguments);

namespace sys {

/// Writes UTF-8 text to standard output or standard error: a Windows console
/// shows the characters themselves, whatever its code page; anything else
/// (a file, a pipe, a terminal elsewhere) gets the UTF-8 bytes.
void write_out(std::string_view utf8);
void write_err(std::string_view utf8);

/// The user's "Documents/My Games/Starfield" as the plugin finds it, or
/// nothing where there is no such folder to ask for (off Windows).
[[nodiscard]] std::optional<std::filesystem::path> user_starfield_documents();

} // namespace sys
} // namespace check
