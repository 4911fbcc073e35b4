#include "MainMenuMovie.h"

#include "GameAddress.h"
#include "UiValue.h"
#include "config/Config.h"

#include <bit>

namespace {

constexpr std::string_view kMainMenu = "MainMenu";
constexpr std::int32_t kOutOfView = -500;

[[nodiscard]] char ToLowerAscii(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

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
    if (name.size() != kMainMenu.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (ToLowerAscii(name[i]) != ToLowerAscii(kMainMenu[i])) {
            return false;
        }
    }
    return true;
}

void MoveLogoOutOfView(const GameMenu& menu, const char* member) {
    ScopedUiValue logo;
    const UiValue& object = menu.ui_object;

    static const auto get_member =
        reinterpret_cast<UiGetMemberFn>(ResolveGameAddress(GameId::UiGetMember));
    if (!get_member(object.object_interface, object.word, member, &logo.get(),
                    IsDisplayObject(object.type))) {
        return;
    }

    UiValue integer{};
    integer.type = UiValue::kInt;
    integer.word = std::bit_cast<std::uint32_t>(kOutOfView); // low half; the high half stays zero
    ScopedUiValue position(integer);

    static const auto set_member =
        reinterpret_cast<UiSetMemberFn>(ResolveGameAddress(GameId::UiSetMember));
    (void)set_member(logo.get().object_interface, logo.get().word, "x", &position.get(),
                     IsDisplayObject(logo.get().type));
}

void HandleMenuMovie(GameMenu* menu) noexcept {
    try {
        if (!menu || !IsMainMenuName(ReadMenuName(*menu))) {
            return;
        }
        const Config& config = Config::GetSingleton();
        if (!ReadFlag(config, Keys::BethLogo)) {
            MoveLogoOutOfView(*menu, "BethesdaLogo_mc");
        }
        if (!ReadFlag(config, Keys::GameLogo)) {
            MoveLogoOutOfView(*menu, "GameLogo_mc");
        }
    } catch (...) {
        // The host cannot take an exception; the edit is simply not made.
    }
}
