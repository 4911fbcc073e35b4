#include "IdsUsed.h"

#include "GameTypes.h"
#include "config/Keys.h"

std::vector<std::uint64_t> IdsUsed(const Config& config) {
    std::vector<std::uint64_t> used;
    if (!ReadFlag(config, Keys::Enable)) {
        return used;
    }
    used.push_back(GameId::SettingCollectionGlobal);
    if (!ReadFlag(config, Keys::BethLogo) || !ReadFlag(config, Keys::GameLogo)) {
        used.insert(used.end(), {GameId::UiGetMember, GameId::UiSetMember, GameId::UiReleaseValue});
    }
    return used;
}
