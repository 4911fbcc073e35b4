/*
 * Turns a file that is missing where the game looks into report findings that say where it
 * probably is and how to put it right. AddNearMisses reads one folder through the game's view,
 * lets FindNearMisses and PlanNearMissFixes decide, and words each planned action as a finding, in
 * the plan's order. AddModManagerMiss looks for the file inside the mods, enabled or disabled, or
 * in Vortex's staging folders, and adds one finding at most. Both give their result only through
 * the Report passed in.
 */
#include "NearMissLines.h"

#include "GameFiles.h"
#include "ModManagers.h"
#include "System.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <utility>

namespace check {
namespace fs = std::filesystem;
namespace {

// The download a file of the plugin's or the library's name comes from.
Download DownloadOf(std::string_view name) {
    return name.ends_with(".dll") ? Download::plugin : Download::library;
}

// A mod whose files sit one folder too deep, in its own Data folder (the
// usual Mod Organizer 2 install mistake: the manager lays the mod's top over
// the game's Data folder), said with the fix in the manager's terms: the mod
// installed again with Data as its top folder, or its files moved up one
// folder. False when no mod holds `relative` (below Data) so.
bool AddModOneFolderTooDeep(std::string_view key, Subject subject, const GameView& view,
                            const fs::path& relative, Report& report) {
    const fs::path deeper = fs::path("Data") / relative;
    const SeenFile enabled = view.find(deeper);
    // True whenever the enabled search gave nothing usable: a file in no mod, in the overwrite
    // folder, or absent. Only then are the disabled mods searched, and with no hit there the
    // function returns false, so further down the flag does mean a disabled mod.
    const bool disabled =
        enabled.mod == nullptr || enabled.mod->overwrite || !Present(enabled.path);
    const std::optional<SeenFile> found = disabled ? view.in_disabled(deeper) : enabled;
    if (!found) {
        return false;
    }
    const ModLayer& mod = *found->mod;
    const fs::path data = FindIgnoringCase(mod.folder, "Data");
    // The first step does the whole repair by itself; the other two are the way by hand and belong
    // together. Moving comes before removing, as the other way round would delete the mod's files
    // with the folder.
    Fix fix{{{.action = FixAction::in_manager,
              .text = fmt::format(
                  "in Mod Organizer 2, reinstall the mod \"{}\" (right-click it, \"Reinstall "
                  "Mod\") and, in its manual installer, set Data as the mod's top folder "
                  "(right-click Data, \"Set data directory\")",
                  mod.name)},
             {.action = FixAction::move_everything, .path = Shown(data), .to = Shown(mod.folder)},
             {.action = FixAction::remove_folder, .path = Shown(data)}}};
    if (disabled) {
        fix.then(EnableMod(mod.name).steps.front());
    }
    report.add({fmt::format("{}: {}: in the mod \"{}\"{}, one folder too deep: the mod's top "
                            "folder is Data, and Mod Organizer 2 lays the mod's top over the "
                            "game's Data folder (it says the mod has no valid game data)",
                            key, Shown(found->path), mod.name,
                            disabled ? ", which is disabled in the mod manager" : ""),
                Effect::none,
                {},
                std::move(fix),
                subject,
                true});
    return true;
}

} // namespace

// Goes from the narrow explanation to the broad one and stops at the first that fits. The too-deep
// test has to run before the last line: a mod holding Data/SFSE/x.dll has nothing at SFSE/x.dll,
// so it would otherwise be said to be in no mod, and the player told to install it again.
void AddModManagerMiss(std::string_view key, Subject subject, const GameView& view,
                       const fs::path& relative, std::string_view archive, Report& report,
                       std::span<const fs::path> vortex_staging) {
    if (!view.has_mods()) {
        // Vortex's Purge takes its links out of the game's folder and
        // leaves the mod staged: deployed again, it is back; a copy by hand
        // would stay when Vortex purges or deploys another version.
        if (const std::optional<StagedFile> staged =
                FindInVortexStaging(vortex_staging, relative)) {
            report.add({fmt::format("{}: {}: in the mod \"{}\" in Vortex's staging folder, which "
                                    "is not deployed into the game's folder (purged, or never "
                                    "deployed)",
                                    key, Shown(staged->path), Utf8(staged->mod.filename())),
                        Effect::none,
                        {},
                        Fix{{{.action = FixAction::deploy,
                              .path = Shown(staged->mod),
                              .to = Shown(view.game_folder() / "Data")}}},
                        subject,
                        true});
        }
        return;
    }
    // The fix stays inside the manager: a file copied into the game's folder
    // would be installed twice once the mod is enabled.
    if (AddModOneFolderTooDeep(key, subject, view, relative, report)) {
        return;
    }
    if (const std::optional<SeenFile> disabled = view.in_disabled(relative)) {
        report.add({fmt::format("{}: {}: in the mod \"{}\", which is disabled in the mod manager",
                                key, Shown(disabled->path), disabled->mod->name),
                    Effect::none,
                    {},
                    EnableMod(disabled->mod->name),
                    subject,
                    true});
        return;
    }
    report.add({fmt::format("{}: in no mod of the mod manager either", key),
                Effect::none,
                {},
                Say(fmt::format("install {} as a mod in the mod manager and enable it", archive)),
                subject,
                true});
}

// misses, changed, examined and uses share one index; the plan comes back in another order, so its
// entries are matched by name. Findings are gathered in said and reported only at the end, because
// the fix of a deletion may still gain a step once the whole plan is worded.
void AddNearMisses(std::string_view key, Subject subject, const GameView& view,
                   const fs::path& relative_folder, std::string_view wanted, Report& report,
                   std::span<const std::string> alternatives, const NearMissExaminer& examine) {
    // The names in every layer, each at its own path.
    const std::vector<SeenEntry> entries = view.seen(relative_folder);
    const fs::path folder = view.find(relative_folder).path;
    const std::vector<NearMiss> misses = FindNearMisses(Names(entries), wanted, alternatives);
    // A miss may lie in another layer than folder, so its path is taken from its entry, not joined
    // from folder and name.
    const auto path_of = [&](const NearMiss& miss) { return Named(entries, miss.name).file.path; };
    std::vector<fs::file_time_type> changed;
    std::vector<NearMissExamined> examined(misses.size());
    std::vector<NearMissUse> uses;
    for (std::size_t i = 0; i < misses.size(); ++i) {
        const fs::path path = path_of(misses[i]);
        // A time that cannot be read counts as the oldest, so such a file is renamed only when no
        // serving one has a later time.
        changed.push_back(sys::last_changed(path).value_or(fs::file_time_type::min()));
        // These two kinds are never renamed, so there is nothing to examine. They keep the
        // default, serves, and still get a slot in uses so that the indexes stay in step.
        const bool a_file = misses[i].kind != NearMissKind::folder_at_name &&
                            misses[i].kind != NearMissKind::alternative;
        if (examine && a_file) {
            examined[i] = examine(path);
        }
        uses.push_back(examined[i].use);
    }
    const auto examined_of = [&](const NearMiss& miss) -> const NearMissExamined& {
        for (std::size_t i = 0; i < misses.size(); ++i) {
            if (misses[i].name == miss.name) {
                return examined[i];
            }
        }
        return examined.front();
    };
    const std::vector<NearMissFix> plan = PlanNearMissFixes(misses, changed, uses);
    const bool renames = std::any_of(plan.begin(), plan.end(), [](const NearMissFix& planned) {
        return planned.action == NearMissAction::rename;
    });
    std::optional<std::size_t> last_deleted;
    std::vector<Finding> said;
    for (const NearMissFix& planned : plan) {
        const NearMiss& miss = planned.miss;
        const NearMissExamined& seen = examined_of(miss);
        const std::string path = Shown(path_of(miss));
        std::string line =
            fmt::format("{}: beside it: {}: {}", key, miss.name, NearMissKindText(miss.kind));
        Fix fix;
        switch (planned.action) {
        case NearMissAction::none:
            break;
        case NearMissAction::rename:
            fix = Rename(path, std::string(wanted));
            break;
        case NearMissAction::remove:
            // A file that serves is deleted only when another was chosen, so planned.renamed is
            // set here. A damaged one is explained by the examiner's line, if it gave one.
            if (seen.use == NearMissUse::serves) {
                line += fmt::format("; only one can have the name, and {} (changed last) gets it",
                                    planned.renamed);
            }
            fix = Delete(path);
            // The index this finding gets at the push below. It counts in said, not in the plan,
            // as examiner lines sit between: two damaged files with a line each take 0 to 3, and
            // this ends as 2.
            last_deleted = said.size();
            break;
        case NearMissAction::remove_folder:
            fix = DeleteFolder(path);
            break;
        case NearMissAction::replace_folder:
            fix = {{{.action = FixAction::replace_folder,
                     .path = path,
                     .name = std::string(wanted),
                     .from = DownloadOf(wanted)}}};
            break;
        }
        said.push_back({std::move(line), Effect::none, {}, std::move(fix), subject, true});
        if (!seen.line.empty()) {
            said.push_back({seen.line, Effect::none, {}, {}, subject, true});
        }
    }
    // Without a rename, the deletions alone put no file at the wanted name, so the last one also
    // fetches it from the plugin's download. On an earlier deletion the step would come before the
    // clearing is done.
    if (examine && !renames && last_deleted) {
        said[*last_deleted].fix.then(
            Put(Download::plugin, {}, std::string(wanted), Shown(folder)).steps.front());
    }
    for (Finding& finding : said) {
        report.add(std::move(finding));
    }
}

} // namespace check
