#include "VortexStaging.h"

#include "ModManagers.h"
#include "WineDrives.h"

namespace fs = std::filesystem;

namespace check {

std::vector<fs::path> VortexStagingOf(const GameView& view, const std::optional<fs::path>& app_data,
                                      const std::optional<fs::path>& home) {
    if (view.has_mods()) {
        return {};
    }
    // Vortex keeps its mods in %APPDATA%, off Windows in a prefix's.
    return VortexStagingFolders(app_data ? std::vector<fs::path>{*app_data}
                                         : std::vector<fs::path>{},
                                home ? UsualPrefixes(*home) : std::vector<fs::path>{});
}

} // namespace check
