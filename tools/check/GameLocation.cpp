#include "GameLocation.h"

namespace check {

GameSearch FindGame(const std::filesystem::path&, const FolderQuestion&, const FolderQuestion&) {
    return {};
}

std::vector<std::filesystem::path> ProtonDocuments(const std::filesystem::path&) {
    return {};
}

std::optional<std::filesystem::path> WinePrefix(const std::filesystem::path&) {
    return std::nullopt;
}

std::vector<std::filesystem::path> WineDocuments(const std::filesystem::path&, std::span<const std::string>) {
    return {};
}

std::string HideHome(std::string_view text, std::string_view, PathStyle) {
    return std::string(text);
}

} // namespace check
