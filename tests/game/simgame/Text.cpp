/*
 * Holds one mutex across the text, its line break and the flush, so lines from concurrent calls do
 * not interleave.
 */
#include "Text.h"

#include <cstdio>
#include <mutex>
#include <windows.h>

namespace simgame {

void say(std::string_view line) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace simgame
