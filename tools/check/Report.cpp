/*
 * Builds the lines of the check tool's report, from the game and the script extender to the
 * plugin's DLL, the address library and the configuration. Each check adds findings to one Report
 * and leaves in it what later checks read: a stop, the reason the plugin is not loaded, the fix
 * for the library. CheckLibrary returns the IDs that fail to resolve, and CheckConfig weighs them
 * against the configuration to settle the plugin's line. AddStop words the stop by what
 * CheckConfig left, so it has to run after it.
 */
#include "Report.h"

#include "ConfigAdvice.h"
#include "Elements.h"
#include "GameTypes.h"
#include "IdsUsed.h"
#include "REL/LibraryChecks.h"
#include "REL/LibraryMessages.h"
#include "REL/LibraryName.h"
#include "REL/Table.h"
#include "REL/VersionResource.h"
#include "SFSE/AsciiDigits.h"
#include "SFSE/Escape.h"
#include "System.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <stdexcept>
#include <tuple>

namespace check {
namespace {

namespace messages = REL::database::messages;

// The configuration files as the report names them: on disk, absolute.
struct Shown {
    // Both members are references, so the two files must outlive this object.
    const ConfigFile& default_file;
    const ConfigFile& custom_file;

    // Any name other than the custom file's gives the default file, with no sign that the name was
    // unknown.
    [[nodiscard]] std::string_view operator()(std::string_view relative) const {
        return relative == Config::custom_path ? custom_file.shown : default_file.shown;
    }
    // `text` with each file's relative name replaced by the file as found.
    [[nodiscard]] std::string in(std::string text) const {
        // The search goes on behind the inserted text, because the shown path may itself contain
        // the relative name and would be replaced again without end. If "a.toml" is shown as
        // "C:\x\a.toml", the next search starts 11 characters after the match, not 6.
        for (const std::string_view relative : {Config::default_path, Config::custom_path}) {
            for (std::size_t at = text.find(relative); at != std::string::npos;
                 at = text.find(relative, at + (*this)(relative).size())) {
                text.replace(at, relative.size(), (*this)(relative));
            }
        }
        return text;
    }
};

// "(MainMenu.UI.Delay = false in PATH)", or "(fallback)" when no boolean decides.
std::string Origin(const Config& config, const FlagKey& key, const Shown& shown) {
    const ConfigLookup found = config.Find(key.path);
    if (!found.node.is_boolean()) {
        return "(fallback)";
    }
    return fmt::format("({} = {} in {})", key.path, FormatValue(found.node),
                       shown(SourcePath(found.source)));
}

// Reports one configuration file by its load state. A file that was read gets one line and
// returns; a failed one gets the cause that explains it, with a fix to match; the remaining states
// leave the switch for the "not present" lines at the end.
void FileLines(std::string_view relative, const ConfigFile& file, ConfigFileState state,
               const toml::parse_result& result, Report& report) {
    const Subject subject =
        relative == Config::custom_path ? Subject::custom_config : Subject::default_config;
    const std::string named = fmt::format("{} ({})", file.shown, relative);
    switch (state) {
    case ConfigFileState::read:
        report.add(fmt::format("config: {}: ok", named));
        return;
    case ConfigFileState::failed: {
        constexpr std::string_view ignored = "every key of this file is ignored";
        const EncodingCheck& encoding = file.encoding;
        // The causes are tested from the file itself, through its encoding, to its TOML, and the
        // parse error is consulted only when no earlier cause explains the failure. `unreadable`
        // is already a whole finding and is added as it stands.
        if (file.unreadable) {
            report.add(*file.unreadable);
        } else if (file.is_folder) {
            report.add({fmt::format("config: {}: a folder, not a file; {}", named, ignored),
                        Effect::none,
                        {},
                        DeleteFolder(file.shown, "a file of that name belongs there"),
                        subject});
        } else if (!file.unread.empty()) {
            // The fix turns on `not_a_file`: what is no file has to be deleted to free the name,
            // while a file that could not be read is to be written anew.
            report.add(
                {fmt::format("config: {}: cannot be read ({}); {}", named, file.unread, ignored),
                 Effect::none,
                 {},
                 file.not_a_file
                     ? Delete(file.shown, "a file of that name belongs there")
                     : Say(fmt::format(
                           "write {} anew, as a text file your account may read (each key is "
                           "written Name = true or Name = false)",
                           file.shown)),
                 subject});
        } else if (encoding.encoding == TextEncoding::utf16_le ||
                   encoding.encoding == TextEncoding::utf16_be) {
            report.add({fmt::format("config: {}: saved as UTF-16, not UTF-8; {}", named, ignored),
                        Effect::none,
                        {},
                        Say(fmt::format("{}: {}", file.shown, sys::how_to_save_as_utf8())),
                        subject});
        } else if (encoding.encoding == TextEncoding::not_utf8) {
            report.add({fmt::format("config: {}: not UTF-8 text (line {}, column {}); {}", named,
                                    encoding.line, encoding.column, ignored),
                        Effect::none,
                        {},
                        Say(fmt::format("{}: {}", file.shown, sys::how_to_save_as_utf8())),
                        subject});
        } else {
            const toml::parse_error& error = result.error();
            constexpr std::string_view how = "each key is written Name = true or Name = false";
            // toml++ numbers lines from 1, so a 0 here means that the error has no position.
            const std::uint32_t line = error.source().begin.line;
            // An error with no position (a key of too many parts) names what
            // to correct instead of a line.
            report.add(
                {fmt::format("config: {}: {}; {}", named, DescribeParseError(error), ignored),
                 Effect::none,
                 {},
                 Say(line == 0
                         ? fmt::format("correct \"{}\" in {} ({})",
                                       SFSE::escape_control(error.description()), file.shown, how)
                         : fmt::format("correct line {} of {} ({})", line, file.shown, how)),
                 subject});
        }
        return;
    }
    // Neither state leaves a parse result to describe, so `result` is not touched for them.
    case ConfigFileState::not_present:
    case ConfigFileState::not_loaded:
        break;
    }
    report.add(fmt::format("config: {}: not present", named));
    // These follow the "not present" line, so that the player reads what was found beside the file
    // right after learning that the file itself is absent.
    for (const Finding& near : file.beside) {
        report.add(near);
    }
}

} // namespace

// Folds the text of a message box into one report line. "a \r\nb" becomes "a / b": the carriage
// return is dropped, then the newline takes away the space before it and adds the slash. An empty
// line between two others leaves two slashes, "a / / b".
std::string OneLine(std::string_view message) {
    std::string out;
    for (const char c : message) {
        if (c == '\n') {
            // A line that ends in a space would leave two before the slash.
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
            }
            out += " / ";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

std::string ExtenderRuntimeName(const REL::Version& game) {
    return fmt::format("sfse_{}_{}_{}.dll", game.major, game.minor, game.patch);
}

// Tests the shape of the name alone: between prefix and suffix only digits and exactly two
// underscores may stand. "sfse_1_2_3.dll" passes, "sfse_loader.dll" does not. Whether the version
// is the game's is left to CheckExtender, which compares whole names.
bool IsExtenderRuntime(std::string_view name) {
    constexpr std::string_view prefix = "sfse_";
    constexpr std::string_view suffix = ".dll";
    // The length test refuses a name with nothing between its ends: "sfse_.dll" has 9 characters,
    // just the 5 of the prefix and the 4 of the suffix.
    if (!name.starts_with(prefix) || !name.ends_with(suffix) ||
        name.size() <= prefix.size() + suffix.size()) {
        return false;
    }
    const std::string_view version =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::count(version.begin(), version.end(), '_') == 2 &&
           std::all_of(version.begin(), version.end(),
                       [](char c) { return c == '_' || SFSE::is_ascii_digit(c); });
}

// The loader and the runtime for this very game version must both be there; only then is it judged
// whether Windows can load them. A missing file and a faulty one both set `not_loaded`, by which
// CheckConfig and AddStop know that no plugin runs.
void CheckExtender(const REL::Version& game, bool loader_present,
                   std::span<const std::string> runtimes, std::span<const ExtenderFile> examined,
                   Report& report) {
    constexpr std::string_view how = "the game must be started through sfse_loader.exe "
                                     "(or the mod manager's launcher for it)";
    const std::string runtime = ExtenderRuntimeName(game);
    const std::string version = fmt::format("{}.{}.{}", game.major, game.minor, game.patch);
    const bool runtime_present =
        std::find(runtimes.begin(), runtimes.end(), runtime) != runtimes.end();
    if (loader_present && runtime_present) {
        report.add(fmt::format("extender: sfse_loader.exe and {}; {}", runtime, how));
        // The loop does not end at the first fault: with both files faulty, each gets its own
        // finding and its own replacement.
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
                report.not_loaded = "not loaded (the script extender cannot start)";
            }
        }
        return;
    }
    // Holds views of a literal and of `runtime`, which lives until the method returns.
    std::vector<std::string_view> lacking;
    if (!loader_present) {
        lacking.emplace_back("sfse_loader.exe");
    }
    // Filled only when the right runtime is lacking and others are there. For game version 1.2.3
    // with only sfse_1_2_2.dll found, the line says that sfse_1_2_3.dll is missing and adds "(only
    // sfse_1_2_2.dll, for another game version)". With just the loader missing it stays empty.
    std::string others;
    if (!runtime_present) {
        lacking.emplace_back(runtime);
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
    report.not_loaded = "not loaded (no script extender to load it)";
}

// The copies found elsewhere decide the fix. With the DLL missing and no copy anywhere, the fix is
// to download it; with a copy, the "missing" finding carries no fix, since the copy's own finding
// says to move it. With the DLL in place, each copy is to be deleted instead.
void CheckPluginPlace(std::string_view expected_utf8, bool present,
                      std::span<const std::string> found_elsewhere, Report& report) {
    // The path up to its last separator of either kind: "C:\a\b.dll" gives "C:\a". A path with no
    // separator is taken whole.
    const std::string_view folder = expected_utf8.substr(0, expected_utf8.find_last_of("\\/"));
    if (present) {
        report.add(fmt::format("dll: {}", expected_utf8));
    } else {
        report.add(
            {fmt::format("dll: missing: no {}, where the script extender looks", expected_utf8),
             Effect::not_run, "its DLL is not where the script extender looks",
             found_elsewhere.empty()
                 ? Put(Download::plugin, {}, "sfse-stillfront.dll", std::string(folder))
                 : Fix{},
             Subject::dll});
        // A reason left by an earlier check stays, so a missing script extender is still given as
        // the cause when the DLL is missing too.
        if (!report.not_loaded) {
            report.not_loaded = "not installed (no DLL where the script extender looks)";
        }
    }
    for (const std::string& place : found_elsewhere) {
        report.add({fmt::format("dll: {}: the script extender never looks there", place),
                    Effect::none,
                    {},
                    present ? Delete(place) : Move(place, std::string(folder)),
                    Subject::dll});
    }
}

// Gives the version only when the resource can be read and its text parses. Both failures record a
// stop with the same reason and fix; they differ in the text of the box, which is the module's
// message for the first and the parser's for the second.
std::optional<REL::Version> CheckGame(const REL::file_reader& executable, std::int32_t platform,
                                      Report& report) {
    constexpr std::string_view why = "the game's version cannot be read from Starfield.exe";
    const Fix fix =
        Say("let Steam or the Xbox app verify the game's files (Starfield.exe is damaged)");
    const REL::version_resource_result text = REL::read_product_version(executable);
    if (!text) {
        report.add(fmt::format("game: not found ({})", text.error->detail));
        report.stop_with({std::string(REL::module_message(text.error->what)), std::string(why), fix,
                          Subject::game});
        return std::nullopt;
    }
    // A throw from the parser ends here as a report line and a stop, so the caller sees both kinds
    // of failure as an empty result.
    try {
        const REL::Version version = REL::parse_product_version(text.product_version);
        report.add(fmt::format("game: {} {}", version.to_string("."),
                               REL::database::platform_name(platform)));
        return version;
    } catch (const std::exception& e) {
        report.add(
            fmt::format("game: not found (its ProductVersion cannot be read: {})", e.what()));
        report.stop_with({e.what(), std::string(why), fix, Subject::game});
        return std::nullopt;
    }
}

// Runs the plugin's load checks on the address library and returns a failure for each game ID that
// does not resolve. An empty result has two meanings: every ID resolved, or the library could not
// be used at all, in which case a stop was recorded. A failing ID records no stop here, because
// only CheckConfig knows whether the configuration uses it.
std::vector<REL::database::load_failure>
CheckLibrary(std::string_view path_utf8, const LibraryFile& file, const REL::Version& game,
             std::int32_t platform, std::uint64_t image_size, Report& report) {
    // These lines carry neither effect nor fix: what a fault does to the start, and what to do
    // about it, goes with the stop.
    const auto line = [&](std::string_view what) {
        report.add({fmt::format("library: {}: {}", path_utf8, what),
                    Effect::none,
                    {},
                    {},
                    Subject::library});
    };
    const std::string_view folder = path_utf8.substr(0, path_utf8.find_last_of("\\/"));
    // The 1 skips the separator. For "C:\g\lib.bin" the folder has 4 characters and the name
    // starts at 5. Without a separator the folder is the whole path, nothing is skipped and the
    // name is empty.
    const std::string_view name =
        path_utf8.substr(folder.size() + (folder.size() < path_utf8.size() ? 1 : 0));
    const std::string download =
        fmt::format("the address library for game version {} ({})", game.to_string("."),
                    REL::database::platform_name(platform));
    const Fix replace = Replace(Download::library, download, std::string(path_utf8), {});
    // Set before the switch, so that it is there on every way out: CheckConfig offers the same fix
    // when an ID in use does not resolve.
    report.replace_library = replace;
    const auto stop = [&](std::string message, std::string why, Fix fix) {
        report.stop_with({std::move(message), std::move(why), std::move(fix), Subject::library});
    };
    switch (file.state) {
    case LibraryFile::State::missing:
        line("missing");
        stop(messages::missing_file(path_utf8), "no address library for this game version",
             Put(Download::library, download, std::string(name), std::string(folder)));
        return {};
    case LibraryFile::State::folder:
        // The plugin takes anything at the path for its file and fails to open it.
        line("a folder, not a file");
        // One fix of two steps whose order matters: the file cannot take the name while the folder
        // still holds it. Only the first step of the second fix is taken over.
        stop(std::string(messages::open_failed), "the address library cannot be opened",
             DeleteFolder(std::string(path_utf8))
                 .then(Put(Download::library, download, std::string(name), std::string(folder))
                           .steps.front()));
        return {};
    case LibraryFile::State::unopenable:
        line(fmt::format("cannot be opened ({})", file.reason));
        stop(std::string(messages::open_failed), "the address library cannot be opened", replace);
        return {};
    case LibraryFile::State::read:
        break;
    }
    // The plugin's own checks, in its order.
    REL::database::checked_file checked =
        REL::database::check_file(file.bytes, {game, platform, std::string(path_utf8)});
    // For a wrong version the line can name the one in the file's header. Any other failure is
    // reported as damage and is expected to carry an `error`, which is dereferenced without a
    // test.
    if (checked.failure) {
        if (checked.failure->check == REL::database::load_check::version) {
            line(fmt::format("made for {}", checked.file.header.version.to_string(".")));
            stop(std::move(checked.failure->message),
                 "the address library is made for another game version", replace);
        } else {
            line(fmt::format("damaged: {}", REL::database::to_string(*checked.failure->error)));
            stop(std::move(checked.failure->message), "the address library is damaged", replace);
        }
        return {};
    }
    std::vector<REL::database::entry_t>& entries = checked.file.entries;
    // Tested before the lookups, or one empty table would be reported as a long list of lacking
    // IDs.
    if (entries.empty()) {
        // A shared table of no bytes cannot be made.
        line("damaged: it holds no entries");
        stop(std::string(messages::mapping_failed), "the address library holds no entries",
             replace);
        return {};
    }
    // Sorts in place, since `entries` refers into `checked`, and does so ahead of the loop, so
    // that each lookup sees the same ordered table.
    REL::database::sort_table(entries, checked.file.sorted);
    // Headers too short to give the image's size leave the offsets unchecked.
    const auto image = image_size != 0 ? std::optional(image_size) : std::nullopt;
    std::vector<REL::database::load_failure> failing;
    // Goes through all known IDs instead of ending at the first failure, so that the report names
    // each one that fails, whatever the configuration uses.
    for (const std::uint64_t id : GameId::All) {
        if (auto resolved = REL::database::resolve(entries, id, image); !resolved) {
            line(resolved.failure->check == REL::database::load_check::id_present
                     ? fmt::format("lacks ID {}", id)
                     : resolved.failure->message);
            // Moved only now, because the line above still reads the failure's message.
            failing.push_back(std::move(*resolved.failure));
        }
    }
    if (failing.empty()) {
        line(fmt::format("ok, {} entries", entries.size()));
    }
    return failing;
}

// Has to run after the other checks, whose `not_loaded`, `stop` and `replace_library` it reads. It
// reports the files and the advice on them, looks for a failing ID that this configuration uses,
// settles on one line for the plugin, and then lists the elements unless nothing of the plugin's
// runs.
void CheckConfig(const Config& config, std::span<const REL::database::load_failure> failing_ids,
                 const ConfigFile& default_file, const ConfigFile& custom_file,
                 const IniRemovals& ini, Report& report) {
    const Shown shown{default_file, custom_file};
    FileLines(Config::default_path, default_file, config.DefaultState(), config.DefaultResult(),
              report);
    FileLines(Config::custom_path, custom_file, config.CustomState(), config.CustomResult(),
              report);
    // A warning names its file by the relative name: `shown` turns it into the path for the text,
    // while the subject is chosen by the name itself.
    for (const ConfigWarning& warning : AdviseOnConfig(config)) {
        const std::string_view file = shown(warning.file);
        report.add(
            {fmt::format("warning: {}:{}: {}", file, warning.line, shown.in(warning.text)),
             Effect::none,
             {},
             Say(fmt::format("correct line {} of {}, as its warning says", warning.line, file)),
             warning.file == Config::custom_path ? Subject::custom_config
                                                 : Subject::default_config});
    }
    const bool active = ReadFlag(config, Keys::Enable);
    // The first ID the plugin would fail to resolve with this configuration.
    for (const std::uint64_t id : IdsUsed(config)) {
        const auto failing =
            std::find_if(failing_ids.begin(), failing_ids.end(),
                         [id](const REL::database::load_failure& f) { return f.id == id; });
        if (failing != failing_ids.end()) {
            report.stop_with({failing->message,
                              "the address library lacks an entry the plugin uses",
                              report.replace_library, Subject::library});
            break;
        }
    }
    // A library it cannot use, with the key false: the plugin changes nothing.
    report.steps_aside = active && report.stop && !ReadFlag(config, Keys::StopGameIfUnsupported);
    // One branch runs, and the order ranks the causes. A plugin that is not loaded reads no key,
    // so that comes before "off". "Off" comes before a recorded stop, which AddStop still reports
    // in its own line.
    if (report.not_loaded) {
        report.add("plugin: " + *report.not_loaded);
    } else if (!active) {
        report.add({fmt::format("plugin: off {}", Origin(config, Keys::Enable, shown)),
                    Effect::plugin_off});
    } else if (report.steps_aside) {
        report.add(
            {fmt::format("plugin: steps aside {}: the address library cannot be used for this game",
                         Origin(config, Keys::StopGameIfUnsupported, shown)),
             Effect::not_run,
             "the address library cannot be used, and MainMenu.StopGameIfUnsupported = false lets "
             "the game "
             "start without changes"});
    } else if (report.stop) {
        report.add(std::string(kPluginEndsTheGame));
    } else {
        report.add({"plugin: active", Effect::plugin_active});
    }
    if (report.not_loaded || report.steps_aside) {
        return; // nothing of the plugin's runs
    }
    // One object serves the whole loop and is asked for the lines of each kept element that the
    // game's ini removes, in the order of the elements.
    IniDeletions deletions;
    for (std::size_t i = 0; i < Elements::All.size(); ++i) {
        const FlagKey& element = Elements::All[i].key;
        // With the plugin off, each element counts as kept, whatever its own key says.
        const bool kept = !active || ReadFlag(config, element);
        const std::string why = active ? Origin(config, element, shown) : "(plugin off)";
        std::string line = fmt::format("{}: {} {}", element.subject,
                                       kept ? element.if_true : element.if_false, why);
        // Entry i of `ini` belongs to element i, and an index past its end counts as no lines. Of
        // several lines the last is quoted, while the fix below is given all of them.
        const IniLine* by_ini = i < ini.size() && !ini[i].empty() ? &ini[i].back() : nullptr;
        if (by_ini == nullptr) {
            report.add({std::move(line), kept ? Effect::keeps : Effect::removes});
        } else if (kept) {
            // The ini wins over the plugin here: leaving an element alone does not bring back what
            // the game itself removes. This is the one outcome for an element that needs a fix.
            report.add({fmt::format("{}, but the game removes it: {}:{}", line, by_ini->file,
                                    by_ini->line),
                        Effect::ini_removes,
                        {},
                        Fix{{{.action = FixAction::delete_ini_lines,
                              .name = std::string(element.subject),
                              .lines = deletions.numbered(ini[i])}}},
                        Subject::ini});
        } else {
            // Plugin and ini agree, so the outcome is the same as without the ini line and no fix
            // is given.
            report.add({fmt::format("{}; {}:{} removes it too and is not needed", line,
                                    by_ini->file, by_ini->line),
                        Effect::removes});
        }
    }
}

// Words the recorded stop by whether its box would appear. A plugin that is not loaded or steps
// aside shows none, so those two findings have no effect and no reason and keep only the fix.
// Without a stop nothing is added.
void AddStop(Report& report) {
    if (!report.stop) {
        return;
    }
    Stop& stop = *report.stop;
    const std::string box = OneLine(stop.message);
    // Tested first because both may hold at once: CheckConfig sets `steps_aside` without regard to
    // `not_loaded`, and a plugin that is not loaded cannot step aside.
    if (report.not_loaded) {
        report.add(
            {"would stop once the plugin loads: " + box, Effect::none, {}, stop.fix, stop.subject});
    } else if (report.steps_aside) {
        report.add(
            {"would start without changes: " + box, Effect::none, {}, stop.fix, stop.subject});
    } else {
        report.add({"would stop: " + box, Effect::stops, stop.why, stop.fix, stop.subject});
    }
}

Fix DownloadPluginAgain(std::string_view path_utf8) {
    return Replace(Download::plugin, {}, std::string(path_utf8), "sfse-stillfront.dll");
}

// A fault gives a finding that the plugin does not run, and ends the check. A DLL of the tool's
// own version adds nothing. Any other version gets a finding without effect, since the DLL still
// loads and only the report's predictions are in doubt.
void CheckPluginDll(std::string_view path_utf8, const PluginDll& dll,
                    const SFSE::PluginIdentity& tool, Report& report) {
    if (dll.fault) {
        report.add({fmt::format("dll: {}: {}; the script extender cannot load it as this plugin",
                                path_utf8, *dll.fault),
                    Effect::not_run, fmt::format("its DLL cannot be loaded ({})", *dll.fault),
                    DownloadPluginAgain(path_utf8), Subject::dll});
        // As in CheckPluginPlace, a reason that an earlier check left is not overwritten.
        if (!report.not_loaded) {
            report.not_loaded = "not loaded (its DLL cannot be loaded)";
        }
        return;
    }
    if (!dll.version || *dll.version == tool.version) {
        return;
    }
    const std::string theirs = dll.version->to_string(".");
    const std::string ours = tool.version.to_string(".");
    const bool older =
        std::tie(dll.version->major, dll.version->minor, dll.version->patch, dll.version->build) <
        std::tie(tool.version.major, tool.version.minor, tool.version.patch, tool.version.build);
    // The fix leads towards the newer side. An older DLL can be updated to the tool's version, or
    // checked with the tool of its own; for a newer DLL only the matching tool is offered.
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
}

} // namespace check
