#pragma once

// Names in a folder that were meant to be a file the game, the script
// extender or the plugin looks for, and leftovers of a download that was
// never put in place: what players' hands and browsers make of a file name
// (a second download's " (1)", Explorer's " - Copy", a hidden ".txt", a dash
// for an underscore), an archive left unextracted, an "Extract All" folder.
// Names compare without regard to ASCII letter case, as Windows and Wine
// compare them. Platform-free: the caller lists the folder.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

/// One entry of a folder: its name in UTF-8 and whether it is a folder.
struct FolderEntry {
    std::string name;
    bool is_folder{false};
};

enum class NearMissKind : std::uint8_t {
    folder_at_name,  // a folder where the file should be, by its name in any letter case
    other_case,      // the same letters in another case: "SFSE-Stillfront.dll"
    second_download, // " (1)", "(2)", " - Copy", " - Copy (2)" before the extension
    txt_appended,    // the name with ".txt" after it, also after a second download's mark
    separator,       // a dash or a space in place of an underscore: "sfse-stillfront-custom.toml"
    more_appended,   // the name with another extension after it: "sfse-stillfront.dll.bak"
    alternative,     // one of the caller's alternatives (another platform's library name)
    plugin_archive,  // an archive (.zip, .7z, .rar) of the plugin, not extracted
    library_archive, // an archive of the address library, not extracted
    plugin_folder,   // a folder extracted from the plugin's archive
    library_folder,  // a folder extracted from the address library's archive
};

/// A name and why it is a near miss.
struct NearMiss {
    std::string name;
    NearMissKind kind{};
};

/// The entries of `folder` that look meant for the file `wanted` but are not
/// it, in folder order, each once: a file whose name is `wanted` exactly is
/// not one; a folder of that name in any letter case is `folder_at_name`; a
/// file named like one of `alternatives` (other files' names the caller wants
/// named too) is `alternative`. A name with several marks gets the outermost:
/// "name (1).txt" is `txt_appended`, "name-custom (1).toml" `second_download`.
/// A file's fix is a rename to `wanted`, one of them at most (PlanNearMissFixes).
/// Folders other than at the name, and names that merely share a stem
/// ("sfse-stillfront.toml" for "sfse-stillfront_custom.toml"), are not near misses.
[[nodiscard]] std::vector<NearMiss> FindNearMisses(std::span<const FolderEntry> folder,
                                                   std::string_view wanted,
                                                   std::span<const std::string> alternatives = {});

/// What to do with a near miss so that the wanted file is in its place.
enum class NearMissAction : std::uint8_t {
    none,           // an `alternative`: another file, left as it is
    rename,         // rename it to the wanted name
    remove,         // delete it: another near miss is renamed to the name
    remove_folder,  // delete the folder at the name: a near miss is renamed to it
    replace_folder, // delete the folder at the name and put the file there
};

/// Whether a near miss's file would serve under the wanted name, as its
/// caller examined it: one that would not is never the one renamed.
enum class NearMissUse : std::uint8_t {
    serves,     // it would (or was not examined)
    damaged,    // it would not, and is deleted (a cut copy)
    other_file, // it would not, being another's file: left as it is
};

struct NearMissFix {
    NearMiss miss;
    NearMissAction action{NearMissAction::none};
    /// For `remove` and `remove_folder`: the near miss renamed instead.
    std::string renamed{};
};

/// The fixes of one name's near misses (FindNearMisses' `misses`, with
/// `changed[i]` when misses[i] last changed), in the order that makes every
/// one of them work when all are done: two renames to one name would leave
/// the second in place of the first, so of the files a rename would put in
/// place only one is renamed, the one changed last (a player's newest
/// download or edit is the one meant; of equal times, the first in folder
/// order), and each other one is deleted before it (a DLL left beside it
/// would be loaded as well). A folder at the name comes first: deleted, and
/// the file put there when no near miss is renamed to it. Alternatives keep
/// their place, after the rest, with no action. With `uses` (uses[i] for
/// misses[i]; serves where not given), only a file that serves is renamed: a
/// damaged one is deleted, another's file left with no action.
[[nodiscard]] std::vector<NearMissFix>
PlanNearMissFixes(std::span<const NearMiss> misses,
                  std::span<const std::filesystem::file_time_type> changed,
                  std::span<const NearMissUse> uses = {});

/// The downloads left in `folder` as they came: archives (.zip, .7z, .rar)
/// and extracted folders of the plugin (a name with "stillfront" in it, not
/// the tools' "stillfront-tools" or "stillfront-check") or of the address
/// library (a name that starts with "versionlib"), in folder order. A folder
/// named like one of the files (ending in .dll, .toml or .bin) is left to
/// FindNearMisses.
[[nodiscard]] std::vector<NearMiss> FindDownloads(std::span<const FolderEntry> folder);

/// The files of `folder` that the script extender loads as the plugin `dll`:
/// it loads every DLL in its plugins folder, so `dll` itself, its other-case
/// names and its second downloads all count. Two or more: the plugin is
/// loaded twice. In folder order.
[[nodiscard]] std::vector<std::string> PluginCopies(std::span<const FolderEntry> folder,
                                                    std::string_view dll);

/// A file whose name holds backslashes: a Windows archive's path kept whole
/// as one name by a tool that unpacked it off Windows, so that
/// "Data\SFSE\Plugins\sfse-stillfront.dll" is one file in the folder it was
/// unpacked into, where no program looks for it.
struct BackslashName {
    std::string name;
    /// The folders and the name it was meant to have below that folder, in
    /// order ("Data", "SFSE", "Plugins", "sfse-stillfront.dll").
    std::vector<std::string> meant;
};

/// The files of `folder` whose names hold a backslash, in folder order. Empty
/// and "." parts of a name are left out of `meant`; a name whose parts lead
/// above the folder ("..") or end in a folder's separator is none.
[[nodiscard]] std::vector<BackslashName> FindBackslashNames(std::span<const FolderEntry> folder);

/// What a near miss of `kind` is, as the report says it ("the name in other
/// letter case").
[[nodiscard]] std::string_view NearMissKindText(NearMissKind kind);

} // namespace check
