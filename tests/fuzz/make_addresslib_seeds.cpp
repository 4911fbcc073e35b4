// Writes the address-library seed corpus: files made by the encoder (sorted
// and shuffled tables, every pointer size that takes another path through the
// decoder) and hand-made bytes for what the encoder never writes (every type
// byte, a declared count far beyond the data, a file cut short, a bad format).
// Deterministic, so the committed seeds can be rebuilt byte for byte (with the
// same standard library, whose std::shuffle is its own).

#include "Bytes.h"
#include "REL/LibraryFormat.h"
#include "REL/Pack.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using REL::database::entry_t;
using bytes_t = std::vector<std::byte>;

void write(const std::filesystem::path& folder, const std::string& name, const bytes_t& bytes) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A header for the game version the seeds are written for.
bytes_t header(std::uint32_t format, std::uint32_t pointer_size, std::uint32_t count,
               const std::string& name = "Starfield") {
    return addresslib_test::header(format, {1, 7, 23, 0}, name, pointer_size, count);
}

// IDs rising by small, medium and occasional large steps, offsets mostly
// pointer-aligned and near each other, as in a real library.
std::vector<entry_t> realistic(std::size_t count, std::mt19937_64& random) {
    std::vector<entry_t> entries;
    std::uint64_t id = 1;
    std::uint64_t offset = 0x1000;
    for (std::size_t i = 0; i < count; ++i) {
        const auto pick = random() % 16;
        id += pick < 10 ? 1 : pick < 14 ? random() % 200 + 1 : random() % 60000 + 1;
        const auto jump = random() % 8;
        offset = jump < 5   ? offset + 8 * (random() % 32 + 1)
                 : jump < 7 ? (random() % 0x4000000) & ~std::uint64_t{7}
                            : random() % 0x4000000;
        entries.push_back({id, offset});
    }
    return entries;
}

REL::database::pack_options options(std::uint32_t pointer_size, std::string name = "Starfield") {
    return {REL::Version{1, 7, 23, 0}, pointer_size, std::move(name)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_addresslib_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::mt19937_64 random(20260101);
    using REL::database::pack;

    // The worked example of the format, byte for byte.
    bytes_t example = header(2, 8, 4);
    for (const int b : {0x00, 0x64, 0, 0, 0, 0,    0,    0,    0,    0x00, 0x10, 0,
                        0,    0,    0, 0, 0, 0x11, 0x92, 0x05, 0xA4, 0x2C, 0x01, 0x02}) {
        example.push_back(static_cast<std::byte>(b));
    }
    write(folder, "worked_example", example);

    const auto table = realistic(300, random);
    write(folder, "sorted_p8", pack(table, options(8)));
    auto shuffled = table;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    write(folder, "shuffled_p8", pack(shuffled, options(8)));
    write(folder, "sorted_p4", pack(realistic(100, random), options(4)));
    // Not a power of two: the decoder's general path.
    write(folder, "sorted_p12", pack(realistic(100, random), options(12)));
    write(folder, "pointer_size_0", pack(realistic(40, random), options(0)));
    write(folder, "long_name",
          pack(realistic(10, random), options(8, "Starfield Steam 1.7.23 long")));
    write(folder, "empty_table", pack({}, options(8)));

    // IDs and offsets that wrap around zero and use all 64 bits.
    const std::vector<entry_t> wide{{5, 0xFFFF'FFFF'FFFF'FFF8},
                                    {2, 8},
                                    {0xFFFF'FFFF'FFFF'FFFF, 0},
                                    {0x1'0000'0000, 0x1'0000'0000},
                                    {0, 16}};
    write(folder, "wrap_around", pack(wide, options(8)));

    // Every valid type byte once, with payloads of varied bytes.
    bytes_t every_type = header(2, 8, 128);
    for (unsigned type = 0; type < 256; ++type) {
        if ((type & 0x0F) >= 8) {
            continue;
        }
        every_type.push_back(static_cast<std::byte>(type));
        for (int i = 0; i < 16; ++i) {
            every_type.push_back(static_cast<std::byte>(random() & 0xFF));
        }
    }
    write(folder, "every_type", every_type);

    // A declared count far beyond what the bytes could hold.
    bytes_t huge = header(2, 8, 0xFFFF'FFFF);
    for (const int b : {0x11, 0x11, 0x11}) {
        huge.push_back(static_cast<std::byte>(b));
    }
    write(folder, "huge_count", huge);
    bytes_t large = header(2, 8, 1'000'000);
    const auto some = pack(realistic(50, random), options(8));
    large.insert(large.end(), some.begin() + static_cast<std::ptrdiff_t>(header(2, 8, 0).size()),
                 some.end());
    write(folder, "large_count", large);

    // Cut inside the entries, an unhandled type, a scaled entry with pointer
    // size 0, an unsupported format, and a header cut inside the name.
    auto cut = pack(realistic(20, random), options(8));
    cut.resize(cut.size() - 3);
    write(folder, "cut_in_entries", cut);
    bytes_t unhandled = header(2, 8, 3);
    for (const int b : {0x11, 0x11, 0x98, 0x11}) {
        unhandled.push_back(static_cast<std::byte>(b));
    }
    write(folder, "unhandled_type", unhandled);
    bytes_t scaled_zero = header(2, 0, 2);
    for (const int b : {0x11, 0x91}) {
        scaled_zero.push_back(static_cast<std::byte>(b));
    }
    write(folder, "scaled_pointer_size_0", scaled_zero);
    write(folder, "format_1", header(1, 8, 0));
    auto cut_name = header(2, 8, 0);
    cut_name.resize(28);
    write(folder, "cut_in_name", cut_name);
    return 0;
}
