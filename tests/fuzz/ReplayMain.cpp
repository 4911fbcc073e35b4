// Runs saved inputs through a fuzz harness, for the trees that are not built
// with libFuzzer: every regular file in the folders given, in name order. A
// folder that does not exist is skipped (an empty regressions folder is not
// kept by git), but finding no input at all fails, so that a wrong corpus path
// does not pass unnoticed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Dot files are the placeholders that keep a folder in git.
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// Exactly the file's bytes, so that ASan sees a read past the end of them.
bool read_file(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    bytes.shrink_to_fit();
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(in);
}

} // namespace

int main(int argc, char** argv) {
    std::size_t replayed = 0;
    std::vector<std::uint8_t> bytes;
    for (int i = 1; i < argc; ++i) {
        for (const auto& input : inputs_in(argv[i])) {
            if (!read_file(input, bytes)) {
                std::fprintf(stderr, "cannot read %s\n", input.string().c_str());
                return 1;
            }
            // Named before it runs: a harness that aborts leaves this as the
            // last line, pointing at the input.
            std::fprintf(stderr, "replaying %s\n", input.string().c_str());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::fprintf(stderr, "replayed %zu inputs\n", replayed);
    return 0;
}
