// Writes the seed corpora of the import-table and the section-scan harnesses:
// small PE32+ images laid out as the loader maps them (an RVA is an offset),
// with the sections a game has and the DLLs it imports, whole and with the
// faults the readers must survive. The same images serve both harnesses.
//   make_image_seeds FOLDER_OF_IMPORT_TABLE_SEEDS FOLDER_OF_SECTION_SCAN_SEEDS

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Fixed ranges keep the parts of the image apart: the section table starts at 0x80 + 24 + 0xF0 =
// 0x188, and eight 40-byte headers end at 0x2C8, below the descriptors at 0x300. Three 20-byte
// descriptors and the zero one that ends them stop at 0x350, below the names at 0x380. More
// sections or imports must still fit these gaps.
constexpr std::size_t image_size = 0x400;
constexpr std::size_t nt = 0x80;
constexpr std::size_t optional_header = nt + 24;
constexpr std::uint16_t optional_size = 0xF0;
constexpr std::size_t section_table = optional_header + optional_size;
constexpr std::uint32_t descriptors = 0x300;
constexpr std::uint32_t names = 0x380;

constexpr std::uint32_t exec = 0x20000000;
constexpr std::uint32_t read = 0x40000000;
constexpr std::uint32_t write = 0x80000000;

struct section {
    std::string_view name;
    std::uint32_t address;
    std::uint32_t size;
    std::uint32_t characteristics;
};

class image {
public:
    // The buffer starts as zeros, and the rest relies on it: the padding of short section names,
    // the zero after each DLL name and the descriptor that ends the import table are never
    // written.
    image() : bytes_(image_size) {
        put<std::uint16_t>(0, 0x5A4D);
        put<std::int32_t>(0x3C, nt);
        std::memcpy(bytes_.data() + nt, "PE\0\0", 4);
        put<std::uint16_t>(nt + 4, 0x8664);
        put<std::uint16_t>(nt + 20, optional_size);
        put<std::uint16_t>(optional_header, 0x20B);
        put<std::uint32_t>(optional_header + 56, 0x5000); // SizeOfImage
        put<std::uint32_t>(optional_header + 60, 0x400);  // SizeOfHeaders
        put<std::uint32_t>(optional_header + 108, 16);    // data directories
        // Entry 1 of the data directories, the import table: 112 + 1 * 8 = 120.
        put<std::uint32_t>(optional_header + 120, descriptors);
    }

    // A name may have at most 8 bytes, the width of its field; .textbss fills it and leaves no
    // zero. Each call rewrites the section count, so a false count has to be put after the last
    // add.
    image& add(const section& s) {
        const std::size_t header = section_table + sections_ * 40;
        std::memcpy(bytes_.data() + header, s.name.data(), s.name.size());
        put(header + 8, s.size);
        put(header + 12, s.address);
        put(header + 36, s.characteristics);
        put<std::uint16_t>(nt + 6, static_cast<std::uint16_t>(++sections_));
        return *this;
    }

    // Sets only the descriptor's name RVA, at offset 12. KERNEL32.dll goes to 0x380 and takes 12 +
    // 1 bytes, so the next name starts at 0x38D.
    image& import(std::string_view name) {
        put(descriptors + imports_ * 20 + 12, next_name_);
        std::memcpy(bytes_.data() + next_name_, name.data(), name.size());
        next_name_ += static_cast<std::uint32_t>(name.size()) + 1;
        ++imports_;
        return *this;
    }

    // T decides how many bytes are overwritten. They must lie within the buffer, so a cut comes
    // after the puts.
    template <class T> image& put(std::size_t offset, T value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof(T));
        return *this;
    }

    image& cut(std::size_t size) {
        bytes_.resize(size);
        return *this;
    }

    [[nodiscard]] const std::vector<std::byte>& bytes() const { return bytes_; }
    // Needs at least one import, as the unsigned count would wrap below zero. With three it gives
    // 0x300 + 2 * 20 = 0x328.
    [[nodiscard]] std::size_t last_descriptor() const { return descriptors + (imports_ - 1) * 20; }

private:
    std::vector<std::byte> bytes_;
    std::size_t sections_{0};
    std::size_t imports_{0};
    std::uint32_t next_name_{names};
};

image game() {
    image out;
    // Two sections are named .text and only the first is executable, so the name alone does not
    // tell them apart.
    for (const section& s :
         {section{".text", 0x1000, 0x800, exec | read}, section{".idata", 0x2000, 0x100, read},
          section{".rdata", 0x2100, 0x200, read}, section{".data", 0x3000, 0x100, read | write},
          section{".pdata", 0x3100, 0x80, read}, section{".tls", 0x3200, 0x10, read | write},
          section{".text", 0x4000, 0x100, read | write}, section{".gfids", 0x4100, 0x10, read}}) {
        out.add(s);
    }
    return out.import("KERNEL32.dll")
        .import("api-ms-win-crt-heap-l1-1-0.dll")
        .import("ucrtbase.DLL");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs(
            "usage: make_image_seeds FOLDER_OF_IMPORT_TABLE_SEEDS FOLDER_OF_SECTION_SCAN_SEEDS\n",
            stderr);
        return 2;
    }
    std::vector<std::pair<std::string, image>> seeds;
    seeds.emplace_back("game", game());
    seeds.emplace_back("pe32_magic", game().put<std::uint16_t>(optional_header, 0x10B));
    // With a count of 1 the import entry is no longer declared, though its RVA is still in place.
    seeds.emplace_back("no_import_directory", game().put<std::uint32_t>(optional_header + 108, 1));
    // Only 8 bytes remain from 0x3F8 to the end, too few for a 20-byte descriptor.
    seeds.emplace_back("table_past_the_end",
                       game().put<std::uint32_t>(optional_header + 120, 0x3F8));
    image far_name = game();
    // So near the top of 32 bits that adding 16 wraps to 0.
    far_name.put<std::uint32_t>(far_name.last_descriptor() + 12, 0xFFFFFFF0);
    seeds.emplace_back("name_past_the_end", far_name);
    image unended = game();
    // The name starts 4 bytes before the end and all four are non-zero, so the image ends before
    // the name does.
    unended.put<std::uint32_t>(unended.last_descriptor() + 12, image_size - 4)
        .put<std::uint32_t>(image_size - 4, 0x4C4C4444);
    seeds.emplace_back("name_without_its_zero", unended);
    // The ninth header, at 0x2C8, is all zeros.
    seeds.emplace_back("nine_sections_claimed", game().put<std::uint16_t>(nt + 6, 9));
    // Ends at 0x20C, inside the fourth header: its name and size remain, its address is gone, and
    // the count still says eight.
    seeds.emplace_back("cut_in_the_section_table", game().cut(section_table + 3 * 40 + 12));
    seeds.emplace_back("negative_nt_offset", game().put<std::int32_t>(0x3C, -1));
    seeds.emplace_back(
        "text_twice",
        image().add({".text", 0x1000, 0x10, exec}).add({".textbss", 0x2000, 0x20, exec}));
    for (const char* folder : {argv[1], argv[2]}) {
        for (const auto& [name, seed] : seeds) {
            std::ofstream out(std::filesystem::path(folder) / name,
                              std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(seed.bytes().data()),
                      static_cast<std::streamsize>(seed.bytes().size()));
        }
    }
    return 0;
}
