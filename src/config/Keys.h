#pragma once

// Every key the plugin reads, with the value it falls back to when the key is
// absent or holds anything but a boolean, and the words for what it governs.
// The plugin's edits, its detailed log and the check tool all read the keys
// from this one table. Platform-free.

#include <array>
#include <string_view>

struct FlagKey {
    std::string_view path; // dotted, as Config::Get takes it
    bool fallback;
    // For people: "skip delay", and what true and false make of it ("kept",
    // "removed").
    std::string_view subject;
    std::string_view if_true;
    std::string_view if_false;
};

namespace Keys {
inline constexpr FlagKey Enable{"MainMenu.Enable", true, "plugin", "on", "off"};
/// Whether the game stops at start-up when this game version's address
/// library cannot be used (missing, for another version, damaged, lacking an
/// ID the configuration uses): true stops it with a message box; false has the
/// plugin step aside, with the box's text as an error line of its log, and
/// the game start with nothing changed.
inline constexpr FlagKey StopGameIfUnsupported{"MainMenu.StopGameIfUnsupported", true,
                                               "stop for an unusable address library", "on", "off"};
inline constexpr FlagKey Delay{"MainMenu.UI.Delay", false, "skip delay", "kept", "removed"};
inline constexpr FlagKey Intro{"MainMenu.UI.Intro", false, "intro", "kept", "removed"};
inline constexpr FlagKey Motd{"MainMenu.UI.Motd", false, "message of the day", "kept", "removed"};
inline constexpr FlagKey BethLogo{"MainMenu.UI.BethLogo", false, "Bethesda logo", "kept",
                                  "removed"};
inline constexpr FlagKey GameLogo{"MainMenu.UI.GameLogo", false, "game logo", "kept", "removed"};
/// Opt-in: the log also says what the plugin found and did.
inline constexpr FlagKey LogDetailed{"Log.Detailed", false, "detailed log", "on", "off"};

/// In the order the plugin reads them.
inline constexpr std::array All{
    Enable, StopGameIfUnsupported, Delay, Intro, Motd, BethLogo, GameLogo, LogDetailed};
/// The keys of the elements the plugin can remove, in the order it edits
/// them; the table in Elements.h says what it edits for each.
inline constexpr std::array Elements{Delay, Intro, Motd, BethLogo, GameLogo};
} // namespace Keys
