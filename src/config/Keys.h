#pragma once

// Every key the plugin reads, with the value it falls back to when the key is
// absent or holds anything but a boolean. The plugin's edits, its detailed log
// and the check tool all read the keys from this one table. Platform-free.

#include <array>
#include <string_view>

struct FlagKey {
    std::string_view path; // dotted, as Config::Get takes it
    bool fallback;
};

namespace Keys {
inline constexpr FlagKey Enable{"MainMenu.Enable", true};
inline constexpr FlagKey Delay{"MainMenu.UI.Delay", false};
inline constexpr FlagKey Intro{"MainMenu.UI.Intro", false};
inline constexpr FlagKey Motd{"MainMenu.UI.Motd", false};
inline constexpr FlagKey BethLogo{"MainMenu.UI.BethLogo", false};
inline constexpr FlagKey GameLogo{"MainMenu.UI.GameLogo", false};
/// Opt-in: the log also says what the plugin found and did.
inline constexpr FlagKey LogDetailed{"Log.Detailed", false};

/// In the order the plugin reads them.
inline constexpr std::array All{Enable, Delay, Intro, Motd, BethLogo, GameLogo, LogDetailed};
} // namespace Keys
