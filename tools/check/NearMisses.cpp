#include "NearMisses.h"

namespace check {

std::vector<NearMiss> FindNearMisses(std::span<const FolderEntry>, std::string_view, std::span<const std::string>) {
    return {};
}

std::vector<NearMiss> FindDownloads(std::span<const FolderEntry>) {
    return {};
}

std::vector<std::string> PluginCopies(std::span<const FolderEntry>, std::string_view) {
    return {};
}

} // namespace check
