#include "GameIni.h"

namespace check {

std::vector<IniEntry> ParseIni(std::string_view) {
    return {};
}

const IniEntry* FindIniEntry(std::span<const IniEntry>, std::string_view, std::string_view) noexcept {
    return nullptr;
}

std::string_view IniSettingName(IniSetting) noexcept {
    return {};
}

GameIniSettings ReadGameIni(std::span<const IniFile>) {
    return {};
}

std::optional<IniLine> IniRemoval(const GameIniSettings&, const FlagKey&) {
    return std::nullopt;
}

} // namespace check
