// Writes the address library's entries that the tests' stand-ins of the game
// hold for the plugin (GameElements.h) to FILE, as `versionlib pack` reads
// them: "ID 0xOFFSET" a line, each ID at an offset of its own. The shell
// tests pack their libraries from it, so the IDs are written in one place.
// Usage: write_game_ids FILE

#include "GameElements.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("write_game_ids: needs the FILE to write (usage: write_game_ids FILE)\n",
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
