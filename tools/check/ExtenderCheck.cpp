/*
 * Decides from file names and examined faults whether the script extender can start, and puts the
 * answer in the report. IsExtenderRuntime picks the runtimes out of a folder's names, and
 * CheckExtender looks among them for the exact name that ExtenderRuntimeName builds for the game's
 * version. Its result is what the plugin's state depends on: empty when the extender starts, else
 * the reason that no plugin is loaded.
 */
#include "ExtenderCheck.h"

#include "SFSE/AsciiDigits.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace check {

std::string ExtenderRuntimeName(const REL::Version& game) {
    return fmt::format("sfse_{}_{}_{}.dll", game.major, game.minor, game.patch);
}

bool IsExtenderRuntime(std::string_view name) {
    constexpr std::string_view prefix = "sfse_";
    constexpr std::string_view suffix = ".dll";
    // The length test rejects "sfse_.dll", which has no version, and keeps the subtraction below
    // from wrapping where prefix and suffix would overlap.
    if (!name.starts_with(prefix) || !name.ends_with(suffix) ||
        name.size() <= prefix.size() + suffix.size()) {
        return false;
    }
    const std::string_view version =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // For "sfse_1_11_36.dll" the middle is "1_11_36": two underscores and digits otherwise. The
    // loader's name fails already at the suffix. Letter case counts here.
    return std::count(version.begin(), version.end(), '_') == 2 &&
           std::all_of(version.begin(), version.end(),
                       [](char c) { return c == '_' || SFSE::is_ascii_digit(c); });
}

// Missing files and files that cannot be loaded are told apart: `examined` is read just when both
// files are there, so a missing one gives a single finding about installing.
NotLoaded CheckExtender(const REL::Version& game, bool loader_present,
                        std::span<const std::string> runtimes,
                        std::span<const ExtenderFile> examined, Report& report) {
    constexpr std::string_view how = "the game must be started through sfse_loader.exe "
                                     "(or the mod manager's launcher for it)";
    const std::string runtime = ExtenderRuntimeName(game);
    const std::string version = fmt::format("{}.{}.{}", game.major, game.minor, game.patch);
    const bool runtime_present =
        std::find(runtimes.begin(), runtimes.end(), runtime) != runtimes.end();
    if (loader_present && runtime_present) {
        // This line is added even when a fault follows, so the report shows that the files were
        // found before it says what is wrong with them.
        report.add(fmt::format("extender: sfse_loader.exe and {}; {}", runtime, how));
        NotLoaded not_loaded;
        // Each faulty file gets its own finding and its own replacement; the reason returned is
        // the same for one or two.
        for (const ExtenderFile& file : examined) {
            if (file.fault) {
                // Without its loader or its runtime the extender loads no plugin at all.
                report.add(
                    {fmt::format("extender: {}: {}; Windows cannot load it, so the script "
                                 "extender does not start and no plugin runs",
                                 file.shown, *file.fault),
                     Effect::not_run,
                     fmt::format("the script extender cannot start ({} cannot be loaded: {})",
                                 file.name, *file.fault),
                     Replace(Download::extender, version, file.shown, file.name),
                     Subject::extender});
                not_loaded = "not loaded (the script extender cannot start)";
            }
        }
        return not_loaded;
    }
    // Holds views, one of them into `runtime`, which lives until the text is formatted. With both
    // files missing they are joined by " and " in one finding.
    std::vector<std::string_view> lacking;
    if (!loader_present) {
        lacking.emplace_back("sfse_loader.exe");
    }
    std::string others;
    if (!runtime_present) {
        lacking.emplace_back(runtime);
        // Tells an extender for another version from none at all. A runtime that is there while
        // the loader is missing leaves this text empty.
        if (!runtimes.empty()) {
            others = fmt::format(" (only {}, for another game version)", fmt::join(runtimes, ", "));
        }
    }
    report.add(
        {fmt::format("extender: missing {} in the game's folder{}; {}", fmt::join(lacking, " and "),
                     others, how),
         Effect::not_run,
         fmt::format("the script extender for game version {} is not installed", version),
         Say(fmt::format(
             "install the script extender (SFSE) for game version {}: sfse_loader.exe and {} "
             "beside Starfield.exe; then start the game through sfse_loader.exe",
             version, runtime)),
         Subject::extender});
    return "not loaded (no script extender to load it)";
}

} // namespace check
