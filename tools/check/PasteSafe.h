#pragma once

// What every line obeys where it leaves the tool (standard output, standard
// error, the bad-argument line, the tool's own fault): players paste the
// report in public forums, so the account's name never shows, and text
// quoted from files never garbles a console. Platform-free: the system's
// seam says how the account is spelt.

#include "GameLocation.h"

#include <string>
#include <string_view>
#include <vector>

namespace check {

/// Every spelling of the account that a path may carry.
struct Account {
    /// A home folder's spelling (as given, through links, `\\?\`, 8.3, Wine's
    /// Z:\home\<name>) and how it is written instead.
    struct Home {
        std::string path;
        PathStyle style{PathStyle::windows};
        std::string shown; // "%USERPROFILE%" or "~"
    };
    std::vector<Home> homes;
    /// The account's names (the login, the profile folder's own name).
    std::vector<std::string> names;
};

/// `text` as it leaves the tool. Each line's control characters and bytes
/// that are not UTF-8 are escaped as the plugin's log escapes them
/// (SFSE::escape_control; the line breaks between lines stay). Unless
/// `full_paths`: every home spelling, the longest first, is written as its
/// `shown` (HideHome's rules), then every whole path segment that is one of
/// the `names` (ASCII letter case ignored), wherever it is in the path
/// (D:\Users\<name>, D:\<name>\Games, /run/media/<name>, a Wine prefix's
/// users\<name>), is written as the shell reads the login back,
/// "%USERNAME%" after a backslash and "$USER" after a slash, so that a fix
/// typed as shown works. A whole segment follows a separator and is followed
/// by a separator, the end of the text or of a line, a blank, a quote, `)`,
/// `]`, `,`, `;`, `:` or a sentence's full stop. A name that is one of the
/// folder names the systems, Steam, Proton, Wine or the game give themselves
/// (root, home, games, Steam, steamuser, Users, Documents, ...) is never
/// hidden: a login "root" leaves /root and ~/.steam/root as they are.
[[nodiscard]] std::string PasteSafe(std::string_view text, const Account& account, bool full_paths);

} // namespace check
