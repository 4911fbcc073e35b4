#pragma once

// The moments at which the edits run, each running the edits of the kinds of
// elements of that moment (Elements.h): the host's message, and the creation
// of the main menu's movie, whose callback this unit holds. Platform-free.

#include "Elements.h"
#include "GameTypes.h"

#include <span>

/// What the game hands the edits at their moment: the main menu, whose movie
/// it has just created (Moment::menu_created); nothing at the host's message.
struct Occasion {
    const GameMenu* menu = nullptr;
};

/// A kind of element and its edit, which edits the rows of that kind as
/// their keys read in the configuration, and writes the kind's lines when the
/// detailed log is on. The edit may throw (only allocation can fail).
struct KindEdit {
    const Kind* kind;
    void (*edit)(const Occasion& occasion);
};

/// Every kind with its edit, in the order the kinds of one moment run.
extern const std::span<const KindEdit> kKindEdits;

/// Runs the edit of each of `kinds` whose moment is `moment`, in their order,
/// with what the game handed over. A failing edit is left unmade and the next
/// kinds' edits still run.
void RunKinds(Moment moment, const Occasion& occasion,
              std::span<const KindEdit> kinds = kKindEdits) noexcept;

/// The menu callback. For the menu named "MainMenu" (any letter case) runs the
/// kinds of Moment::menu_created on it: the members of the main menu's UI
/// object ("BethesdaLogo_mc", "GameLogo_mc") move to x = -500 unless their
/// keys ("MainMenu.UI.BethLogo", "MainMenu.UI.GameLogo") read true. A null
/// menu and other menus are left alone. Lets no exception out.
void HandleMenuMovie(GameMenu* menu) noexcept;
