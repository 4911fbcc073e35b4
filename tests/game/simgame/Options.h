#pragma once

// What one run of the simulated game does: the scenario, from the command line.
// Options set up the host, the game and the files; events run in the order
// given, after every plugin is loaded.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace simgame {

struct InterfaceSpec {
    bool offered{true};
    std::uint32_t version{1};
};

struct MenuSpec {
    enum class Shape : std::uint8_t { named, no_name_entry, broken_chain, null_menu };
    Shape shape{Shape::named};
    std::string text;
    std::optional<std::uint32_t> length; // the length field when it should differ from the text's
    int indirections{0};
};

struct Event {
    enum class Kind : std::uint8_t {
        message,            // the host's message of type `number`
        menu,               // a menu movie is created
        reset,              // the game sets every element back to its first value
        null_collection,    // the setting-collection variable becomes null
        restore_collection, // and points at the collection again
        storm,              // `number` threads send message 0 and open the main menu `rounds` times
        report,             // print the elements as they are now
    };
    Kind kind{Kind::message};
    std::uint32_t number{0};
    std::uint32_t rounds{0};
    MenuSpec menu;
};

struct PluginLoad {
    std::wstring path; // the DLL to load, or
    std::wstring copy; // the first plugin copied under this file name into the current directory
};

struct Options {
    std::vector<PluginLoad> plugins;
    // The first plugin put into data/sfse/plugins under each of these names;
    // then, as the script extender does, every .dll of that folder is loaded
    // in place of the plugins given.
    std::vector<std::wstring> installed;
    // The script extender's runtime, loaded as Windows loads a DLL before any
    // plugin: one Windows cannot load starts no plugin at all.
    std::optional<std::wstring> runtime;
    std::optional<std::wstring> steam_dll; // loaded before the plugins: the game runs "on Steam"

    // The address library of this game's process.
    bool write_library{true};
    std::optional<std::string>
        library_version; // header version when it should not match the game's
    std::vector<std::uint64_t> omitted_ids;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> moved_ids; // ID, offset to give it instead
    std::optional<std::uint32_t> library_format; // header format when it should not be 2
    std::uint32_t filler_entries{0};
    std::optional<std::uint64_t> library_cut;     // keep only this many bytes of the file
    std::uint32_t pointer_size{8};                // the header's pointer size
    bool library_folder{false};                   // a folder where the file should be
    bool corrupt_entries_before_load{false};      // entries after the header made undecodable ...
    bool corrupt_entries_after_first_load{false}; // ... or only once the first plugin has loaded
    bool precreate_table{false}; // the shared table made by "another plugin" before any load

    std::optional<std::wstring> default_config; // copied to data/sfse/plugins/
    std::optional<std::wstring> custom_config;
    bool custom_config_folder{false};

    InterfaceSpec messaging{true, 1};
    InterfaceSpec trampoline{true, 1};
    InterfaceSpec menu{true, 2};
    InterfaceSpec task{true, 1};
    bool refuse_listener{false};
    bool null_load_record{false};

    std::vector<std::string> missing_logos;
    std::vector<std::string> missing_settings; // left out of the collection's list
    std::uint32_t menu_ui_tag{0x4A};           // display object, managed
    std::uint32_t logo_tag{0x4A};

    bool timing{false};
    bool api_set_names_unknown{false}; // the plugin's GetModuleHandleA knows no API set's name
    std::vector<Event> events;
};

/// The scenario of `argv`, or the reason it cannot be read.
struct parse_result {
    std::optional<Options> options;
    std::string error;
};
[[nodiscard]] parse_result parse_options(int argc, wchar_t** argv);

/// The usage text.
[[nodiscard]] const char* usage();

} // namespace simgame
