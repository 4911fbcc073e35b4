// The check tool's seam off Windows: arguments and output are UTF-8 already,
// and the game's Documents folder is inside a Wine or Proton prefix that only
// the player can name.

#include "System.h"

#include <cstdio>

int main(int argc, char** argv) {
    return check::Run(std::vector<std::string>(argv + 1, argv + argc));
}

namespace check::sys {

void write_out(std::string_view utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stdout); }
void write_err(std::string_view utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stderr); }

std::optional<std::filesystem::path> user_starfield_documents() { return std::nullopt; }

} // namespace check::sys
