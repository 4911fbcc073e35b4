#pragma once

// Whether two paths name one folder, as the system sees them: the one
// comparison of paths that the check tool makes. On Windows two spellings of
// a path are one folder whatever their letter case, kind of slash, verbatim
// prefix (\\?\C:), trailing separator, "." and ".." segments or 8.3 short names; on
// Linux, one folder is the one the system resolves both to. The rules of a
// Windows path's text are platform-free (and tested on every system, for the
// paths Steam's and Mod Organizer 2's files hold); SameFolder asks the system
// (PathIdentityWindows.cpp, PathIdentityPosix.cpp).

#include <filesystem>
#include <string>
#include <string_view>

namespace check {

/// `path` (UTF-8) without the \\?\ that lifts Windows' length limit:
/// "\\?\C:\x" is "C:\x", "\\?\UNC\server\share\x" is "\\server\share\x".
/// Any other text is returned as it is.
[[nodiscard]] std::string WithoutVerbatimPrefix(std::string_view path);

/// A Windows path (UTF-8) in one spelling, its letter case kept: without
/// \\?\ (WithoutVerbatimPrefix), '\' for '/', one separator for several,
/// "." segments dropped and ".." taking the one before it (never the root),
/// the drive letter upper-case, and no trailing separator but the root's
/// ("C:\"). "\\server\share" is a UNC root.
[[nodiscard]] std::string WindowsSpelling(std::string_view path);

/// UTF-8 text with its letters upper-cased one to one, as Windows' ordinal
/// comparison that ignores case does: ASCII, Latin-1, Latin Extended-A,
/// Greek, Cyrillic and the full-width Latin letters. Other characters, and
/// bytes that are not UTF-8, stay as they are.
[[nodiscard]] std::string UpperCaseOrdinal(std::string_view text);

/// Whether two Windows paths' texts name one path: their WindowsSpelling
/// equal but for letter case (UpperCaseOrdinal). Does not ask the system:
/// an 8.3 short name and its long name differ here.
[[nodiscard]] bool SameWindowsPath(std::string_view a, std::string_view b);

/// Whether `a` and `b` name one folder (or file) as this system sees them.
/// Windows: SameWindowsPath of their absolute paths, each first in its long
/// form (GetLongPathNameW) where it exists. Elsewhere: the same file where
/// both exist, else the same path once links and "." and ".." are resolved
/// as far as it exists (weakly_canonical). Never fails: a path that cannot
/// be examined is compared as written.
[[nodiscard]] bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace check
