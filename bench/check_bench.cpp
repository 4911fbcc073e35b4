// stillfront-check on a game folder whose Starfield.exe is 2 MB and on one
// whose Starfield.exe is 120 MB (the same image, its tail padded, as a real
// executable's sections make it large): the tool reads the headers and the
// version resource only, so its time and memory barely depend on the size.
//
// usage: check_bench CHECK GAME_EXE WORKDIR [--memory-only]
// Prints, plain from the first column:
//   peak_rss_MiB check_2MB X      the tool's peak memory, per executable size
//   peak_rss_MiB check_120MB X
//   ratio check_120MB_vs_2MB X    the best time of 20 runs on each, 120 MB / 2 MB
// With --memory-only it times nothing and exits 1 when the tool's peak memory
// on the 120 MB executable reaches 20 MiB (the test's use).

#include "QuietRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kMemoryLimitMiB = 20;

struct Run {
    double seconds;
    double peak_mib;
};

fs::path MakeGame(const fs::path& work, const fs::path& image, std::uintmax_t size) {
    const fs::path folder = work / ("game_" + std::to_string(size >> 20) + "MB");
    fs::create_directories(folder);
    const fs::path executable = folder / "Starfield.exe";
    fs::copy_file(image, executable, fs::copy_options::overwrite_existing);
    fs::resize_file(executable, size);
    std::ofstream(folder / "sfse_loader.exe");
    return folder;
}

// One run of the tool on `folder`, its output thrown away.
Run RunCheck(const std::string& check, const fs::path& folder) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<rusage> usage = bench::RunQuietly({check, folder.string()});
    if (!usage) {
        std::fprintf(stderr, "check_bench: cannot start %s\n", check.c_str());
        std::exit(2);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), static_cast<double>(usage->ru_maxrss) / 1024.0}; // ru_maxrss is in KiB
}

Run Best(const std::string& check, const fs::path& folder, int runs) {
    Run best{1e9, 0};
    for (int i = 0; i < runs; ++i) {
        const Run run = RunCheck(check, folder);
        best.seconds = std::min(best.seconds, run.seconds);
        best.peak_mib = std::max(best.peak_mib, run.peak_mib);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("usage: check_bench CHECK GAME_EXE WORKDIR [--memory-only]\n");
        return 0;
    }
    if (args.size() < 3 || args.size() > 4 || (args.size() == 4 && args[3] != "--memory-only")) {
        std::fprintf(stderr,
                     "check_bench: needs CHECK GAME_EXE WORKDIR [--memory-only] (see --help)\n");
        return 2;
    }
    const bool memory_only = args.size() == 4;
    const fs::path work = args[2];
    const fs::path small = MakeGame(work, args[1], 2u << 20);
    const fs::path large = MakeGame(work, args[1], 120u << 20);
    const int runs = memory_only ? 1 : 20;
    const Run on_small = Best(args[0], small, runs);
    const Run on_large = Best(args[0], large, runs);
    std::printf("peak_rss_MiB check_2MB %.1f\n", on_small.peak_mib);
    std::printf("peak_rss_MiB check_120MB %.1f\n", on_large.peak_mib);
    if (memory_only) {
        return on_large.peak_mib < kMemoryLimitMiB ? 0 : 1;
    }
    std::printf("ratio check_120MB_vs_2MB %.2f\n", on_large.seconds / on_small.seconds);
    return 0;
}
