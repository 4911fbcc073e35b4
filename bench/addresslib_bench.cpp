// The address library's decoding against its floor (a memcpy of the decoded
// table) and against a byte-wise std::ifstream decoder, the way the format's
// reference reads it, which lives only here as the baseline.
//
// After the runs it prints the summary lines that tools/bench promises:
//   ratio decode_vs_memcpy_1M X   ours / memcpy, sorted 1 M-entry file
//   ratio decode_vs_memcpy_4M X   the same at 4 M entries (a 64 MB table)
//   last_level_cache LN SIZE      the machine's largest cache, as sysfs gives
//                                 it, or "last_level_cache unknown"
//   goal decode_vs_memcpy_4M at most 1.25
//   ratio naive_vs_decode_1M X    baseline / ours, both from the file
//   per_entry_ns N X              ours per entry, sorted files of 100k, 1M, 4M
//   ratio versionlib_check_vs_decode_4M X
//                                 versionlib check's own path (reading the file
//                                 and decoding it all) / ours from memory, 4M

#include "LibraryFile.h"
#include "REL/LibraryFormat.h"
#include "REL/Pack.h"
#include "REL/Table.h"
#include "REL/Unpack.h"
#include "SummaryReporter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using REL::database::entry_t;

constexpr std::size_t sizes[] = {100'000, 1'000'000, 4'000'000};

// A real library's mix: IDs ascending, mostly one apart with some gaps;
// offsets a few pointers from the previous one, jumps anywhere in a 100 MiB
// image, and some offsets that are not pointer-aligned.
std::vector<entry_t> generate(std::size_t count) {
    std::mt19937_64 random{count};
    std::vector<entry_t> entries;
    entries.reserve(count);
    std::uint64_t id = 0;
    std::uint64_t offset = 0x1000;
    for (std::size_t i = 0; i < count; ++i) {
        const auto pick = random() % 100;
        id += pick < 70 ? 1 : pick < 90 ? 1 + random() % 200 : 1 + random() % 60000;
        const auto kind = random() % 100;
        if (kind < 50) {
            offset += 8 * (1 + random() % 200);
        } else if (kind < 65) {
            offset -= std::min<std::uint64_t>(offset, 8 * (random() % 4000));
        } else if (kind < 85) {
            offset = 8 * (random() % (100 << 17));
        } else {
            offset = random() % (100 << 20);
        }
        entries.push_back({id, offset});
    }
    return entries;
}

struct fixture {
    std::vector<std::byte> file;
    std::filesystem::path path;
    std::uint64_t count;
};

std::filesystem::path bench_dir() {
    auto dir = std::filesystem::temp_directory_path() / "stillfront-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

const fixture& get_fixture(std::size_t count, bool shuffled) {
    static std::map<std::pair<std::size_t, bool>, fixture> cache;
    auto [it, inserted] = cache.try_emplace({count, shuffled});
    if (inserted) {
        auto entries = generate(count);
        if (shuffled) {
            std::shuffle(entries.begin(), entries.end(), std::mt19937_64{7});
        }
        it->second.file = REL::database::pack(entries, {{1, 7, 23, 0}, 8, "bench"});
        it->second.count = count;
        it->second.path = bench_dir() / ("versionlib-" + std::to_string(count) +
                                         (shuffled ? "-shuffled" : "") + ".bin");
        std::ofstream out(it->second.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(it->second.file.data()),
                  static_cast<std::streamsize>(it->second.file.size()));
    }
    return it->second;
}

// Decodes and sorts from memory into `table`, as the loading does into the mapping.
void decode_and_sort(std::span<const std::byte> file, std::vector<entry_t>& table) {
    const auto header = REL::database::decode_header(file);
    const auto unpacked =
        REL::database::unpack(file.subspan(header.size), header.header.pointer_size, table);
    if (unpacked.error) {
        throw std::runtime_error(REL::database::to_string(*unpacked.error));
    }
    REL::database::sort_table(table, unpacked.sorted);
}

// The baseline: a stream read a few bytes at a time, decoded with a switch.
std::uint64_t read_naive(std::ifstream& in, int length) {
    std::uint64_t value = 0;
    for (int i = 0; i < length; ++i) {
        char c;
        in.read(&c, 1);
        value |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * i);
    }
    return value;
}

void naive_load(const std::filesystem::path& path, std::vector<entry_t>& table) {
    std::ifstream in(path, std::ios::binary);
    in.exceptions(std::ios::eofbit | std::ios::failbit | std::ios::badbit);
    read_naive(in, 4);
    for (int i = 0; i < 4; ++i) {
        read_naive(in, 4);
    }
    const auto name_length = read_naive(in, 4);
    for (std::uint64_t i = 0; i < name_length; ++i) {
        read_naive(in, 1);
    }
    const auto pointer_size = read_naive(in, 4);
    const auto count = read_naive(in, 4);
    std::uint64_t id = 0;
    std::uint64_t offset = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto type = read_naive(in, 1);
        switch (type & 0xF) {
        case 0:
            id = read_naive(in, 8);
            break;
        case 1:
            id += 1;
            break;
        case 2:
            id += read_naive(in, 1);
            break;
        case 3:
            id -= read_naive(in, 1);
            break;
        case 4:
            id += read_naive(in, 2);
            break;
        case 5:
            id -= read_naive(in, 2);
            break;
        case 6:
            id = read_naive(in, 2);
            break;
        case 7:
            id = read_naive(in, 4);
            break;
        default:
            throw std::runtime_error("unhandled type");
        }
        const bool scaled = type & 0x80;
        const std::uint64_t base = scaled ? offset / pointer_size : offset;
        switch ((type >> 4) & 7) {
        case 0:
            offset = read_naive(in, 8);
            break;
        case 1:
            offset = base + 1;
            break;
        case 2:
            offset = base + read_naive(in, 1);
            break;
        case 3:
            offset = base - read_naive(in, 1);
            break;
        case 4:
            offset = base + read_naive(in, 2);
            break;
        case 5:
            offset = base - read_naive(in, 2);
            break;
        case 6:
            offset = read_naive(in, 2);
            break;
        case 7:
            offset = read_naive(in, 4);
            break;
        }
        if (scaled) {
            offset *= pointer_size;
        }
        table[i] = {id, offset};
    }
    std::sort(table.begin(), table.end(),
              [](const entry_t& a, const entry_t& b) { return a.id < b.id; });
}

