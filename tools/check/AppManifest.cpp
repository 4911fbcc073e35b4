/*
 * Turns the text of a Steam app manifest into a folder name and a set of state bits, and puts
 * those bits into words. ParseAppManifest runs its checks in a fixed order and returns at the
 * first that fails, with an error and an otherwise blank record, so the other two fields count
 * only while the error is empty. FullyInstalled and StateMeaning work on the bits alone and share
 * one table, so a bit is judged and described by the same entry. Nothing is kept between calls.
 */
#include "AppManifest.h"

#include "SFSE/AsciiCase.h"
#include "SFSE/AsciiDigits.h"
#include "SteamLibraries.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <vector>

namespace check {
namespace {

// Has to stay the same bit as the "fully installed" entry of state_bits: FullyInstalled demands
// this bit and then looks it up in the table too, where it must be harmless.
constexpr std::uint64_t fully_installed = 4;

// Steam's state bits, as its app manifests write them.
struct StateBit {
    std::uint64_t bit;
    std::string_view meaning;
    bool harmless; // leaves the game's files whole and ready to start
};
// One bit for each entry, because Known compares with a single bit at a time and a combined mask
// would never match. A bit without an entry, such as 8192, counts as unknown and so as not
// harmless.
constexpr std::array<StateBit, 21> state_bits{{
    {1, "marked as not installed", false},
    {2, "an update is required", false},
    {4, "fully installed", true},
    {8, "encrypted", true},
    {16, "locked", true},
    {32, "files are missing", false},
    {64, "running", true},
    {128, "files are damaged", false},
    {256, "an update is running", false},
    {512, "an update is paused", false},
    {1024, "an update has started", false},
    {2048, "being uninstalled", false},
    {4096, "a backup is running", true},
    {65536, "being reconfigured", false},
    {131072, "its files are being verified", false},
    {262144, "files are being added", false},
    {524288, "space is being set aside for it", false},
    {1048576, "downloading", false},
    {2097152, "staging", false},
    {4194304, "its update is being committed", false},
    {8388608, "its update is stopping", false},
}};

const StateBit* Known(std::uint64_t bit) {
    const auto found = std::find_if(state_bits.begin(), state_bits.end(),
                                    [bit](const StateBit& known) { return known.bit == bit; });
    // The pointer leads into the constant table, so it stays valid for the whole run.
    return found == state_bits.end() ? nullptr : &*found;
}

// The text of a pair of the block, or none where it is absent or a block.
const std::string* Text(const KeyValue& block, std::string_view key) {
    // The result points into the block's own nodes and must not outlive them. An empty text still
    // gives a pointer, so a caller that needs some text has to test for that itself.
    const KeyValue* child = ChildNamed(block, key);
    return child != nullptr && child->value ? &*child->value : nullptr;
}

bool IsFolderName(std::string_view name) {
    // Backslash is refused on every platform, not just on Windows. A NUL is refused because it
    // would end the name early in any call that takes a C string.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace

AppManifest ParseAppManifest(std::string_view text) {
    std::vector<KeyValue> nodes;
    if (const auto error = ParseKeyValues(text, nodes)) {
        return {{}, 0, "not KeyValues text (" + to_string(*error) + ")"};
    }
    // A plain pair named AppState is passed over, since only a node without a value can be the
    // block. The first such block counts.
    const auto state = std::find_if(nodes.begin(), nodes.end(), [](const KeyValue& node) {
        return !node.value && SFSE::equal_ignoring_ascii_case(node.key, "AppState");
    });
    if (state == nodes.end()) {
        return {{}, 0, "no \"AppState\" block: not Steam's record of an installed game"};
    }
    const std::string* app_id = Text(*state, "appid");
    if (app_id == nullptr) {
        return {{}, 0, "no \"appid\" in its \"AppState\" block"};
    }
    // Compared as text, not as a number, so an id with a leading zero is refused.
    if (*app_id != starfield_app_id) {
        return {{},
                0,
                "the record of app " + *app_id + ", not of Starfield (app " +
                    std::string(starfield_app_id) + ")"};
    }
    const std::string* install_dir = Text(*state, "installdir");
    if (install_dir == nullptr || install_dir->empty()) {
        return {{}, 0, "no \"installdir\": the game's folder is not named"};
    }
    if (!IsFolderName(*install_dir)) {
        return {{}, 0, "its \"installdir\" \"" + *install_dir + "\" is not the name of one folder"};
    }
    const std::string* flags = Text(*state, "StateFlags");
    if (flags == nullptr) {
        return {{}, 0, "no \"StateFlags\": whether the game is installed is not said"};
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(flags->data(), flags->data() + flags->size(), value);
    // Each test catches something else: from_chars stops quietly at the "x" of "4x", which the end
    // pointer shows, and 18446744073709551616 is all digits but overflows 64 bits, which only the
    // error code shows.
    if (!SFSE::all_ascii_digits(*flags) || error != std::errc{} ||
        end != flags->data() + flags->size()) {
        return {{}, 0, "its \"StateFlags\" \"" + *flags + "\" is not a number"};
    }
    return {*install_dir, value, {}};
}

bool FullyInstalled(std::uint64_t state_flags) {
    if ((state_flags & fully_installed) == 0) {
        return false;
    }
    // The shift pushes the top bit out after 64 rounds and leaves 0, which ends the loop. Flags 68
    // (4 + 64) pass, as both bits are harmless; flags 6 (2 + 4) fail on bit 2.
    for (std::uint64_t bit = 1; bit != 0; bit <<= 1) {
        if ((state_flags & bit) != 0) {
            const StateBit* known = Known(bit);
            if (known == nullptr || !known->harmless) {
                return false;
            }
        }
    }
    return true;
}

std::string StateMeaning(std::uint64_t state_flags) {
    if (FullyInstalled(state_flags)) {
        return {};
    }
    std::string meaning;
    // Goes from the lowest bit up, which fixes the order of the words: 1030 (2 + 4 + 1024) gives
    // "an update is required, an update has started", with the harmless 4 skipped.
    for (std::uint64_t bit = 1; bit != 0; bit <<= 1) {
        const StateBit* known = Known(bit);
        if ((state_flags & bit) == 0 || (known != nullptr && known->harmless)) {
            continue;
        }
        if (!meaning.empty()) {
            meaning += ", ";
        }
        if (known != nullptr) {
            meaning += known->meaning;
        } else {
            // Sixteen digits hold even the highest bit, 8000000000000000, so to_chars cannot run
            // out of room. It writes no terminator, hence the string built from two pointers. Bit
            // 8192 becomes "flag 0x2000".
            std::array<char, 16> hex{};
            const auto written = std::to_chars(hex.data(), hex.data() + hex.size(), bit, 16);
            meaning += "flag 0x" + std::string(hex.data(), written.ptr);
        }
    }
    // Empty when the installed bit is missing and the others set, if any, are harmless, as with 0
    // or 64.
    return meaning.empty() ? "not fully installed" : meaning;
}

} // namespace check
