#include "Moments.h"

#include "MainMenuMovie.h"
#include "StartupSettings.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array kEdits{
    KindEdit{&Kinds::Setting, [](const Occasion&) { ApplyStartupSettings(); }},
    KindEdit{&Kinds::MenuMember, [](const Occasion& at) { EditMainMenuLogos(*at.menu); }},
};

// Every row's kind has its edit here, once.
static_assert(std::ranges::all_of(Elements::All, [](const Element& element) {
    return std::ranges::count_if(kEdits, [&](const KindEdit& kind) {
               return kind.kind->name == element.kind->name;
           }) == 1;
}));

} // namespace

const std::span<const KindEdit> kKindEdits = kEdits;

void RunKinds(Moment moment, const Occasion& occasion, std::span<const KindEdit> kinds) noexcept {
    for (const KindEdit& kind : kinds) {
        if (kind.kind->moment != moment) {
            continue;
        }
        try {
            kind.edit(occasion);
        } catch (...) {
            // The host cannot take an exception; this kind's edits are simply not made.
        }
    }
}

void HandleMenuMovie(GameMenu* menu) noexcept {
    if (menu && IsMainMenuName(ReadMenuName(*menu))) {
        RunKinds(Moment::menu_created, {.menu = menu});
    }
}