// The last-level cache, "L3 32768K" as Linux's sysfs describes the first
// processor's caches, or "unknown". A table that fits in it is copied faster
// than memory allows, which raises the decode/memcpy ratio with no change to
// the decoder.
std::string last_level_cache() {
    const auto read_word = [](const std::filesystem::path& path) -> std::optional<std::string> {
        std::ifstream in(path);
        std::string word;
        if (!(in >> word)) {
            return std::nullopt;
        }
        return word;
    };
    std::error_code error;
    std::filesystem::directory_iterator caches("/sys/devices/system/cpu/cpu0/cache", error);
    int best_level = 0;
    std::string best;
    for (; !error && caches != std::filesystem::directory_iterator{}; caches.increment(error)) {
        const auto& dir = caches->path();
        if (dir.filename().string().rfind("index", 0) != 0) {
            continue;
        }
        const auto level = read_word(dir / "level");
        const auto type = read_word(dir / "type");
        const auto size = read_word(dir / "size");
        int number = 0;
        if (!level || !size || type == "Instruction" ||
            std::from_chars(level->data(), level->data() + level->size(), number).ec !=
                std::errc{}) {
            continue;
        }
        if (number > best_level) {
            best_level = number;
            best = "L" + *level + " " + *size;
        }
    }
    return best_level > 0 ? best : "unknown";
}

