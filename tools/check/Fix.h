#pragma once

// A fix as a value: what to do, and to which paths or lines, step by step.
// The report words it (Words, in FixWords.cpp: the one place of its
// sentences), the layouts test and `stillfront-check --fix` do it from the
// same value (Listing's plain lines, FixRun.h). Paths are as on disk (UTF-8,
// the system's separators), never hidden: the report hides the account
// where its lines leave (PasteSafe.h). Platform-free.

#include "GameIni.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace check {

/// What one step does.
enum class FixAction : std::uint8_t {
    rename,           // `path` to the name `name`, in its folder
    move,             // `path` into the folder `to`
    move_everything,  // everything in the folder `path` into the folder `to`
    move_files,       // the files in the folder `path` into the folder `to` (the same, other words)
    remove,           // `path`, whatever it is ("delete PATH")
    remove_folder,    // the folder `path`, with all it holds
    delete_ini_lines, // `lines` of the game's INI files, to keep the element `name`
    typed_move,       // `path` to the path `to` (its folders made), as a command to type
    typed_remove,     // `path`, as a command to type
    put,              // the file `name` from its download (`from`) into the folder `to`
    replace,          // `path` with the file `name` from its download (`from`)
    replace_folder,   // the folder `path` deleted and the file `name` put there (`from`)
    enable_mod,       // the mod `name` enabled in the mod manager
    disable_mod,      // the mod `name` disabled in the mod manager
    deploy,           // Vortex deploys its mods: the files of `path` linked into `to`
    in_manager,       // `text`, in the mod manager; the steps after it are the other way
    say,              // `text`: what only the player or another program can do
};

/// Where a file that a step puts comes from.
enum class Download : std::uint8_t {
    none,
    plugin,   // the plugin's archive
    library,  // the address library; `of` names it ("for game version V (PLATFORM)")
    extender, // the script extender's archive; `of` names the game version
};

struct FixStep {
    FixAction action{FixAction::say};
    std::string path{};
    std::string to{};
    std::string name{};
    std::string text{}; // for say and in_manager; after a deletion, why ("(...)")
    std::vector<IniLine> lines{};
    Download from{Download::none};
    std::string of{};

    bool operator==(const FixStep&) const = default;
};

/// One fix: its steps in their order (none: no fix).
struct Fix {
    std::vector<FixStep> steps{};

    [[nodiscard]] bool empty() const noexcept { return steps.empty(); }
    /// The same fix with `step` done after the others.
    Fix& then(FixStep step) {
        steps.push_back(std::move(step));
        return *this;
    }
    bool operator==(const Fix&) const = default;
};

/// Fixes of one step, by their action (Say of no text: no fix).
[[nodiscard]] Fix Say(std::string text);
[[nodiscard]] Fix Rename(std::string path, std::string name);
[[nodiscard]] Fix Move(std::string path, std::string into);
[[nodiscard]] Fix Delete(std::string path, std::string why = {});
[[nodiscard]] Fix DeleteFolder(std::string path, std::string why = {});
[[nodiscard]] Fix Put(Download from, std::string of, std::string name, std::string into);
[[nodiscard]] Fix Replace(Download from, std::string of, std::string path, std::string name);
[[nodiscard]] Fix EnableMod(std::string name);
[[nodiscard]] Fix DisableMod(std::string name);

/// The fix in the player's words: its steps joined by ", then " (a step in
/// the mod manager by "; or " to the other way after it). Empty for none.
[[nodiscard]] std::string Words(const Fix& fix);

/// The fix's steps in a plain form for programs, one a line, its action
/// then its operands, each after a tab (a deleted INI line is a step of its
/// own: "delete-ini-line FILE NUMBER TEXT"); a typed command is
/// "command FOLDER COMMAND".
[[nodiscard]] std::string Listing(const Fix& fix);

/// The command a typed step's words hold, run in the folder `path`: `name`
/// deleted there, or moved to `to` (relative, '/' between its folders) once
/// the folders above that are made; each word quoted for a POSIX shell.
[[nodiscard]] std::string TypedCommand(const FixStep& step);

/// The action's name in Listing.
[[nodiscard]] std::string_view ActionName(FixAction action) noexcept;

} // namespace check
