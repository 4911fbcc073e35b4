/*
 * Turns fixes into a plan, does the plan's steps with a backup, and undoes them from that backup.
 * PlanFixes decides for each step whether the tool may do it, and DoFixes then runs the allowed
 * ones in order and stops changing things at the first failure. What a step moves, makes, removes
 * or edits is noted in the backup's manifest, and files are copied before they are removed or
 * edited. UndoFixes reads the manifest from its last line to its first, so each change is undone
 * in the state it left behind. The disk is reached through the functions in FixFiles, where an
 * empty Change means success and a text says why it failed.
 */
#include "FixRun.h"

#include "FolderListing.h"
#include "GameFiles.h"
#include "PathIdentity.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace check {
namespace fs = std::filesystem;
namespace {

using Change = FixFiles::Change;

constexpr std::string_view kBackupPrefix = "stillfront-check backup ";
constexpr std::string_view kManifestName = "manifest.txt";
constexpr std::string_view kManifestFirstLine = "stillfront-check backup, version 1";
constexpr std::string_view kKeptFolder = "files";

// A path in the manifest, one line of tab-separated fields whatever it
// holds: '%', tabs and line breaks as %XX.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // '%' is escaped too, or a file really named "a%09b" would read back with a tab; it is
        // written as "a%2509b".
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
}

