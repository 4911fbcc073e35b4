#pragma once

// Which home folder is the player's, on Linux: the one Steam, the game's
// Proton prefix and the report's `~` are in. HOME names it, but not always
// the player's: under sudo HOME is root's (/root) while the game is the
// invoking account's, and a desktop's launcher may start a program with no
// HOME at all. The password file then names the home. Platform-free: the
// system's seam reads the environment and the file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace check {

/// The home folder (the sixth field) of the first line of the password
/// file's `text` whose login (the first field) is `login`, or whose user id
/// (the third field) is `uid`. Nothing when no line has it, or its line has
/// fewer than seven fields or a home that is not an absolute path.
[[nodiscard]] std::optional<std::string> HomeInPasswd(std::string_view text,
                                                      std::string_view login);
[[nodiscard]] std::optional<std::string> HomeInPasswd(std::string_view text, std::uint32_t uid);

/// What the process was started with, as the system tells it.
struct HomeSources {
    std::optional<std::string> home;      // HOME, when set and not empty
    std::optional<std::string> sudo_user; // SUDO_USER, when set and not empty
    std::uint32_t uid{0};                 // the real user id
    std::optional<std::string> passwd;    // the password file's text, when read
};

/// The player's home and where it came from.
struct PlayerHome {
    enum class From : std::uint8_t {
        home,    // HOME
        sudo,    // started through sudo by another account: that account's home
        passwd,  // HOME unset: this account's home in the password file
        unknown, // HOME unset, and no home in the password file
    } from{From::unknown};
    std::string folder; // empty for unknown
    /// For `sudo`: the invoking account's login, a name the report hides.
    std::string login;
};

/// Run as root through sudo by another account (SUDO_USER names one that is
/// not root), that account's home from the password file; else HOME; with
/// HOME unset, this account's home (by its user id) from the password file.
/// Under sudo with no password-file home for SUDO_USER, HOME as without sudo.
[[nodiscard]] PlayerHome ChoosePlayerHome(const HomeSources& sources);

/// The report's line about a home that HOME did not name ("home: ...",
/// written with `shown` for the folder, `~` once hidden), and nothing for
/// `home`. For `sudo`: that sudo is not needed.
[[nodiscard]] std::optional<std::string> PlayerHomeLine(const PlayerHome& home);

} // namespace check