void set_counters(benchmark::State& state, std::uint64_t count) {
    state.counters["ns_per_entry"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_decode_sort(benchmark::State& state, bool shuffled) {
    const fixture& f = get_fixture(static_cast<std::size_t>(state.range(0)), shuffled);
    std::vector<entry_t> table(f.count);
    std::vector<entry_t> original(f.count);
    decode_and_sort(f.file, original);
    for (auto _ : state) {
        decode_and_sort(f.file, table);
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
    if (!shuffled && table != original) {
        state.SkipWithError("decoding is not repeatable");
    }
    set_counters(state, f.count);
}

void BM_read_decode_sort(benchmark::State& state) {
    const fixture& f = get_fixture(static_cast<std::size_t>(state.range(0)), false);
    std::vector<entry_t> table(f.count);
    for (auto _ : state) {
        const auto bytes = versionlib::read_file(f.path.string());
        decode_and_sort(bytes, table);
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
    set_counters(state, f.count);
}

// What `versionlib check` does after parsing its arguments.
void BM_versionlib_check(benchmark::State& state) {
    const fixture& f = get_fixture(static_cast<std::size_t>(state.range(0)), false);
    const std::string path = f.path.string();
    for (auto _ : state) {
        const auto result = versionlib::check_library(versionlib::read_file(path));
        if (result.error || result.decoded != f.count) {
            state.SkipWithError("versionlib check fails on a good file");
            break;
        }
        benchmark::DoNotOptimize(result.decoded);
    }
    set_counters(state, f.count);
}

void BM_memcpy_table(benchmark::State& state) {
    const fixture& f = get_fixture(static_cast<std::size_t>(state.range(0)), false);
    std::vector<entry_t> source(f.count);
    decode_and_sort(f.file, source);
    std::vector<entry_t> table(f.count);
    for (auto _ : state) {
        std::memcpy(table.data(), source.data(), source.size() * sizeof(entry_t));
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
    set_counters(state, f.count);
}

void BM_naive_ifstream(benchmark::State& state) {
    const fixture& f = get_fixture(static_cast<std::size_t>(state.range(0)), false);
    std::vector<entry_t> table(f.count);
    std::vector<entry_t> ours(f.count);
    decode_and_sort(f.file, ours);
    for (auto _ : state) {
        naive_load(f.path, table);
        benchmark::DoNotOptimize(table.data());
    }
    if (table != ours) {
        state.SkipWithError("the baseline decodes differently");
    }
    set_counters(state, f.count);
}

void apply_sizes(benchmark::internal::Benchmark* b) {
    for (const std::size_t n : sizes) {
        b->Arg(static_cast<std::int64_t>(n));
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_decode_sort, sorted, false)->Apply(apply_sizes);
BENCHMARK_CAPTURE(BM_decode_sort, shuffled, true)->Apply(apply_sizes);
BENCHMARK(BM_read_decode_sort)->Apply(apply_sizes);
BENCHMARK(BM_memcpy_table)->Apply(apply_sizes);
BENCHMARK(BM_versionlib_check)->Arg(4'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_naive_ifstream)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::map<std::string, double> times = RunBenchmarksForSummary();
    const auto time = [&](const std::string& name) { return TimeOf(times, name); };
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("ratio decode_vs_memcpy_1M %.2f\n",
                ratio(time("BM_decode_sort/sorted/1000000"), time("BM_memcpy_table/1000000")));
    // A 4 M-entry table (64 MB) is larger than any cache, so its copy runs at
    // memory speed on every machine: the decoder's goal is set against it.
    std::printf("ratio decode_vs_memcpy_4M %.2f\n",
                ratio(time("BM_decode_sort/sorted/4000000"), time("BM_memcpy_table/4000000")));
    std::printf("last_level_cache %s\n", last_level_cache().c_str());
    std::printf("goal decode_vs_memcpy_4M at most 1.25\n");
    std::printf(
        "ratio naive_vs_decode_1M %.2f\n",
        ratio(time("BM_naive_ifstream/1000000/iterations:3"), time("BM_read_decode_sort/1000000")));
    std::printf("ratio versionlib_check_vs_decode_4M %.2f\n",
                ratio(time("BM_versionlib_check/4000000"), time("BM_decode_sort/sorted/4000000")));
    for (const std::size_t n : sizes) {
        // Times are in milliseconds.
        std::printf("per_entry_ns %s %.2f\n",
                    n == 100'000     ? "100k"
                    : n == 1'000'000 ? "1M"
                                     : "4M",
                    time("BM_decode_sort/sorted/" + std::to_string(n)) * 1e6 /
                        static_cast<double>(n));
    }
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
