// Writes the version-resource seed corpus: small PE images built by the
// tests' image builder, whole and with the faults the reader must survive.

#include "PeImage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The image becomes bytes only here, so whatever a caller changes in it after with(), such as
// type_id, still takes effect.
void write(const std::filesystem::path& folder, const std::string& name, const pe::image& image) {
    const pe::bytes bytes = image.build();
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

pe::image with(const pe::version_node& block) {
    pe::image image;
    image.version_block = pe::encode(block);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_version_resource_seeds FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    write(folder, "release", with(pe::version_info(u"1.7.23.0")));
    // The table and value keys differ from the usual spelling only in case.
    write(folder, "other_case_keys",
          with(pe::version_info(u"1.2", u"040904b0", u"productversion")));
    write(folder, "german_table_only", with(pe::version_info(u"1.0", u"040704B0")));
    write(folder, "not_a_number", with(pe::version_info(u"x.1")));
    pe::image cut = with(pe::version_info(u"1.7.23.0"));
    // The size has to be taken while the image is still whole; the cut then falls 9 bytes before
    // that end.
    cut.cut = cut.build().size() - 9;
    write(folder, "cut_in_the_text", cut);
    pe::image no_type = with(pe::version_info(u"1.0"));
    // Type 3 is an icon, where a version resource has type 16; the block inside is still a version
    // block.
    no_type.type_id = 3;
    write(folder, "icon_only", no_type);
    return 0;
}
