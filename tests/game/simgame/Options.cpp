/*
 * Turns the command line into an Options value or the text of an error. One pass runs from left to
 * right: flags without a value are handled first and end their turn with continue, and the others
 * then take the next argument as their value. Event flags append to one list, so their order on
 * the command line is the order in which the scenario plays. The first bad value ends the parse,
 * and the check on the plugins waits until all arguments are read.
 */
#include "Options.h"

#include "Number.h"
#include "Text.h"

#include <optional>
#include <string_view>

namespace simgame {
namespace {

// The type of out selects the number type to parse. On failure out keeps its earlier value, so a
// default is not overwritten by a bad text.
template <class Number> bool read_number(std::string_view text, Number& out) {
    const std::optional<Number> value = tools::parse_number<Number>(text);
    if (value) {
        out = *value;
    }
    return value.has_value();
}

// Reads "absent" or a version number. With "absent" the host answers the plugin's query with null
// and the version keeps its value; a number switches the interface on again, so the last of
// several such flags decides.
bool read_interface(std::string_view text, InterfaceSpec& out) {
    if (text == "absent") {
        out.offered = false;
        return true;
    }
    out.offered = true;
    return read_number(text, out.version);
}

// "A:B" into its two halves.
bool split_pair(std::string_view text, std::string_view& first, std::string_view& second) {
    // Splits at the first colon, so "2:A:B" gives "2" and "A:B". Either half may be empty, and
    // both are views into the caller's text, which must outlive them.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    first = text.substr(0, colon);
    second = text.substr(colon + 1);
    return true;
}

// Sets only the kind; the other fields keep their defaults until the caller fills those its event
// needs.
Event event_of(Event::Kind kind) {
    Event event;
    event.kind = kind;
    return event;
}

} // namespace

// Returns a single literal with static lifetime, so the caller has nothing to free. The flags
// listed here are matched by hand in parse_options, so a new flag needs a change in both places.
const char* usage() {
    return "simgame: the host and the game, simulated, for one scenario\n"
           "setup:  --plugin DLL | --plugin-copy NAME (the first plugin under another name)\n"
           "        --install NAME (the first plugin in data/sfse/plugins, which is loaded whole)\n"
           "        --runtime DLL (the script extender's runtime, loaded first)\n"
           "        --steam DLL   --timing   --null-load-record   --api-set-names-unknown\n"
           "library: --no-library --library-version V --library-format N --omit-id ID\n"
           "        --id-offset ID:OFFSET --filler N --library-cut BYTES --pointer-size N\n"
           "        --library-folder --corrupt-entries --corrupt-entries-after-first-load\n"
           "        --precreate-table\n"
           "config: --default-config FILE --custom-config FILE --custom-config-folder\n"
           "host:   --messaging|--trampoline|--menu-interface|--task absent|VERSION "
           "--refuse-listener\n"
           "game:   --missing-logo NAME --missing-setting NAME --menu-ui-tag TAG --logo-tag TAG\n"
           "events: --send TYPE --menu NAME --menu-indirect DEPTH:NAME --menu-length NAME:LENGTH\n"
           "        --menu-no-name --menu-broken-chain --menu-null --reset --null-collection\n"
           "        --restore-collection --storm THREADS:ROUNDS --report\n";
}

// Succeeds with options filled and an empty error, or fails with no options and a reason; wmain
// tests options to tell the two apart. The arguments start at 1 because argv[0] is the program
// itself.
parse_result parse_options(int argc, wchar_t** argv) {
    Options options;
    const auto fail = [](std::string why) { return parse_result{std::nullopt, std::move(why)}; };

    for (int i = 1; i < argc; ++i) {
        const std::string flag = to_utf8(argv[i]);
        // Must be asked before take, which reads the next argument without checking that there is
        // one.
        const auto has_value = [&] { return i + 1 < argc; };
        std::wstring wide_value;
        std::string value;
        // Moves i onto the value, so the loop does not see it as a flag. Whatever follows is
        // taken, even if it looks like a flag: "--menu --reset" makes a menu named "--reset". The
        // wide form is kept for paths and file names, the UTF-8 form for numbers and other text.
        const auto take = [&] {
            wide_value = argv[++i];
            value = to_utf8(wide_value);
        };
        // Captures by reference, so the message shows the value that take has read by then.
        const auto bad = [&] { return fail("bad value for " + flag + ": " + value); };

        // Flags without a value.
        if (flag == "--no-library") {
            options.write_library = false;
            continue;
        }
        if (flag == "--library-folder") {
            options.library_folder = true;
            continue;
        }
        if (flag == "--corrupt-entries") {
            options.corrupt_entries_before_load = true;
            continue;
        }
        if (flag == "--precreate-table") {
            options.precreate_table = true;
            continue;
        }
        if (flag == "--corrupt-entries-after-first-load") {
            options.corrupt_entries_after_first_load = true;
            continue;
        }
        if (flag == "--custom-config-folder") {
            options.custom_config_folder = true;
            continue;
        }
        if (flag == "--refuse-listener") {
            options.refuse_listener = true;
            continue;
        }
        if (flag == "--null-load-record") {
            options.null_load_record = true;
            continue;
        }
        if (flag == "--timing") {
            options.timing = true;
            continue;
        }
        if (flag == "--api-set-names-unknown") {
            options.api_set_names_unknown = true;
            continue;
        }
        if (flag == "--reset") {
            // Appended rather than set, so an event flag may be repeated and each use is played in
            // its place.
            options.events.push_back(event_of(Event::Kind::reset));
            continue;
        }
        if (flag == "--null-collection") {
            options.events.push_back(event_of(Event::Kind::null_collection));
            continue;
        }
        if (flag == "--restore-collection") {
            options.events.push_back(event_of(Event::Kind::restore_collection));
            continue;
        }
        if (flag == "--report") {
            options.events.push_back(event_of(Event::Kind::report));
            continue;
        }
        if (flag == "--menu-no-name" || flag == "--menu-broken-chain" || flag == "--menu-null") {
            Event event = event_of(Event::Kind::menu);
            // The three flags differ only in the shape they select. The broken chain also gets two
            // indirections, where the others get none.
            event.menu.shape = flag == "--menu-no-name"        ? MenuSpec::Shape::no_name_entry
                               : flag == "--menu-broken-chain" ? MenuSpec::Shape::broken_chain
                                                               : MenuSpec::Shape::null_menu;
            event.menu.indirections = flag == "--menu-broken-chain" ? 2 : 0;
            options.events.push_back(event);
            continue;
        }

        // A flag in last place ends up here whether it is unknown or lacks its value, and the two
        // cannot be told apart at this point, so the message names both.
        if (!has_value()) {
            return fail("unknown flag or missing value: " + flag);
        }
        take();
        // Views into value, which lives for this turn of the loop only; what is kept from them has
        // to be copied into the options.
        std::string_view first;
        std::string_view second;
        if (flag == "--plugin") {
            // Fills the path and leaves the copy name empty; --plugin-copy does the reverse.
            // plugin_paths in the main program goes by the empty path to decide that a copy of the
            // first plugin has to be made.
            options.plugins.push_back({wide_value, {}});
        } else if (flag == "--plugin-copy") {
            options.plugins.push_back({{}, wide_value});
        } else if (flag == "--install") {
            options.installed.push_back(wide_value);
        } else if (flag == "--runtime") {
            // A single value, so a repeated flag replaces the earlier one, unlike the plugin and
            // install lists, which grow.
            options.runtime = wide_value;
        } else if (flag == "--steam") {
            options.steam_dll = wide_value;
        } else if (flag == "--library-version") {
            options.library_version = value;
        } else if (flag == "--omit-id") {
            std::uint64_t id = 0;
            if (!read_number(value, id))
                return bad();
            options.omitted_ids.push_back(id);
        } else if (flag == "--id-offset") {
            std::uint64_t id = 0;
            std::uint64_t offset = 0;
            // The order matters: the halves hold nothing useful until the split has succeeded, and
            // the short circuit stops before parsing them otherwise. "5:8" stores id 5 with offset
            // 8.
            if (!split_pair(value, first, second) || !read_number(first, id) ||
                !read_number(second, offset)) {
                return bad();
            }
            options.moved_ids.emplace_back(id, offset);
        } else if (flag == "--library-format") {
            // The local fixes the width at which the text is parsed, and the option is touched
            // only after the parse has succeeded.
            std::uint32_t format = 0;
            if (!read_number(value, format))
                return bad();
            options.library_format = format;
        } else if (flag == "--filler") {
            if (!read_number(value, options.filler_entries))
                return bad();
        } else if (flag == "--library-cut") {
            std::uint64_t size = 0;
            if (!read_number(value, size))
                return bad();
            options.library_cut = size;
        } else if (flag == "--pointer-size") {
            if (!read_number(value, options.pointer_size))
                return bad();
        } else if (flag == "--default-config") {
            options.default_config = wide_value;
        } else if (flag == "--custom-config") {
            options.custom_config = wide_value;
        } else if (flag == "--messaging") {
            if (!read_interface(value, options.messaging))
                return bad();
        } else if (flag == "--trampoline") {
            if (!read_interface(value, options.trampoline))
                return bad();
        } else if (flag == "--menu-interface") {
            if (!read_interface(value, options.menu))
                return bad();
        } else if (flag == "--task") {
            if (!read_interface(value, options.task))
                return bad();
        } else if (flag == "--missing-logo") {
            options.missing_logos.push_back(value);
        } else if (flag == "--missing-setting") {
            options.missing_settings.push_back(value);
        } else if (flag == "--menu-ui-tag") {
            if (!read_number(value, options.menu_ui_tag))
                return bad();
        } else if (flag == "--logo-tag") {
            if (!read_number(value, options.logo_tag))
                return bad();
        } else if (flag == "--send") {
            Event event = event_of(Event::Kind::message);
            if (!read_number(value, event.number))
                return bad();
            options.events.push_back(event);
        } else if (flag == "--menu") {
            Event event = event_of(Event::Kind::menu);
            event.menu.text = value;
            options.events.push_back(event);
        } else if (flag == "--menu-indirect" || flag == "--menu-length") {
            // The two flags put their number on opposite sides of the colon. "2:MainMenu" after
            // --menu-indirect gives two indirections, while "MainMenu:4" after --menu-length gives
            // a length of 4 beside a text that still has all its 8 characters.
            Event event = event_of(Event::Kind::menu);
            std::uint32_t number = 0;
            if (flag == "--menu-indirect") {
                if (!split_pair(value, first, second) || !read_number(first, number))
                    return bad();
                event.menu.indirections = static_cast<int>(number);
                event.menu.text = second;
            } else {
                if (!split_pair(value, first, second) || !read_number(second, number))
                    return bad();
                event.menu.text = first;
                event.menu.length = number;
            }
            options.events.push_back(event);
        } else if (flag == "--storm") {
            Event event = event_of(Event::Kind::storm);
            // Zero threads are refused, but zero rounds are accepted and give threads that send
            // nothing. "4:10" means 4 threads with 10 rounds each, so 40 messages and 40 menu
            // movies in all.
            if (!split_pair(value, first, second) || !read_number(first, event.number) ||
                !read_number(second, event.rounds) || event.number == 0) {
                return bad();
            }
            options.events.push_back(event);
        } else {
            // Reached by an unknown flag that has another argument after it; that argument has
            // already been taken, but only the flag is named.
            return fail("unknown flag: " + flag);
        }
    }
    // Checked after the loop, so --plugin may stand after flags of other kinds, but it must come
    // before any --plugin-copy. Copies and installed plugins are both made from the path of the
    // first entry, so that entry cannot be a copy itself.
    if (options.plugins.empty() || !options.plugins.front().copy.empty()) {
        return fail("the first plugin must be given with --plugin");
    }
    return parse_result{std::move(options), {}};
}

} // namespace simgame