// Escaped's text read back; a '%' without two hexadecimal digits after it
// (a manifest edited by hand) is kept as it is.
std::string Unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound keeps both digits within the text, and `low` is read only once `high` is a
        // digit. "%25" gives 2 * 16 + 5 = 37, which is '%'; a "%4" at the end stays as it is.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = high < 0 ? -1 : HexDigit(text[i + 2]);
        if (low >= 0) {
            plain += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Splits at the tabs before unescaping, so an escaped tab stays inside its field. There is at
// least one field even for an empty line, which lets Undone take the first without a check.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(Unescaped(line.substr(0, tab)));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

std::string StepWords(const FixStep& step) {
    return Words(Fix{{step}});
}

// Whether `path` is `folder` or below it, both with every link followed.
bool Inside(const fs::path& path, const fs::path& folder, const FixFiles& files) {
    // Only `folder` is resolved here; `path` must come resolved, as OutOfBounds passes it, since
    // the climb goes by the parents in its text.
    const fs::path real_folder = files.resolved(folder);
    for (fs::path at = path;; at = at.parent_path()) {
        if (files.same(at, real_folder)) {
            return true;
        }
        // The root is compared before the climb ends; its parent is itself, so without this stop
        // the loop would not end.
        if (!at.has_relative_path()) {
            return false;
        }
    }
}

// Why the tool may not change `path`: below none of the bounds' folders, or
// in a mod manager's, by its entry's real folder and, where it is a link, by
// where the link leads.
std::optional<std::string> OutOfBounds(const fs::path& path, const FixBounds& bounds,
                                       const FixFiles& files) {
    // Renaming or deleting a link acts on the link, so its own name is kept and only its parent is
    // resolved. The loop then checks the link's target too: a link in the game's folder that leads
    // elsewhere is refused even though the entry is inside.
    const fs::path entry = files.resolved(path.parent_path()) / path.filename();
    for (const fs::path& real : {entry, files.resolved(path)}) {
        // The managers come first because their folder may lie below the game's, where the test
        // for the allowed folders alone would let it pass.
        for (const fs::path& manager : bounds.managers) {
            if (Inside(real, manager, files)) {
                return "it is in a mod manager's folder: the mod manager does it";
            }
        }
        if (std::none_of(bounds.inside.begin(), bounds.inside.end(),
                         [&](const fs::path& folder) { return Inside(real, folder, files); })) {
            return "it is outside the game's folder and the game's Documents";
        }
    }
    return std::nullopt;
}

// The paths a step of the tool's changes.
std::vector<fs::path> PathsOf(const FixStep& step) {
    const fs::path path = fs::u8path(step.path);
    switch (step.action) {
    case FixAction::rename:
        return {path, path.parent_path() / fs::u8path(step.name)};
    case FixAction::move:
    case FixAction::move_everything:
    case FixAction::move_files:
        return {path, fs::u8path(step.to)};
    // For typed steps `path` is the folder the command runs in, and `name` and `to` are relative
    // to it.
    case FixAction::typed_move:
        return {path / fs::u8path(step.name), path / fs::u8path(step.to)};
    case FixAction::typed_remove:
        return {path / fs::u8path(step.name)};
    case FixAction::delete_ini_lines: {
        std::vector<fs::path> paths;
        for (const IniLine& line : step.lines) {
            paths.push_back(fs::u8path(line.file));
        }
        return paths;
    }
    default:
        return {path};
    }
}

// No value means the tool knows how to do the action; PlanFixes still has to check its paths. An
// action added to Done but listed here would never run.
std::optional<std::string> WhyByHand(const FixStep& step) {
    switch (step.action) {
    case FixAction::put:
    case FixAction::replace:
    case FixAction::replace_folder:
        return "it needs a download";
    case FixAction::enable_mod:
    case FixAction::disable_mod:
    case FixAction::deploy:
    case FixAction::in_manager:
        return "the mod manager does it";
    case FixAction::say:
        return "only you can do it";
    default:
        return std::nullopt;
    }
}

// The backup folder and its manifest, written again after every change.
class Backup {
public:
    // Only a reference to `files` is held, so it must outlive the backup.
    Backup(fs::path folder, const FixFiles& files) : folder_(std::move(folder)), files_(files) {}

    // The manifest is saved at once with its first line alone, so a backup without changes can
    // still be read by UndoFixes. An existing folder makes this fail on both systems, which keeps
    // the numbered copies of two runs apart.
    Change open() {
        if (Change failed = files_.make_folder(folder_)) {
            return failed;
        }
        if (Change failed = files_.make_folder(folder_ / kKeptFolder)) {
            return failed;
        }
        return save();
    }
    // The file at `path` kept before it is removed or changed.
    Change keep(const fs::path& path) {
        // Copies are named 1, 2, 3 and so on, so two files of the same name from different folders
        // don't collide; the manifest ties the number to the path.
        const std::string name = std::to_string(++kept_);
        if (Change failed = files_.copy(path, folder_ / kKeptFolder / name)) {
            return failed;
        }
        // Noted only after the copy has succeeded, so the manifest names no copy that was never
        // made.
        return note({"kept", name, Utf8(path)});
    }
    Change note(std::initializer_list<std::string_view> fields) {
        std::string line;
        for (const std::string_view field : fields) {
            if (!line.empty()) {
                line += '\t';
            }
            line += Escaped(field);
        }
        lines_.push_back(std::move(line));
        return save();
    }

private:
    Change save() {
        std::string text = std::string(kManifestFirstLine) + "\n";
        for (const std::string& line : lines_) {
            text += line + "\n";
        }
        // The whole text is written each time, so the manifest on disk already holds the earlier
        // changes if the run stops halfway.
        return files_.write(folder_ / kManifestName, text);
    }

    fs::path folder_;
    const FixFiles& files_;
    std::vector<std::string> lines_;
    int kept_{0};
};

// The folders above `path` that are not there made, the highest first, each noted.
Change MakeFolders(const fs::path& folder, const FixFiles& files, Backup* backup) {
    std::vector<fs::path> missing;
    for (fs::path at = folder; at.has_relative_path() && !files.exists(at); at = at.parent_path()) {
        missing.push_back(at);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (Change failed = files.make_folder(*it)) {
            return failed;
        }
        if (backup != nullptr) {
            if (Change failed = backup->note({"made", Utf8(*it)})) {
                return failed;
            }
        }
    }
    return std::nullopt;
}

Change Moved(const fs::path& from, const fs::path& to, const FixFiles& files, Backup& backup) {
    if (Change failed = files.rename(from, to)) {
        return failed;
    }
    return backup.note({"moved", Utf8(from), Utf8(to)});
}

// `path` removed, a folder with all it holds, each file kept first.
Change Removed(const fs::path& path, const FixFiles& files, Backup& backup) {
    if (!files.exists(path)) {
        return "it is not there";
    }
    if (files.is_folder(path)) {
        // Noted before its contents, so the undo reaches this line after the files are back. It
        // matters for a folder that held nothing, which no kept file would bring back.
        if (Change failed = backup.note({"folder", Utf8(path)})) {
            return failed;
        }
        for (const FolderEntry& entry : files.list(path)) {
            if (Change failed = Removed(path / fs::u8path(entry.name), files, backup)) {
                return failed;
            }
        }
    } else if (Change failed = backup.keep(path)) {
        return failed;
    }
    return files.remove(path);
}

// A line of an INI file as the report names it: without a byte order mark,
// its line end and the blanks around it.
std::string_view Named(std::string_view line, bool first) {
    if (first && line.starts_with("\xEF\xBB\xBF")) {
        line.remove_prefix(3);
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' ||
                             line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

Change DeleteIniLine(const IniLine& line, const FixFiles& files, Backup& backup,
                     std::vector<std::string>& kept) {
    const fs::path path = fs::u8path(line.file);
    std::string bytes;
    if (Change failed = files.read(path, bytes)) {
        return failed;
    }
    std::size_t start = 0;
    for (std::size_t number = 1; number < line.line && start < bytes.size(); ++number) {
        const std::size_t end = bytes.find('\n', start);
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    const std::size_t after = end < bytes.size() ? end + 1 : end;
    // The file may have changed since the report, so the text must still match before anything is
    // kept or written.
    if (start >= bytes.size() ||
        Named(std::string_view(bytes).substr(start, end - start), line.line == 1) != line.text) {
        return fmt::format("line {} is not \"{}\" now", line.line, line.text);
    }
    // One copy per file and run, taken before its first edit. A later copy would hold a
    // half-edited file.
    if (std::find(kept.begin(), kept.end(), line.file) == kept.end()) {
        if (Change failed = backup.keep(path)) {
            return failed;
        }
        kept.push_back(line.file);
    }
    bytes.erase(start, after - start);
    return files.write(path, bytes);
}

// Does one step and gives why it failed; what was done before the failure stays done and noted.
// `kept_ini` is shared by all steps of a run, so that DeleteIniLine copies each INI file once.
Change Done(const FixStep& step, const FixFiles& files, Backup& backup,
            std::vector<std::string>& kept_ini) {
    const fs::path path = fs::u8path(step.path);
    switch (step.action) {
    case FixAction::rename:
        return Moved(path, path.parent_path() / fs::u8path(step.name), files, backup);
    case FixAction::move: {
        const fs::path into = fs::u8path(step.to);
        if (Change failed = MakeFolders(into, files, &backup)) {
            return failed;
        }
        return Moved(path, into / path.filename(), files, backup);
    }
    case FixAction::move_everything:
    case FixAction::move_files: {
        const fs::path into = fs::u8path(step.to);
        // Checked before the target is made, so a missing source leaves no new folder behind.
        if (!files.is_folder(path)) {
            return "it is not a folder";
        }
        if (Change failed = MakeFolders(into, files, &backup)) {
            return failed;
        }
        for (const FolderEntry& entry : files.list(path)) {
            const fs::path name = fs::u8path(entry.name);
            // An entry whose name is taken in `into` stops the step here, as rename refuses to
            // replace; the entries before it are already moved, and the undo moves them back.
            if (Change failed = Moved(path / name, into / name, files, backup)) {
                return Utf8(name) + ": " + *failed;
            }
        }
        return std::nullopt;
    }
    case FixAction::remove:
    case FixAction::remove_folder:
        return Removed(path, files, backup);
    case FixAction::typed_remove:
        return Removed(path / fs::u8path(step.name), files, backup);
    case FixAction::typed_move: {
        const fs::path to = path / fs::u8path(step.to);
        // `to` ends in the file's new name, so only the folders above it are made.
        if (Change failed = MakeFolders(to.parent_path(), files, &backup)) {
            return failed;
        }
        return Moved(path / fs::u8path(step.name), to, files, backup);
    }
    case FixAction::delete_ini_lines:
        for (const IniLine& line : step.lines) {
            if (Change failed = DeleteIniLine(line, files, backup, kept_ini)) {
                return line.file + ": " + *failed;
            }
        }
        return std::nullopt;
    default:
        return "the tool does not do this itself";
    }
}

// One line of the manifest undone.
Change Undone(const std::vector<std::string>& fields, const fs::path& backup, const FixFiles& files,
              std::string& said) {
    // `said` is set before the work in each case, because UndoFixes needs the words for a failure
    // as well.
    const std::string& what = fields.front();
    if (what == "kept" && fields.size() == 3) {
        const fs::path path = fs::u8path(fields[2]);
        said = "put back " + Utf8(path);
        // An edited INI file is still at its path, and copy refuses an existing target, so it is
        // removed first.
        if (files.exists(path)) {
            if (Change failed = files.remove(path)) {
                return failed;
            }
        }
        // The file's folder may have been deleted with it; its "folder" line comes later in the
        // undo, so the folder is made here.
        if (Change failed = MakeFolders(path.parent_path(), files, nullptr)) {
            return failed;
        }
        return files.copy(backup / kKeptFolder / fs::u8path(fields[1]), path);
    }
    if (what == "moved" && fields.size() == 3) {
        said = "moved " + fields[2] + " back to " + fields[1];
        return files.rename(fs::u8path(fields[2]), fs::u8path(fields[1]));
    }
    if (what == "made" && fields.size() == 2) {
        said = "removed the folder " + fields[1] + ", which the fix made";
        // Removes only an empty folder, so the undo fails here if something was put into it after
        // the fix.
        return files.remove(fs::u8path(fields[1]));
    }
    if (what == "folder" && fields.size() == 2) {
        said = "made the folder " + fields[1] + " again";
        const fs::path folder = fs::u8path(fields[1]);
        // Putting back a file has often made the folder already, and that counts as success.
        return files.exists(folder) ? std::nullopt : MakeFolders(folder, files, nullptr);
    }
    said = "a line of the manifest";
    return "it is not one this tool writes";
}

} // namespace

// Changes nothing on disk. The plan keeps every step in its order, also those left to the player,
// with the reason in `by_hand`.
std::vector<PlannedStep> PlanFixes(std::span<const Fix> fixes, const FixBounds& bounds,
                                   const FixFiles& files) {
    std::vector<PlannedStep> plan;
    for (const Fix& fix : fixes) {
        // The other way of a step in the mod manager is the player's too.
        bool after_manager = false;
        for (const FixStep& step : fix.steps) {
            PlannedStep planned{step, WhyByHand(step)};
            // WhyByHand's own reason is kept where it gave one. After an in_manager step, a plain
            // remove in the same fix becomes the player's too, as doing both ways would do the
            // work twice.
            if (!planned.by_hand && after_manager) {
                planned.by_hand = "the mod manager does it";
            }
            // Steps already left to the player have no paths checked. One path out of bounds is
            // enough to hand over the whole step.
            for (const fs::path& path : planned.by_hand ? std::vector<fs::path>{} : PathsOf(step)) {
                if (auto why = OutOfBounds(path, bounds, files)) {
                    planned.by_hand = std::move(why);
                    break;
                }
            }
            // Set after the step itself is planned, so it counts only for those that follow in
            // this fix.
            after_manager = after_manager || step.action == FixAction::in_manager;
            plan.push_back(std::move(planned));
        }
    }
    return plan;
}

std::string PlanListing(std::span<const PlannedStep> plan) {
    std::string listed;
    for (const PlannedStep& planned : plan) {
        const std::string lines = Listing(Fix{{planned.step}});
        // One step can list several lines, such as three deleted INI lines; each gets its own
        // "hand" or "tool" in front.
        for (std::size_t start = 0; start < lines.size();) {
            const std::size_t end = lines.find('\n', start);
            listed +=
                (planned.by_hand ? "hand\t" : "tool\t") + lines.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }
    return listed;
}

std::string BackupName(std::string_view time) {
    return std::string(kBackupPrefix) + std::string(time);
}

// The backup folder is made before any step runs, even if the plan leaves them all to the player.
// Those steps get no line in the outcome.
FixOutcome DoFixes(std::span<const PlannedStep> plan, const fs::path& backup_folder,
                   const FixFiles& files) {
    FixOutcome outcome;
    Backup backup(backup_folder, files);
    std::vector<std::string> kept_ini;
    if (Change failed = backup.open()) {
        outcome.lines.push_back(fmt::format("fix: nothing changed: the backup folder {} cannot be "
                                            "made ({})",
                                            Utf8(backup_folder), *failed));
        outcome.done = false;
        return outcome;
    }
    for (const PlannedStep& planned : plan) {
        if (planned.by_hand) {
            continue;
        }
        const std::string words = StepWords(planned.step);
        // After the first failure the remaining steps are only listed, since a later step may rely
        // on the one that failed.
        if (!outcome.done) {
            outcome.lines.push_back("not done: " + words);
        } else if (Change failed = Done(planned.step, files, backup, kept_ini)) {
            outcome.lines.push_back(fmt::format("failed: {} ({})", words, *failed));
            outcome.done = false;
        } else {
            outcome.lines.push_back("done: " + words);
        }
    }
    outcome.lines.push_back(
        fmt::format("backup: {} holds what {} removed or changed; stillfront-check --undo puts "
                    "it back",
                    Utf8(backup_folder),
                    outcome.done ? "the changes" : "the changes done before the one that failed"));
    return outcome;
}

// The newest is the greatest name as text, so the time given to BackupName must sort as text: "10"
// would come before "9". For equal names the earlier place wins, and no backup gives no value.
std::optional<fs::path> NewestBackup(std::span<const fs::path> places, const FixFiles& files) {
    std::optional<fs::path> newest;
    std::string newest_name;
    for (const fs::path& place : places) {
        for (const FolderEntry& entry : files.list(place)) {
            const fs::path folder = place / fs::u8path(entry.name);
            // A folder without a manifest is passed over, as UndoFixes could not read it.
            if (entry.is_folder && entry.name.starts_with(kBackupPrefix) &&
                entry.name > newest_name && files.exists(folder / kManifestName)) {
                newest = folder;
                newest_name = entry.name;
            }
        }
    }
    return newest;
}

FixOutcome UndoFixes(const fs::path& backup, const FixFiles& files) {
    FixOutcome outcome;
    std::string text;
    if (Change failed = files.read(backup / kManifestName, text)) {
        outcome.lines.push_back(fmt::format("undo: nothing put back: {} cannot be read ({})",
                                            Utf8(backup / kManifestName), *failed));
        outcome.done = false;
        return outcome;
    }
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // The last line counts even without a line end, and a line end at the close of the text
        // adds no empty line.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The first line must match in full, so a manifest with another version in it is refused
    // before anything is touched.
    if (lines.empty() || lines.front() != kManifestFirstLine) {
        outcome.lines.push_back(fmt::format(
            "undo: nothing put back: {} is not a manifest this tool wrote", Utf8(backup)));
        outcome.done = false;
        return outcome;
    }
    // Backwards, stopping before the first line, which is the header. If a fix made a folder and
    // moved a file into it, the file must leave before the folder can be removed.
    for (auto it = lines.rbegin(); it + 1 != lines.rend(); ++it) {
        std::string said;
        if (Change failed = Undone(Fields(*it), backup, files, said)) {
            outcome.lines.push_back(fmt::format(
                "undo: failed: {} ({}); the changes after it in the manifest are put back, the "
                "rest are not, and {} is kept",
                said, *failed, Utf8(backup)));
            // Returning here skips the clean-up, so the kept copies stay for the changes not yet
            // undone.
            outcome.done = false;
            return outcome;
        }
        outcome.lines.push_back("undo: " + said);
    }
    // The backup itself, now that everything in it is back.
    for (const FolderEntry& entry : files.list(backup / kKeptFolder)) {
        (void)files.remove(backup / kKeptFolder / fs::u8path(entry.name));
    }
    (void)files.remove(backup / kKeptFolder);
    (void)files.remove(backup / kManifestName);
    // Fails if anything is left inside, such as a file the player added. The undo still counts as
    // done, and with the manifest gone NewestBackup passes this folder over.
    if (Change failed = files.remove(backup)) {
        outcome.lines.push_back(
            fmt::format("undo: everything is back; the backup folder {} cannot be removed ({})",
                        Utf8(backup), *failed));
    } else {
        outcome.lines.push_back(
            fmt::format("undo: everything is back, and {} is removed", Utf8(backup)));
    }
    return outcome;
}

// Sets only what both systems share; SystemFixFiles starts from this and adds the operations that
// change or read files.
FixFiles FixFilesOfEverySystem() {
    FixFiles files;
    files.resolved = [](const fs::path& path) {
        std::error_code error;
        // Resolves the part of the path that exists and keeps the rest, so a target folder not yet
        // made can be checked against the bounds. On an error the path is used as given.
        fs::path real = fs::weakly_canonical(path, error);
        return error ? path : real;
    };
    files.same = [](const fs::path& a, const fs::path& b) { return SameFolder(a, b); };
    files.list = [](const fs::path& folder) {
        std::error_code error;
        // The error is dropped, so callers see only the entries that come back.
        return ListFolderEntries(folder, error);
    };
    return files;
}

} // namespace check
