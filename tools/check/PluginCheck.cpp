/*
 * Turns what the caller found out about the DLL into report lines, each problem with its effect on
 * the start and, where there is one, a fix. CheckPluginPlace judges where the file lies and
 * CheckPluginDll what it contains. Both return a reason when the script extender does not load the
 * plugin and nothing otherwise, and that result agrees with the lines added: a reason goes with
 * Effect::not_run.
 */
#include "PluginCheck.h"

#include <fmt/format.h>
#include <tuple>

namespace check {

NotLoaded CheckPluginPlace(std::string_view expected_utf8, bool present,
                           std::span<const std::string> found_elsewhere, Report& report) {
    // Cuts at the last separator of either kind, so `expected_utf8` needs one: without it the
    // whole text would be taken as the folder.
    const std::string_view folder = expected_utf8.substr(0, expected_utf8.find_last_of("\\/"));
    NotLoaded not_loaded;
    if (present) {
        report.add(fmt::format("dll: {}", expected_utf8));
    } else {
        // A download is offered only when no copy was found; otherwise this line has no fix of its
        // own, because the loop below offers to move the copy found.
        report.add(
            {fmt::format("dll: missing: no {}, where the script extender looks", expected_utf8),
             Effect::not_run, "its DLL is not where the script extender looks",
             found_elsewhere.empty()
                 ? Put(Download::plugin, {}, "sfse-stillfront.dll", std::string(folder))
                 : Fix{},
             Subject::dll});
        not_loaded = "not installed (no DLL where the script extender looks)";
    }
    // With the DLL in place a copy elsewhere is surplus and is to be deleted; without it the copy
    // is moved into `folder`. Effect::none holds in both cases, as the missing DLL has its own
    // line above.
    for (const std::string& place : found_elsewhere) {
        report.add({fmt::format("dll: {}: the script extender never looks there", place),
                    Effect::none,
                    {},
                    present ? Delete(place) : Move(place, std::string(folder)),
                    Subject::dll});
    }
    return not_loaded;
}

Fix DownloadPluginAgain(std::string_view path_utf8) {
    return Replace(Download::plugin, {}, std::string(path_utf8), "sfse-stillfront.dll");
}

NotLoaded CheckPluginDll(std::string_view path_utf8, const PluginDll& dll,
                         const SFSE::PluginIdentity& tool, Report& report) {
    // A fault comes first and ends the check, so the version of a DLL that cannot be loaded is
    // never compared.
    if (dll.fault) {
        report.add({fmt::format("dll: {}: {}; the script extender cannot load it as this plugin",
                                path_utf8, *dll.fault),
                    Effect::not_run, fmt::format("its DLL cannot be loaded ({})", *dll.fault),
                    DownloadPluginAgain(path_utf8), Subject::dll});
        return "not loaded (its DLL cannot be loaded)";
    }
    if (!dll.version || *dll.version == tool.version) {
        return std::nullopt;
    }
    const std::string theirs = dll.version->to_string(".");
    const std::string ours = tool.version.to_string(".");
    const bool older =
        std::tie(dll.version->major, dll.version->minor, dll.version->patch, dll.version->build) <
        std::tie(tool.version.major, tool.version.minor, tool.version.patch, tool.version.build);
    // Another version still loads, hence Effect::none and an empty result. An older plugin can be
    // updated or checked with its own tool; for a newer one only the matching tool is suggested,
    // so that nobody is told to downgrade.
    report.add(
        {fmt::format("dll: {}: {} {}, {} than this check tool ({}): this report says what "
                     "{} does, and {} may do otherwise",
                     path_utf8, tool.name, theirs, older ? "older" : "newer", ours, ours, theirs),
         Effect::none,
         {},
         Say(older ? fmt::format("update the plugin: replace {} with the sfse-stillfront.dll "
                                 "of {} {}, or check with the stillfront-check of {}",
                                 path_utf8, tool.name, ours, theirs)
                   : fmt::format("check with the stillfront-check of {} {} (in its tools "
                                 "archive) instead of this one",
                                 tool.name, theirs)),
         Subject::dll});
    return std::nullopt;
}

} // namespace check
