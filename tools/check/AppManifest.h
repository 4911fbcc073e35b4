#pragma once

// Steam's own record of an installed game, <library>/steamapps/
// appmanifest_<appid>.acf: KeyValues text ("AppState" { "appid" "1716740"
// "installdir" "Starfield" "StateFlags" "4" ... }) that names the game's
// folder below steamapps/common and whether it is fully installed. Steam
// and other tools write it, so any text at all is read: one that is not
// Starfield's record says why. A pure function of its text; platform-free.

#include <cstdint>
#include <string>
#include <string_view>

namespace check {

/// The name of Starfield's record in a library's steamapps folder.
inline constexpr std::string_view starfield_manifest = "appmanifest_1716740.acf";

struct AppManifest {
    /// The game's folder below steamapps/common, a single folder name.
    std::string install_dir;
    /// Steam's state bits for the game (4: fully installed).
    std::uint64_t state_flags{0};
    /// Why the text is not Starfield's record, in words; empty for one.
    std::string error;

    explicit operator bool() const noexcept { return error.empty(); }
};

/// The record in the text of an appmanifest_1716740.acf, read by the
/// KeyValues reader of Steam's list of libraries: an "AppState" block (in
/// any letter case) whose "appid" is Starfield's, with a non-empty
/// "installdir" that is one folder's name (no slash, backslash, "." or
/// "..") and a "StateFlags" of decimal digits. Any other text gives an
/// error and no record.
[[nodiscard]] AppManifest ParseAppManifest(std::string_view text);

/// Whether the flags say fully installed: the bit for it set, and none that
/// says work Steam has still to do on the game's files (an update required,
/// running or paused, files missing or damaged, an uninstall...) or a bit
/// this does not know.
[[nodiscard]] bool FullyInstalled(std::uint64_t state_flags);

/// For flags that do not say fully installed, what they say instead, each
/// bit's meaning joined by ", " ("an update is required, an update has
/// started"; "not fully installed" when nothing else is set; a bit not
/// known as "flag 0xN"); empty for fully installed.
[[nodiscard]] std::string StateMeaning(std::uint64_t state_flags);

} // namespace check
