// Writes small DLL files built by the tests' plugin image builder: the
// plugin's own (of the project's version, also the native build's stand-in
// for sfse-stillfront.dll), the faults its reader must survive, and files of
// a few MB that a reader slower than linear in the file takes long over. The seed
// corpus: build/<tree>/tests/fuzz/make_plugin_dll_seeds tests/fuzz/corpus/plugin_dll

#include "Plugin/Version.h"
#include "PluginDllImage.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void write(const std::filesystem::path& folder, const std::string& name,
           const plugin_dll::image& image) {
    const plugin_dll::bytes bytes = image.build();
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_plugin_dll_seeds FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const plugin_dll::image plugin =
        plugin_dll::image{}.of({static_cast<std::uint16_t>(Plugin::VERSION_MAJOR),
                                static_cast<std::uint16_t>(Plugin::VERSION_MINOR),
                                static_cast<std::uint16_t>(Plugin::VERSION_PATCH),
                                static_cast<std::uint16_t>(Plugin::VERSION_BUILD)});
    write(folder, "sfse-stillfront.dll", plugin);
    plugin_dll::image changed = plugin;
    changed.cut = 0x300;
    write(folder, "cut_in_the_section", changed);
    changed = plugin;
    changed.machine = 0x014C;
    changed.magic = 0x10B;
    write(folder, "for_32_bit", changed);
    changed = plugin;
    changed.exports = {"SFSEPlugin_Version"};
    write(folder, "one_export", changed);
    changed = plugin;
    changed.record_size = 100;
    write(folder, "record_cut_short", changed);
    write(folder, "other_plugin", plugin_dll::image(plugin).named("lightfront"));
    write(folder, "sections_apart", plugin_dll::image(plugin).apart());
    write(folder, "zeros_over_the_sections",
          plugin_dll::image(plugin).apart().zeros_over_all(plugin_dll::image::listed_first));
    write(folder, "smallest_optional_header",
          plugin_dll::image(plugin).optional_header(plugin_dll::image::smallest_with_exports));
    write(folder, "names_tails_of_one_text", plugin_dll::image(plugin).crowd(64, 300).tails());
    // Megabytes, so that a reader slower than linear in the file shows:
    // names that all point at one text of the limit's length, and at one
    // that runs on for 3 MB, more than a processor's cache holds (a reader
    // that reads each name to its zero takes seconds over it).
    write(folder, "many_names_of_one_text", plugin_dll::image(plugin).crowd(200'000, 4096));
    write(folder, "many_names_past_the_limit", plugin_dll::image(plugin).crowd(150'000, 3'000'000));
    return 0;
}
