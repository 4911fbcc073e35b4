// Writes the address library's entries that the tests' stand-ins of the game
// hold for the plugin (GameElements.h) to FILE, as `versionlib pack` reads
// them: "ID 0xOFFSET" a line, each ID at an offset of its own. The shell
// tests pack their libraries from it, so the IDs are written in one place;
// with --elements it prints how many elements the game holds for the plugin
// instead, and with --element-names their names as stillfront-check's lines
// name them, one a line in their order, so that the shell tests count and
// list them from the same table.
// Usage: write_game_ids FILE | --elements | --element-names | --help
// Exit status: 0 done, 1 the file could not be written, 2 a bad argument.

#include "GameElements.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view argument = argc == 2 ? argv[1] : "";
    if (argument == "--help") {
        std::puts(
            "usage: write_game_ids FILE | --elements | --element-names\n"
            "  FILE             writes the address library's entries the tests' game holds,\n"
            "                   \"ID 0xOFFSET\" a line, as versionlib pack reads them\n"
            "  --elements       prints how many elements the tests' game holds for the plugin\n"
            "  --element-names  prints their names as stillfront-check names them, one a line");
        return 0;
    }
    if (argument == "--elements") {
        std::printf("%zu\n", game_elements::kElements);
        return 0;
    }
    if (argument == "--element-names") {
        for (const std::string_view name : game_elements::element_names()) {
            std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
        }
        return 0;
    }
    if (argc != 2 || argument.starts_with("-")) {
        std::fputs("write_game_ids: needs the FILE to write, --elements or --element-names "
                   "(usage: write_game_ids FILE | --elements | --element-names)\n",
                   stderr);
        return 2;
    }
    // Binary, so that the Windows build writes the same bytes as the native one.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    unsigned long long offset = 0;
    for (const std::uint64_t id : game_elements::kIds) {
        offset += 0x1000;
        std::fprintf(out, "%llu 0x%llx\n", static_cast<unsigned long long>(id), offset);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
