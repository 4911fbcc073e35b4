/*
 * Turns the reading of a Windows image into one fault sentence for the report, or none. Both entry
 * points let the REL reader parse the bytes and share FaultText for what it finds; the plugin's
 * examination then goes on to the exports and the version record. Each step relies on the one
 * before it, so the first fault ends the examination.
 */
#include "PluginDll.h"

#include "REL/DllFile.h"

#include <fmt/format.h>

namespace check {
namespace {

// The fault in the report's words, for a file Windows is given as `kind`.
std::string FaultText(const REL::dll_file& dll, REL::image_kind kind) {
    using enum REL::dll_fault;
    // The noun follows the kind that was asked for, not what the file turned out to be.
    const std::string_view noun = kind == REL::image_kind::dll ? "DLL" : "program";
    // The fault is dereferenced without a test, so callers must have seen that there is one.
    switch (*dll.fault) {
    case empty:
        return "an empty file (0 bytes)";
    case cut_short:
        return "cut short (a download or a copy that did not finish)";
    case not_an_image:
        return fmt::format("not a Windows {}", noun);
    case for_32_bit:
        return fmt::format("a {} for 32-bit Windows, and the game is 64-bit", noun);
    case other_machine:
        return fmt::format("a {} for another kind of processor (machine 0x{:04X})", noun,
                           dll.machine);
    case not_a_dll:
        return "a Windows program, not a DLL";
    case not_a_program:
        return "a DLL, not a Windows program";
    case no_exports:
        return "a DLL that offers the script extender nothing to call: not a plugin of it";
    case damaged:
        return "damaged (its table of exports lies outside the file)";
    case name_too_long:
        return fmt::format("damaged (an exported name runs on past {} bytes)",
                           REL::max_export_name);
    }
    return fmt::format("not a Windows {}", noun);
}

} // namespace

PluginDll ExaminePluginDll(std::span<const std::byte> file, std::string_view plugin) {
    const REL::dll_file dll = REL::read_dll_file(file);
    if (dll.fault) {
        return {FaultText(dll, REL::image_kind::dll), std::nullopt};
    }
    // Looked up before the loop but dereferenced only after it: the loop returns when this same
    // export is absent.
    const auto record = REL::exported(dll, SFSE::kVersionRecordExport);
    for (const std::string_view name : {SFSE::kVersionRecordExport, SFSE::kLoadExport}) {
        if (!REL::exported(dll, name)) {
            return {fmt::format("a DLL without {}: not a plugin of the script extender", name),
                    std::nullopt};
        }
    }
    const auto identity = SFSE::ReadPluginVersionRecord(*record);
    if (!identity) {
        return {fmt::format("damaged (its {} record is cut short)", SFSE::kVersionRecordExport),
                std::nullopt};
    }
    // A whole record with another name is a fault too, but the name is handed back in
    // `other_plugin`, which sets this case apart from damage.
    if (identity->name != plugin) {
        return {fmt::format("the DLL of another plugin, \"{}\"", identity->name), std::nullopt,
                std::string(identity->name)};
    }
    return {std::nullopt, identity->version};
}

std::optional<std::string> ExamineExtenderFile(std::span<const std::byte> file,
                                               REL::image_kind kind) {
    const REL::dll_file image = REL::read_image_file(file, kind);
    if (!image.fault) {
        return std::nullopt;
    }
    return FaultText(image, kind);
}

} // namespace check
