// Writes the address library's entries that the tests' stand-ins of the game
// hold for the plugin (GameElements.h) to FILE, as `versionlib pack` reads
// them: "ID 0xOFFSET" a line, each ID at an offset of its own. The shell
// tests pack their libraries from it, so the IDs are written in one place;
// with --elements it prints how many elements the game holds for the plugin
// instead, so that the shell tests count them from the same table.
// Usage: write_game_ids FILE | --elements | --help
// Exit status: 0 done, 1 the file could not be written, 2 a bad argument.

#include "GameElements.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view argument = argc == 2 ? argv[1] : "";
    if (argument == "--help") {
        std::puts("usage: write_game_ids FILE | --elements\n"
                  "  FILE        writes the address library's entries the tests' game holds,\n"
                  "              \"ID 0xOFFSET\" a line, as versionlib pack reads them\n"
                  "  --elements  prints how many elements the tests' game holds for the plugin");
        return 0;
    }
    if (argument == "--elements") {
        std::printf("%zu\n", game_elements::kElements);
        return 0;
    }
    if (argc != 2 || argument.starts_with("-")) {
        std::fputs("write_game_ids: needs the FILE to write, or --elements (usage: write_game_ids "
                   "FILE | --elements)\n",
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
