#pragma once

// A Windows path that a program run under Wine or Proton wrote into a file
// (Mod Organizer 2's gamePath, `Z:\run\media\deck\...`, `C:\Modding\MO2`), as
// the Linux path it names: through the drive links of the prefix it ran in
// (`pfx/dosdevices`: `c:` -> `../drive_c`, `z:` -> `/`, others as the player
// added them; `unc/<server>/<share>` for a UNC path), each segment after the
// drive found in any letter case as Wine finds it (GameFiles.h). The prefix
// is the one that holds the file, found by walking up from it, or for a file
// outside every prefix one of the usual ones. Reads the links; platform-free.

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace check {

/// Whether `text` is an absolute Windows path: a drive ("C:\", "c:/") or a
/// UNC root ("\\server\share"), with or without \\?\ in front.
[[nodiscard]] bool IsWindowsAbsolute(std::string_view text);

/// The Wine prefix that holds `folder`: it, or the nearest folder above it,
/// that has a `dosdevices` folder; nothing outside every prefix.
[[nodiscard]] std::optional<std::filesystem::path>
PrefixHolding(const std::filesystem::path& folder);

/// The Linux path that the absolute Windows path `windows_path` (UTF-8)
/// names in the prefix `prefix`, through its drive links: a relative link
/// from the dosdevices folder, an absolute one as it is. Nothing when
/// `windows_path` is not absolute or the prefix has no link for its drive
/// (or UNC share). The path need not exist.
[[nodiscard]] std::optional<std::filesystem::path>
MapThroughDrives(std::string_view windows_path, const std::filesystem::path& prefix);

/// Of the prefixes, in their order, the first one's mapping of
/// `windows_path` that is there, else the first mapping at all; nothing
/// when none maps it.
[[nodiscard]] std::optional<std::filesystem::path>
MapThroughPrefixes(std::string_view windows_path, std::span<const std::filesystem::path> prefixes);

/// The prefixes a Windows program run outside Steam's games most often
/// uses below `home`: Wine's own ~/.wine, then every Proton prefix
/// (steamapps/compatdata/<app>/pfx) in the Steam libraries found below it,
/// Starfield's first (a program added to Steam as a game of its own gets a
/// prefix of its own there).
[[nodiscard]] std::vector<std::filesystem::path> UsualPrefixes(const std::filesystem::path& home);

} // namespace check
