// simgame: the SFSE host and the game, simulated, for one scenario. It writes
// the address library of its own process, loads the plugin DLLs as the host
// does, then plays the scenario's events (host messages, menu movies) over
// its own settings and UI object, and prints what happened, line by line, for
// a test to compare. A plugin that ends the process leaves the lines printed
// up to that point and its exit code.

#include "AddressLibrary.h"
#include "Game.h"
#include "Host.h"
#include "Options.h"
#include "Text.h"
#include "TextHeap.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwctype>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <io.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

using namespace simgame;

void place_configs(const Options& options) {
    const std::filesystem::path folder = plugins_folder();
    std::filesystem::create_directories(folder);
    if (options.default_config) {
        std::filesystem::copy_file(*options.default_config, folder / L"sfse-stillfront.toml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    if (options.custom_config) {
        std::filesystem::copy_file(*options.custom_config, folder / L"sfse-stillfront_custom.toml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    if (options.custom_config_folder) {
        std::filesystem::create_directories(folder / L"sfse-stillfront_custom.toml");
    }
}

// The DLLs loaded as plugins: those given (a copy of the first made where
// asked), or, with plugins installed, every .dll of the plugins folder in
// the order of their names, as the script extender loads them.
std::vector<std::wstring> plugin_paths(const Options& options) {
    std::vector<std::wstring> paths;
    if (options.installed.empty()) {
        for (const PluginLoad& plugin : options.plugins) {
            if (plugin.path.empty()) {
                const std::filesystem::path copy = std::filesystem::current_path() / plugin.copy;
                std::filesystem::copy_file(options.plugins.front().path, copy,
                                           std::filesystem::copy_options::overwrite_existing);
                paths.push_back(copy.wstring());
            } else {
                paths.push_back(plugin.path);
            }
        }
        return paths;
    }
    const std::filesystem::path folder = plugins_folder();
    for (const std::wstring& name : options.installed) {
        std::filesystem::copy_file(options.plugins.front().path, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(folder)) {
        std::wstring extension = entry.path().extension().wstring();
        std::transform(extension.begin(), extension.end(), extension.begin(), towlower);
        if (entry.is_regular_file() && extension == L".dll") {
            paths.push_back(entry.path().wstring());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string menu_label(const MenuSpec& spec) {
    switch (spec.shape) {
    case MenuSpec::Shape::null_menu:
        return "(null record)";
    case MenuSpec::Shape::no_name_entry:
        return "(no name entry)";
    case MenuSpec::Shape::broken_chain:
        return "(chain without end)";
    case MenuSpec::Shape::named:
        break;
    }
    std::string label = spec.text;
    if (spec.length) {
        label += fmt::format(" length={}", *spec.length);
    }
    if (spec.indirections > 0) {
        label += fmt::format(" indirections={}", spec.indirections);
    }
    return label;
}

void storm(std::uint32_t threads, std::uint32_t rounds) {
    MenuSpec main_menu;
    main_menu.text = "MainMenu";
    GameMenu* menu = make_menu(main_menu);
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    set_quiet_calls(true);
    for (std::uint32_t i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            while (!go) {
                std::this_thread::yield();
            }
            for (std::uint32_t round = 0; round < rounds; ++round) {
                send_message(0);
                create_menu_movie(menu);
            }
        });
    }
    go = true;
    for (std::thread& worker : workers) {
        worker.join();
    }
    set_quiet_calls(false);
}

void run_event(const Event& event) {
    switch (event.kind) {
    case Event::Kind::message:
        say(fmt::format("event message {}", event.number));
        send_message(event.number);
        break;
    case Event::Kind::menu:
        say("event menu " + menu_label(event.menu));
        create_menu_movie(make_menu(event.menu));
        break;
    case Event::Kind::reset:
        say("event reset");
        reset_game();
        break;
    case Event::Kind::null_collection:
        say("event null collection");
        SettingCollectionGlobal = nullptr;
        break;
    case Event::Kind::restore_collection:
        say("event restore collection");
        restore_collection();
        break;
    case Event::Kind::storm:
        say(fmt::format("event storm threads={} rounds={}", event.number, event.rounds));
        storm(event.number, event.rounds);
        break;
    case Event::Kind::report:
        say("event report");
        report_elements();
        break;
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // Text exactly as written, also the plugin's box capture (the C run time's
    // streams are shared with the DLL): no "\n" becomes "\r\n" on the way.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const parse_result parsed = parse_options(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), usage());
        return 2;
    }
    const Options& options = *parsed.options;
    start_game(options);
    say(fmt::format("game text heap {}", game_text_heap()));
    start_host(options);

    bool steam = false;
    if (options.steam_dll) {
        steam = LoadLibraryW(options.steam_dll->c_str()) != nullptr;
        say(fmt::format("steam {}", steam ? "loaded" : "failed"));
    }

    LibraryFile library;
    if (options.write_library) {
        library = write_library(options, steam);
        if (options.timing) {
            report_decode_timing(library);
        }
        if (options.precreate_table) {
            precreate_table(library, steam);
        }
        if (options.corrupt_entries_before_load) {
            corrupt_entries(library);
        }
    }
    place_configs(options);

    // Without a runtime Windows can load, the extender never starts: the game
    // runs without any plugin.
    const bool extender_started = !options.runtime || load_runtime(*options.runtime);
    const std::vector<std::wstring> paths =
        extender_started ? plugin_paths(options) : std::vector<std::wstring>{};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!load_plugin(paths[i], static_cast<int>(i) + 1, options.timing)) {
            return 3;
        }
        if (i == 0 && options.corrupt_entries_after_first_load) {
            corrupt_entries(library);
        }
    }

    for (const Event& event : options.events) {
        run_event(event);
    }
    report_elements();
    report_checks();
    say("end");
    return 0;
}
