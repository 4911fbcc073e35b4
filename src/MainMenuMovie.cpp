/*
 * Recognizes the main menu by its name and pushes its logos out of view by writing their x through
 * the game's own UI functions. The configuration's keys become an array of keep flags, and the
 * edit loop turns those into outcomes in the same order. Lines are formatted from the outcomes
 * afterwards, and only with the detailed log on, so logging has no part in the edit itself.
 */
#include "MainMenuMovie.h"

#include "DetailedLog.h"
#include "GameAddress.h"
#include "SFSE/AsciiCase.h"
#include "UiValue.h"
#include "config/Config.h"

#include <bit>
#include <fmt/format.h>

namespace {

constexpr std::string_view kMainMenu = "MainMenu";
constexpr std::int32_t kOutOfView = -500;

} // namespace

std::string_view ReadMenuName(const GameMenu& menu) noexcept {
    const StringEntry* entry = menu.name;
    // The flag tells which union field is valid: while it is set the entry holds a pointer, so
    // `length` may be read only after this loop has ended on an entry without it.
    while (entry && (entry->flags & StringEntry::kIndirect)) {
        entry = entry->target;
    }
    if (!entry) {
        return {};
    }
    return {entry->text(), entry->length};
}

bool IsMainMenuName(std::string_view name) noexcept {
    return SFSE::equal_ignoring_ascii_case(name, kMainMenu);
}

bool MoveLogoOutOfView(const GameMenu& menu, const char* member) {
    ScopedUiValue logo;
    const UiValue& object = menu.ui_object;

    // Resolved only once a logo is to be moved; IdsUsed relies on this when it leaves out the IDs
    // of a kept member.
    static const auto get_member =
        reinterpret_cast<UiGetMemberFn>(ResolveGameAddress(GameId::UiGetMember));
    if (!get_member(object.object_interface, object.word, member, &logo.get(),
                    IsDisplayObject(object.type))) {
        return false;
    }

    UiValue integer{};
    integer.type = UiValue::kInt;
    // The cast to unsigned comes before the widening to 64 bits: -500 becomes 0xFFFFFE0C, whereas
    // widening the signed value would fill the high half with ones.
    integer.word = std::bit_cast<std::uint32_t>(kOutOfView); // low half; the high half stays zero
    ScopedUiValue position(integer);

    static const auto set_member =
        reinterpret_cast<UiSetMemberFn>(ResolveGameAddress(GameId::UiSetMember));
    (void)set_member(logo.get().object_interface, logo.get().word, "x", &position.get(),
                     IsDisplayObject(logo.get().type));
    return true;
}

namespace {

LogoEditResult EditLogo(const GameMenu& menu, std::string_view member, bool keep) {
    using enum LogoEditResult::Outcome;
    // NUL-terminated, as the table checks.
    return {member, keep ? kept : MoveLogoOutOfView(menu, member.data()) ? moved : absent};
}

} // namespace

LogoEditsResult EditMainMenuLogos(const GameMenu& menu, const LogoEdits& edits) {
    LogoEditsResult result;
    // One index serves the flags, the table and the result, since both array types take their size
    // from the table.
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = EditLogo(menu, Elements::MenuMembers[i].menu_member, edits[i]);
    }
    return result;
}

std::string LogoEditLine(const LogoEditResult& edit) {
    std::string_view what;
    switch (edit.outcome) {
    case LogoEditResult::Outcome::kept:
        what = "left alone";
        break;
    case LogoEditResult::Outcome::moved:
        what = "moved out of view";
        break;
    case LogoEditResult::Outcome::absent:
        what = "absent";
        break;
    }
    return fmt::format("main menu: {} {}", edit.member, what);
}

void EditMainMenuLogos(const GameMenu& menu) {
    const Config& config = Config::GetSingleton();
    const LogoEditsResult result =
        EditMainMenuLogos(menu, Elements::Kept(config, Elements::MenuMembers));
    if (DetailedLog::On()) {
        for (const LogoEditResult& edit : result) {
            DetailedLog::Write(LogoEditLine(edit));
        }
    }
}
