/*
 * Reports what the two configuration files are worth and what the plugin will do with them.
 * CheckConfig writes its findings in a fixed order: the state of each file, the warnings of
 * AdviseOnConfig, the state of the plugin, then a line for each element that joins its setting
 * with the game's INI lines. The config has to be loaded beforehand, since its states, parse
 * results and values are read as they stand. The findings go into the caller's Report, and most
 * that ask something of the player carry the step to take.
 */
#include "ConfigCheck.h"

#include "ConfigAdvice.h"
#include "Elements.h"
#include "SFSE/Escape.h"
#include "System.h"

#include <fmt/format.h>

namespace check {

namespace {

// The configuration files as the report names them: on disk, absolute.
struct Shown {
    // Held by reference, so a Shown must not outlive the two files it was made from; CheckConfig
    // keeps it for one call.
    const ConfigFile& default_file;
    const ConfigFile& custom_file;

    [[nodiscard]] std::string_view operator()(std::string_view relative) const {
        // Any name but the custom path counts as the default file, so pass only one of those two
        // names.
        return relative == Config::custom_path ? custom_file.shown : default_file.shown;
    }
    // `text` with each file's relative name replaced by the file as found.
    [[nodiscard]] std::string in(std::string text) const {
        for (const std::string_view relative : {Config::default_path, Config::custom_path}) {
            // The search goes on behind the inserted text. A full path can end in the very name it
            // replaces, and searching from the same place would find that name again without end.
            // If a 6-letter name at 5 becomes a 9-letter path, the next search starts at 14.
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
    // Covers a key that is not set as well as one set to something else, such as a text or a
    // number; in both cases the key's fallback decides.
    if (!found.node.is_boolean()) {
        return "(fallback)";
    }
    return fmt::format("({} = {} in {})", key.path, FormatValue(found.node),
                       shown(SourcePath(found.source)));
}

void FileLines(std::string_view relative, const ConfigFile& file, ConfigFileState state,
               const toml::parse_result& result, Report& report) {
    const Subject subject =
        relative == Config::custom_path ? Subject::custom_config : Subject::default_config;
    const std::string named = fmt::format("{} ({})", file.shown, relative);
    // Two states return from inside the switch; not_present and not_loaded break out of it and
    // share the lines below.
    switch (state) {
    case ConfigFileState::read:
        report.add(fmt::format("config: {}: ok", named));
        return;
    case ConfigFileState::failed: {
        constexpr std::string_view ignored = "every key of this file is ignored";
        const EncodingCheck& encoding = file.encoding;
        // The order matters: trouble with getting at the file is told first, then its encoding,
        // and the parser's error comes last, because a parse error would only be a confusing
        // result of the earlier causes.
        if (file.unreadable) {
            report.add(*file.unreadable);
        } else if (file.is_folder) {
            report.add({fmt::format("config: {}: a folder, not a file; {}", named, ignored),
                        Effect::none,
                        {},
                        DeleteFolder(file.shown, "a file of that name belongs there"),
                        subject});
        } else if (!file.unread.empty()) {
            // The reason is the same kind of line either way, but the step differs: something that
            // is not a file has to go, while a real file is to be written anew.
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
            // The position comes from the encoding check, not from the parser, and points at where
            // the text stops being UTF-8.
            report.add({fmt::format("config: {}: not UTF-8 text (line {}, column {}); {}", named,
                                    encoding.line, encoding.column, ignored),
                        Effect::none,
                        {},
                        Say(fmt::format("{}: {}", file.shown, sys::how_to_save_as_utf8())),
                        subject});
        } else {
            // Asking a parse result for its error is valid only when the parse failed, so this
            // relies on the failed state going together with a failed result.
            const toml::parse_error& error = result.error();
            constexpr std::string_view how = "each key is written Name = true or Name = false";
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
    case ConfigFileState::not_present:
    case ConfigFileState::not_loaded:
        break;
    }
    // Findings about what lies beside the file are passed on only here, so they never show for a
    // file that was read or failed.
    report.add(fmt::format("config: {}: not present", named));
    for (const Finding& near : file.beside) {
        report.add(near);
    }
}

} // namespace

void CheckConfig(const Config& config, const ConfigFile& default_file,
                 const ConfigFile& custom_file, const IniRemovals& ini, const PluginStart& start,
                 Report& report) {
    const Shown shown{default_file, custom_file};
    FileLines(Config::default_path, default_file, config.DefaultState(), config.DefaultResult(),
              report);
    FileLines(Config::custom_path, custom_file, config.CustomState(), config.CustomResult(),
              report);
    // A file that did not parse adds nothing here, so its only line is the one from FileLines.
    for (const ConfigWarning& warning : AdviseOnConfig(config)) {
        const std::string_view file = shown(warning.file);
        // The text needs the replacement too, not just the file in front: a warning about a custom
        // value that hides a default one names the default file inside its words.
        report.add(
            {fmt::format("warning: {}:{}: {}", file, warning.line, shown.in(warning.text)),
             Effect::none,
             {},
             Say(fmt::format("correct line {} of {}, as its warning says", warning.line, file)),
             warning.file == Config::custom_path ? Subject::custom_config
                                                 : Subject::default_config});
    }
    const bool active = ReadFlag(config, Keys::Enable);
    // The first case that holds decides. A plugin that was not loaded is reported as such whatever
    // the files say, and one switched off is reported as off even if the address library cannot be
    // used.
    if (start.not_loaded) {
        report.add("plugin: " + *start.not_loaded);
    } else if (!active) {
        report.add({fmt::format("plugin: off {}", Origin(config, Keys::Enable, shown)),
                    Effect::plugin_off});
    } else if (start.steps_aside) {
        report.add(
            {fmt::format("plugin: steps aside {}: the address library cannot be used for this game",
                         Origin(config, Keys::StopGameIfUnsupported, shown)),
             Effect::not_run,
             "the address library cannot be used, and MainMenu.StopGameIfUnsupported = false lets "
             "the game "
             "start without changes"});
    } else if (start.stop) {
        report.add(std::string(kPluginEndsTheGame));
    } else {
        report.add({"plugin: active", Effect::plugin_active});
    }
    if (start.not_loaded || start.steps_aside) {
        return; // nothing of the plugin's runs
    }
    // Made once for all elements, so whatever it keeps from one call of numbered to the next spans
    // the whole loop; inside the loop it would start afresh each time.
    IniDeletions deletions;
    // The entries of ini belong to the elements by position, so both must keep the same order. A
    // shorter ini is fine: elements past its end count as having no INI line.
    for (std::size_t i = 0; i < Elements::All.size(); ++i) {
        const FlagKey& element = Elements::All[i].key;
        // True means the element stays in the menu. With the plugin off everything is kept,
        // whatever the element's own key says.
        const bool kept = !active || ReadFlag(config, element);
        const std::string why = active ? Origin(config, element, shown) : "(plugin off)";
        std::string line = fmt::format("{}: {} {}", element.subject,
                                       kept ? element.if_true : element.if_false, why);
        // Only the last INI line is named in the report, while the fix below is given all of the
        // element's lines. The pointer leads into the caller's ini, which is not changed here.
        const IniLine* by_ini = i < ini.size() && !ini[i].empty() ? &ini[i].back() : nullptr;
        if (by_ini == nullptr) {
            // The line may be moved from because this branch is its last use; the two branches
            // below still format it.
            report.add({std::move(line), kept ? Effect::keeps : Effect::removes});
        } else if (kept) {
            // The setting and the INI disagree, and the INI wins: the plugin leaves the element
            // alone, yet the game takes it out. This is the one case of the three that carries a
            // fix, listing the INI lines to delete.
            report.add({fmt::format("{}, but the game removes it: {}:{}", line, by_ini->file,
                                    by_ini->line),
                        Effect::ini_removes,
                        {},
                        Fix{{{.action = FixAction::delete_ini_lines,
                              .name = std::string(element.subject),
                              .lines = deletions.numbered(ini[i])}}},
                        Subject::ini});
        } else {
            // Both remove the element, so the outcome is the same with or without the INI line,
            // and the finding counts as a plain removal with no step to take.
            report.add({fmt::format("{}; {}:{} removes it too and is not needed", line,
                                    by_ini->file, by_ini->line),
                        Effect::removes});
        }
    }
}

} // namespace check
