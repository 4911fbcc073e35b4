#include "MainMenuMovie.h"

#include "DetailedLog.h"
#include "GameAddress.h"
#include "SFSE/AsciiCase.h"
#include "UiValue.h"
#include "config/Config.h"

#include <bit>

namespace {

constexpr std::string_view kMainMenu = "MainMenu";
constexpr std::int32_t kOutOfView = -500;

} // namespace

std::string_view ReadMenuName(const GameMenu& menu) noexcept {
    const StringEntry* entry = menu.name;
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

    static const auto get_member =
        reinterpret_cast<UiGetMemberFn>(ResolveGameAddress(GameId::UiGetMember));
    if (!get_member(object.object_interface, object.word, member, &logo.get(),
                    IsDisplayObject(object.type))) {
        return false;
    }

    UiValue integer{};
    integer.type = UiValue::kInt;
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
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = EditLogo(menu, Elements::MenuMembers[i].menu_member, edits[i]);
    }
    return result;
}

void HandleMenuMovie(GameMenu* menu) noexcept {
    try {
        if (!menu || !IsMainMenuName(ReadMenuName(*menu))) {
            return;
        }
        const Config& config = Config::GetSingleton();
        const LogoEditsResult result =
            EditMainMenuLogos(*menu, Elements::Kept(config, Elements::MenuMembers));
        if (DetailedLog::On()) {
            DetailedLog::LogoEdits(result);
        }
    } catch (...) {
        // The host cannot take an exception; the edit is simply not made.
    }
}
