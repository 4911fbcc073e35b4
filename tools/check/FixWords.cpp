// The fixes' sentences, every one of them: what the report's "fix:" lines
// say (Fix.h). A step's words name its paths as on disk; the report hides
// the account where its lines leave.

#include "Fix.h"

#include <fmt/format.h>

namespace check {
namespace {

// `text` as one word of a POSIX shell, whatever it holds: in single quotes,
// each quote of its own closed, escaped and opened again.
std::string ShellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Nothing can be escaped inside single quotes, so a quote in the text ends the quoted run,
        // adds an escaped quote and starts a new run: it's becomes 'it'\''s'. Backslashes and
        // spaces need no care there, and empty text still gives one word, ''.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// " (WHY)" after a deletion that says why, else nothing.
std::string Why(const std::string& why) {
    return why.empty() ? std::string{} : " (" + why + ")";
}

// Needs at least one entry in the step's lines: with none, the sentence would stop at "delete".
// Two entries are joined by " and", each with its own line number and file.
std::string IniLines(const FixStep& step) {
    std::string text = "to keep the " + step.name + ", delete";
    for (std::size_t i = 0; i < step.lines.size(); ++i) {
        const IniLine& line = step.lines[i];
        text += fmt::format("{} the line \"{}\" (line {}) of {}", i == 0 ? "" : " and", line.text,
                            line.line, line.file);
    }
    return text;
}

std::string StepWords(const FixStep& step) {
    switch (step.action) {
    case FixAction::rename:
        return fmt::format("rename {} to {}", step.path, step.name);
    case FixAction::move:
        return fmt::format("move {} into {}", step.path, step.to);
    case FixAction::move_everything:
        return fmt::format("move everything in {} into {}", step.path, step.to);
    case FixAction::move_files:
        return fmt::format("move the files in {} into {}", step.path, step.to);
    case FixAction::remove:
        return fmt::format("delete {}{}", step.path, Why(step.text));
    case FixAction::remove_folder:
        return fmt::format("delete the folder {}{}", step.path, Why(step.text));
    case FixAction::delete_ini_lines:
        return IniLines(step);
    // The command names its files relative to the step's path, so the sentence must first say
    // which folder to type it in.
    case FixAction::typed_move:
    case FixAction::typed_remove:
        return fmt::format("in a terminal in {} (in Dolphin, Shift+F4 opens one there), type: {}",
                           step.path, TypedCommand(step));
    case FixAction::put:
        return step.from == Download::plugin
                   ? fmt::format("put {} from the plugin's archive into {}", step.name, step.to)
                   : fmt::format("download {} and put {} into {}", step.of, step.name, step.to);
    case FixAction::replace:
        // What the step's `of` holds depends on the download: the extender's case reads it as the
        // game version, the plugin's case does not use it, and the shared sentence below reads it
        // as the thing to download.
        switch (step.from) {
        case Download::plugin:
            return fmt::format("download the plugin again and replace {} with the {} from its "
                               "archive",
                               step.path, step.name);
        case Download::extender:
            return fmt::format("download the script extender (SFSE) for game version {} again "
                               "and replace {} with the {} from its archive",
                               step.of, step.path, step.name);
        // These breaks leave only the inner switch, so both cases reach the return below it.
        case Download::library:
        case Download::none:
            break;
        }
        return fmt::format("download {} again and replace {} with it", step.of, step.path);
    case FixAction::replace_folder:
        return fmt::format("delete the folder {} and put the file {} there", step.path, step.name);
    case FixAction::enable_mod:
        return fmt::format("enable the mod \"{}\" in the mod manager (tick it in its list of mods)",
                           step.name);
    case FixAction::disable_mod:
        return fmt::format(
            "disable the mod \"{}\" in the mod manager (untick it in its list of mods)", step.name);
    case FixAction::deploy:
        return fmt::format("in Vortex, deploy the mods (Deploy Mods on its Mods page): it links "
                           "the files of {} into {}",
                           step.path, step.to);
    // These steps bring their whole sentence in `text`, returned after the switch.
    case FixAction::in_manager:
    case FixAction::say:
        break;
    }
    return step.text;
}

} // namespace

std::string TypedCommand(const FixStep& step) {
    // Any action other than typed_remove is worded as a move, so callers pass only the two typed
    // ones.
    if (step.action == FixAction::typed_remove) {
        return "rm " + ShellQuoted(step.name);
    }
    // For "Data/SFSE/a.dll" the folder is "Data/SFSE"; a target without a slash gives an empty
    // folder, and the mkdir is left out.
    const std::size_t last = step.to.rfind('/');
    const std::string folder = last == std::string::npos ? std::string{} : step.to.substr(0, last);
    // The && keeps mv from running when the folder cannot be made, and -n keeps it from replacing
    // a file already at the target.
    return (folder.empty() ? "" : "mkdir -p " + ShellQuoted(folder) + " && ") + "mv -n " +
           ShellQuoted(step.name) + " " + ShellQuoted(step.to);
}

std::string Words(const Fix& fix) {
    std::string words;
    for (std::size_t i = 0; i < fix.steps.size(); ++i) {
        if (i != 0) {
            // The separator depends on the step before: what follows an in_manager step is an
            // alternative to it, not a next step. Steps A, B (in_manager) and C read "A, then B;
            // or C".
            words += fix.steps[i - 1].action == FixAction::in_manager ? "; or " : ", then ";
        }
        words += StepWords(fix.steps[i]);
    }
    return words;
}

} // namespace check
