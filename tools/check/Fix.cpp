/*
 * Builds instructions for putting a problem right and writes them out as plain lines. Each maker
 * below fills one step with an action and the fields that action uses, and Listing later reads
 * those same fields back by switching on the action. The two must agree: a field that a maker
 * leaves unset comes out as an empty column.
 */
#include "Fix.h"

#include <utility>

namespace check {

// An empty text gives a fix without steps, so Listing writes nothing for it rather than a "say"
// line with an empty column.
Fix Say(std::string text) {
    if (text.empty()) {
        return {};
    }
    // The braces nest as fix, list of steps, step. Designated fields must follow the order of
    // their declaration in the step, which is why the makers name them in one common order.
    return {{{.action = FixAction::say, .text = std::move(text)}}};
}

Fix Rename(std::string path, std::string name) {
    return {{{.action = FixAction::rename, .path = std::move(path), .name = std::move(name)}}};
}

// The target folder goes into `to`, where Listing looks for it; Rename's new name goes into `name`
// instead.
Fix Move(std::string path, std::string into) {
    return {{{.action = FixAction::move, .path = std::move(path), .to = std::move(into)}}};
}

// The reason is kept in `text` for other readers of the step: Listing writes the path alone for a
// deletion.
Fix Delete(std::string path, std::string why) {
    return {{{.action = FixAction::remove, .path = std::move(path), .text = std::move(why)}}};
}

Fix DeleteFolder(std::string path, std::string why) {
    return {
        {{.action = FixAction::remove_folder, .path = std::move(path), .text = std::move(why)}}};
}

// Has no `path`, since nothing on the disk is acted on yet: the file `name` from the download goes
// into the folder `to`. `of` is held in the step but is not listed.
Fix Put(Download from, std::string of, std::string name, std::string into) {
    return {{{.action = FixAction::put,
              .to = std::move(into),
              .name = std::move(name),
              .from = from,
              .of = std::move(of)}}};
}

// Here `path` is the file on the disk that gives way, and `name` the one to take from the
// download.
Fix Replace(Download from, std::string of, std::string path, std::string name) {
    return {{{.action = FixAction::replace,
              .path = std::move(path),
              .name = std::move(name),
              .from = from,
              .of = std::move(of)}}};
}

Fix EnableMod(std::string name) {
    return {{{.action = FixAction::enable_mod, .name = std::move(name)}}};
}

Fix DisableMod(std::string name) {
    return {{{.action = FixAction::disable_mod, .name = std::move(name)}}};
}

// Gives the first column of Listing's lines. Both typed actions share "command", so the word alone
// does not lead back to one action. The views are of literals and stay valid.
std::string_view ActionName(FixAction action) noexcept {
    switch (action) {
    case FixAction::rename:
        return "rename";
    case FixAction::move:
        return "move";
    case FixAction::move_everything:
        return "move-everything";
    case FixAction::move_files:
        return "move-files";
    case FixAction::remove:
        return "delete";
    case FixAction::remove_folder:
        return "delete-folder";
    case FixAction::delete_ini_lines:
        return "delete-ini-line";
    case FixAction::typed_move:
    case FixAction::typed_remove:
        return "command";
    case FixAction::put:
        return "put";
    case FixAction::replace:
        return "replace";
    case FixAction::replace_folder:
        return "replace-folder";
    case FixAction::enable_mod:
        return "enable-mod";
    case FixAction::disable_mod:
        return "disable-mod";
    case FixAction::deploy:
        return "deploy";
    case FixAction::in_manager:
        return "in-manager";
    // Leaves the switch for the return below, which also answers for a value outside the
    // enumeration. With no default label, a compiler can warn when a new action lacks its case.
    case FixAction::say:
        break;
    }
    return "say";
}

namespace {

std::string_view DownloadName(Download from) noexcept {
    switch (from) {
    case Download::plugin:
        return "plugin";
    case Download::library:
        return "library";
    case Download::extender:
        return "extender";
    case Download::none:
        break;
    }
    return "none";
}

} // namespace

// Writes one line for each step, in order: the action, then its operands, each after a tab. A step
// that deletes INI lines gives one line for each of them, and a fix without steps gives an empty
// string.
std::string Listing(const Fix& fix) {
    std::string listed;
    // Replacing the extender's loader gives "replace", "extender", the path and "sfse_loader.exe",
    // with tabs between them and a line break at the end.
    const auto line = [&](std::string_view action,
                          std::initializer_list<std::string_view> operands) {
        listed += action;
        for (const std::string_view operand : operands) {
            listed += '\t';
            listed += operand;
        }
        listed += '\n';
    };
    for (const FixStep& step : fix.steps) {
        const std::string_view action = ActionName(step.action);
        switch (step.action) {
        case FixAction::rename:
            line(action, {step.path, step.name});
            break;
        case FixAction::move:
        case FixAction::move_everything:
        case FixAction::move_files:
        case FixAction::deploy:
            line(action, {step.path, step.to});
            break;
        case FixAction::remove:
        case FixAction::remove_folder:
            line(action, {step.path});
            break;
        case FixAction::delete_ini_lines:
            for (const IniLine& ini : step.lines) {
                // The number's text is a temporary that lives until the call ends, long enough
                // because its characters are copied into `listed` within it.
                line(action, {ini.file, std::to_string(ini.line), ini.text});
            }
            break;
        case FixAction::typed_move:
        case FixAction::typed_remove:
            // The command is put together from the step here, so it follows the step's fields as
            // they are when listed.
            line(action, {step.path, TypedCommand(step)});
            break;
        case FixAction::put:
            // The operands stand in the order source, name, target folder; replacing uses source,
            // path, name, so the second column differs in meaning between the two.
            line(action, {DownloadName(step.from), step.name, step.to});
            break;
        case FixAction::replace:
        case FixAction::replace_folder:
            line(action, {DownloadName(step.from), step.path, step.name});
            break;
        case FixAction::enable_mod:
        case FixAction::disable_mod:
            line(action, {step.name});
            break;
        case FixAction::in_manager:
        case FixAction::say:
            line(action, {step.text});
            break;
        }
    }
    return listed;
}

} // namespace check
