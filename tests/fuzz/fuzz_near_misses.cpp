// The names a player's folder holds, any bytes: the first line is the name
// looked for, the second the alternatives (split at '|'), every further line
// an entry of the folder (a folder when it ends in '/'). Each rule names only
// entries of the folder, in folder order and each once; a kind never
// contradicts the entry (a folder is only ever a folder's kind, a file only a
// file's), and no mark shortens the name; the copies the extender loads are
// the name itself and the near misses of the kinds it loads; a download is an
// archive or a folder named for the plugin or the library.

#include "FuzzCheck.h"
#include "NearMisses.h"
#include "SFSE/AsciiCase.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using check::FolderEntry;
using check::NearMiss;
using check::NearMissKind;

std::string_view next_line(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

bool contains_folded(std::string_view text, std::string_view part) {
    return SFSE::ascii_folded(text).find(part) != std::string::npos;
}

// The entries each of `names` is, in order: a strictly rising index into
// `folder` for each, or an empty list when a name is not the next entry's.
template <class Named>
std::vector<std::size_t> indices_in(const std::vector<FolderEntry>& folder,
                                    const std::vector<Named>& found,
                                    std::string_view (*name_of)(const Named&), bool& in_order) {
    std::vector<std::size_t> indices;
    std::size_t at = 0;
    in_order = true;
    for (const Named& item : found) {
        while (at < folder.size() && folder[at].name != name_of(item)) {
            ++at;
        }
        if (at == folder.size()) {
            in_order = false;
            return indices;
        }
        indices.push_back(at++);
    }
    return indices;
}

std::string_view miss_name(const NearMiss& miss) {
    return miss.name;
}
std::string_view copy_name(const std::string& copy) {
    return copy;
}

bool is_folder_kind(NearMissKind kind) {
    return kind == NearMissKind::folder_at_name || kind == NearMissKind::plugin_folder ||
           kind == NearMissKind::library_folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string wanted(next_line(rest));
    std::vector<std::string> alternatives;
    for (std::string_view line = next_line(rest); !line.empty();) {
        const std::size_t bar = line.find('|');
        alternatives.emplace_back(line.substr(0, bar));
        line = bar == std::string_view::npos ? std::string_view{} : line.substr(bar + 1);
    }
    std::vector<FolderEntry> folder;
    while (!rest.empty()) {
        std::string_view line = next_line(rest);
        const bool is_folder = line.ends_with('/');
        if (is_folder) {
            line.remove_suffix(1);
        }
        // A folder holds each name once.
        if (!line.empty() &&
            std::none_of(folder.begin(), folder.end(),
                         [&](const FolderEntry& entry) { return entry.name == line; })) {
            folder.push_back({std::string(line), is_folder});
        }
    }

    bool in_order = false;
    const std::vector<NearMiss> misses = check::FindNearMisses(folder, wanted, alternatives);
    const std::vector<std::size_t> miss_at = indices_in(folder, misses, miss_name, in_order);
    FUZZ_CHECK(in_order);
    for (std::size_t i = 0; i < misses.size(); ++i) {
        const FolderEntry& entry = folder[miss_at[i]];
        const NearMissKind kind = misses[i].kind;
        FUZZ_CHECK(entry.is_folder == (kind == NearMissKind::folder_at_name));
        FUZZ_CHECK(entry.is_folder || entry.name != wanted || kind == NearMissKind::alternative);
        FUZZ_CHECK(kind != NearMissKind::plugin_archive && kind != NearMissKind::library_archive &&
                   kind != NearMissKind::plugin_folder && kind != NearMissKind::library_folder);
        if (kind == NearMissKind::folder_at_name || kind == NearMissKind::other_case) {
            FUZZ_CHECK(SFSE::equal_ignoring_ascii_case(entry.name, wanted));
        }
        if (kind == NearMissKind::alternative) {
            FUZZ_CHECK(std::any_of(alternatives.begin(), alternatives.end(),
                                   [&](const std::string& other) {
                                       return SFSE::equal_ignoring_ascii_case(other, entry.name);
                                   }));
        } else if (kind != NearMissKind::folder_at_name) {
            // Every mark adds to the name or stands in for one of its letters.
            FUZZ_CHECK(entry.name.size() >= wanted.size());
            FUZZ_CHECK(
                kind != NearMissKind::more_appended ||
                SFSE::ascii_folded(entry.name).starts_with(SFSE::ascii_folded(wanted) + "."));
        }
    }

    const std::vector<std::string> copies = check::PluginCopies(folder, wanted);
    const std::vector<std::size_t> copy_at = indices_in(folder, copies, copy_name, in_order);
    FUZZ_CHECK(in_order);
    const std::vector<NearMiss> plain_misses = check::FindNearMisses(folder, wanted);
    for (const std::size_t at : copy_at) {
        const FolderEntry& entry = folder[at];
        FUZZ_CHECK(!entry.is_folder);
        const bool loaded_kind =
            std::any_of(plain_misses.begin(), plain_misses.end(), [&](const NearMiss& miss) {
                return miss.name == entry.name && (miss.kind == NearMissKind::other_case ||
                                                   miss.kind == NearMissKind::second_download);
            });
        FUZZ_CHECK(entry.name == wanted || loaded_kind);
    }
    const bool wanted_there =
        std::any_of(folder.begin(), folder.end(), [&](const FolderEntry& entry) {
            return !entry.is_folder && entry.name == wanted;
        });
    FUZZ_CHECK(wanted_there == (std::find(copies.begin(), copies.end(), wanted) != copies.end()));

    const std::vector<NearMiss> downloads = check::FindDownloads(folder);
    const std::vector<std::size_t> download_at = indices_in(folder, downloads, miss_name, in_order);
    FUZZ_CHECK(in_order);
    for (std::size_t i = 0; i < downloads.size(); ++i) {
        const FolderEntry& entry = folder[download_at[i]];
        const NearMissKind kind = downloads[i].kind;
        FUZZ_CHECK(kind == NearMissKind::plugin_archive || kind == NearMissKind::library_archive ||
                   kind == NearMissKind::plugin_folder || kind == NearMissKind::library_folder);
        FUZZ_CHECK(entry.is_folder == is_folder_kind(kind));
        const bool plugin =
            kind == NearMissKind::plugin_archive || kind == NearMissKind::plugin_folder;
        if (plugin) {
            FUZZ_CHECK(contains_folded(entry.name, "stillfront") &&
                       !contains_folded(entry.name, "stillfront-tools") &&
                       !contains_folded(entry.name, "stillfront-check"));
        } else {
            FUZZ_CHECK(SFSE::ascii_folded(entry.name).starts_with("versionlib"));
        }
        const std::string folded = SFSE::ascii_folded(entry.name);
        if (entry.is_folder) {
            FUZZ_CHECK(!folded.ends_with(".dll") && !folded.ends_with(".toml") &&
                       !folded.ends_with(".bin"));
        } else {
            FUZZ_CHECK(folded.ends_with(".zip") || folded.ends_with(".7z") ||
                       folded.ends_with(".rar"));
        }
    }
    return 0;
}
