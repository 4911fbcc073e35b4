// versionlib: looks inside address-library files and writes them, on the same
// decoding code as the plugin. For modders, and for players whose game will
// not start.

#include "LibraryFile.h"
#include "Number.h"
#include "REL/LibraryChecks.h"
#include "REL/LibraryFormat.h"
#include "REL/Pack.h"
#include "SFSE/Escape.h"

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using REL::database::entry_t;
using REL::database::header_field;
using versionlib::bad_file;
using versionlib::bad_usage;
using versionlib::failure;

// The limits here are repeated by hand: 0 to 65535 is what parse_version accepts, 19 bytes is
// name_capacity - 1 as tested in pack, and the exit statuses are bad_file and bad_usage. Change
// them together.
constexpr std::string_view usage =
    "usage: versionlib COMMAND ...\n"
    "  info FILE         format, game version, name, pointer size, count, order, repeats;\n"
    "                    for a damaged file the fields it could read, then what is wrong\n"
    "  check FILE        'ok' when the whole file decodes (and a note on bytes after the\n"
    "                    last entry, which the plugin ignores); otherwise what is wrong\n"
    "  find FILE ID...   'ID 0xOFFSET' for each ID, 'ID not found' when absent\n"
    "  dump FILE         the decoded table sorted by ID, one 'ID 0xOFFSET' a line\n"
    "  pack TEXT OUT --version A.B.C.D [--pointer-size N] [--name NAME]\n"
    "                    writes a library for game version A.B.C.D (four decimal numbers\n"
    "                    0 to 65535) from lines 'ID OFFSET' (decimal or 0x-hex);\n"
    "                    blank lines and '#' comments are skipped; NAME has at most 19 bytes\n"
    "  --help            this text\n"
    "Exit status: 0 done, 1 a file is bad or an ID is missing, 2 bad arguments or unreadable "
    "files.\n";

// For a file that was read but does not decode, so the status is 1; a file that cannot be opened
// has already thrown status 2 from read_file. Callers dereference the error and rely on this not
// returning.
[[noreturn]] void bad_library(const std::string& path, const REL::database::decode_error& error) {
    throw failure{bad_file, fmt::format("versionlib: {}: {}", path, versionlib::describe(error))};
}

REL::database::file_result decode_or_fail(const std::string& path) {
    auto result = REL::database::decode_file(versionlib::read_file(path));
    if (result.error) {
        bad_library(path, *result.error);
    }
    return result;
}

// Takes the result by value so that the table is moved through, not copied. The lookup in find and
// the count of repeats in info both depend on the ID order made here.
std::vector<entry_t> sorted(REL::database::file_result file) {
    REL::database::sort_table(file.entries, file.sorted);
    return std::move(file.entries);
}

// The header's fields in the order of the file, as far as they were read.
void print_header(const REL::database::header_result& read) {
    // A field counts as read only when decoding stopped at a later one, which relies on
    // header_field's values following the file's order. A stop at the name, for example, prints
    // the format and version but no name.
    const auto reached = [&](header_field field) { return read.stopped_at > field; };
    if (reached(header_field::format)) {
        std::printf("format %u\n", REL::database::format_version);
    } else if (read.error && read.error->what == REL::database::decode_errc::unsupported_format) {
        // Decoding stopped at the format, yet its number was read: the error carries it, and
        // describe takes it from the same place.
        std::printf("format %u\n", read.error->value);
    }
    const REL::database::header_t& header = read.header;
    if (reached(header_field::version)) {
        std::printf("game version %s\n", header.version.to_string(".").c_str());
    }
    if (reached(header_field::name)) {
        // The name comes from the file, so control characters are escaped before they can reach
        // the terminal.
        std::printf("name %s\n", SFSE::escape_control(header.name_view()).c_str());
    }
    if (reached(header_field::pointer_size)) {
        std::printf("pointer size %u\n", header.pointer_size);
    }
    if (reached(header_field::address_count)) {
        std::printf("count %u\n", header.address_count);
    }
}

int info(const std::string& path) {
    // The buffer is kept because it is decoded twice: the header alone first, so that its fields
    // are printed even when the entries turn out to be damaged, then the whole file.
    const auto bytes = versionlib::read_file(path);
    const auto header = REL::database::decode_header(bytes);
    print_header(header);
    if (header.error) {
        bad_library(path, *header.error);
    }
    auto file = REL::database::decode_file(bytes);
    if (file.error) {
        bad_library(path, *file.error);
    }
    // Taken before the table is moved out and sorted, since it reports the order the file itself
    // had.
    const bool in_order = file.sorted;
    const auto table = sorted(std::move(file));
    std::uint64_t repeats = 0;
    for (std::size_t i = 1; i < table.size(); ++i) {
        // Sorting has put equal IDs side by side, so each entry that matches its predecessor adds
        // one: IDs 5, 5, 5, 7 give 2. Starting at 1 leaves an empty table or a single entry at 0.
        repeats += table[i].id == table[i - 1].id;
    }
    std::printf("sorted %s\nrepeated ids %llu\n", in_order ? "yes" : "no",
                static_cast<unsigned long long>(repeats));
    return 0;
}

int check(const std::string& path) {
    const auto result = versionlib::check_library(versionlib::read_file(path));
    if (result.error) {
        bad_library(path, *result.error);
    }
    std::puts("ok");
    // Trailing bytes are only a note: the status stays 0.
    if (result.trailing_bytes != 0) {
        std::printf("note: %llu bytes after the last entry, which the plugin does not read\n",
                    static_cast<unsigned long long>(result.trailing_bytes));
    }
    return 0;
}

// Every ID is parsed before the file is read, so a mistyped one ends the command with status 2 and
// no partial output. Results follow the order of the arguments, and an ID given twice is printed
// twice.
int find(const std::string& path, const std::vector<std::string>& ids) {
    std::vector<std::uint64_t> wanted;
    for (const auto& text : ids) {
        const auto id = tools::parse_number<std::uint64_t>(text);
        if (!id) {
            throw failure{bad_usage, fmt::format("versionlib: not an ID: {}", text)};
        }
        wanted.push_back(*id);
    }
    const auto table = sorted(decode_or_fail(path));
    int status = 0;
    for (const std::uint64_t id : wanted) {
        if (const entry_t* entry = REL::database::find(table, id)) {
            std::printf("%llu 0x%llx\n", static_cast<unsigned long long>(id),
                        static_cast<unsigned long long>(entry->offset));
        } else {
            std::printf("%llu not found\n", static_cast<unsigned long long>(id));
            // A missing ID does not end the loop; the remaining ones are still looked up, and the
            // status stays 1 even if they are found.
            status = 1;
        }
    }
    return status;
}

int dump(const std::string& path) {
    // The text is gathered first and written with one call. A file that does not decode throws
    // before the loop begins, so no part of a table is printed.
    std::string out;
    for (const entry_t& entry : sorted(decode_or_fail(path))) {
        out += fmt::format("{} 0x{:x}\n", entry.id, entry.offset);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// The first three parts must each end at a dot and the fourth takes all that is left. "1.2.3"
// fails in the third round, where the text is "3" without a dot; "1.2.3.4.5" hands "4.5" to
// parse_decimal as the last part. The 16-bit type sets the upper bound of 65535.
std::optional<REL::Version> parse_version(std::string_view text) {
    std::uint16_t parts[4]{};
    for (int i = 0; i < 4; ++i) {
        const auto dot = i < 3 ? text.find('.') : std::string_view::npos;
        if (i < 3 && dot == std::string_view::npos) {
            return std::nullopt;
        }
        const auto value = tools::parse_decimal<std::uint16_t>(text.substr(0, dot));
        if (!value) {
            return std::nullopt;
        }
        parts[i] = *value;
        text = i < 3 ? text.substr(dot + 1) : std::string_view{};
    }
    return REL::Version{parts[0], parts[1], parts[2], parts[3]};
}

// The lines of a text file, without their line ends (LF or CRLF).
std::vector<std::string_view> split_lines(std::string_view text) {
    // The lines are views into the caller's text, which must outlive them. Blank lines are kept,
    // so that index plus one is the line number in read_table's messages.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Without a final LF the search gives npos, and the minimum turns that into the end of the
        // text. For "a\r\nb" the first round has end 2 and removes 3 characters; the second has
        // end 1 and removes 1, because remove_prefix must not go past the end.
        const auto end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// pack's input: 'ID OFFSET' a line; blank lines and what follows a '#' are
// skipped. An ID given twice is refused: the plugin would find only one.
std::vector<entry_t> read_table(const std::string& path) {
    const auto bytes = versionlib::read_file(path);
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<entry_t> entries;
    std::unordered_map<std::uint64_t, std::size_t> line_of_id;
    const auto lines = split_lines(text);
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string_view line = lines[number - 1];
        std::istringstream fields(std::string(line.substr(0, line.find('#'))));
        std::string id_text, offset_text, rest;
        // No first field means the line was blank or held only a comment.
        if (!(fields >> id_text)) {
            continue;
        }
        const auto id = tools::parse_number<std::uint64_t>(id_text);
        const auto offset =
            fields >> offset_text ? tools::parse_number<std::uint64_t>(offset_text) : std::nullopt;
        // A third field is an error too: "12 0x40 7" is refused, while "12 0x40 # 7" passes
        // because the comment was cut off before.
        if (!id || !offset || fields >> rest) {
            throw failure{bad_usage,
                          fmt::format("versionlib: {}:{}: expected 'ID OFFSET'", path, number)};
        }
        // The key is the parsed number, not its spelling, so 16 and 0x10 are the same ID.
        // try_emplace leaves an existing entry alone, so the message names the line where the ID
        // first stood.
        if (const auto [first, added] = line_of_id.try_emplace(*id, number); !added) {
            throw failure{bad_usage, fmt::format("versionlib: {}:{}: ID {} is already on line {}",
                                                 path, number, *id, first->second)};
        }
        entries.push_back({*id, *offset});
    }
    return entries;
}

int pack(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    REL::database::pack_options options;
    bool have_version = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not see it
        // again as a file or an option. Whatever follows is taken, even if it starts with "--".
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw failure{bad_usage, fmt::format("versionlib: {} needs a value", arg)};
            }
            return args[++i];
        };
        if (arg == "--version") {
            const auto version = parse_version(value());
            if (!version) {
                throw failure{
                    bad_usage,
                    "versionlib: --version needs A.B.C.D, four decimal numbers 0 to 65535"};
            }
            options.version = *version;
            have_version = true;
        } else if (arg == "--pointer-size") {
            const auto size = tools::parse_number<std::uint64_t>(value());
            // Parsed as 64 bits and compared before the cast, which would otherwise silently turn
            // 0x100000004 into 4.
            if (!size || *size > 0xFFFF'FFFF) {
                throw failure{bad_usage, "versionlib: --pointer-size needs a number"};
            }
            options.pointer_size = static_cast<std::uint32_t>(*size);
        } else if (arg == "--name") {
            options.name = value();
            // Counts bytes, not characters, so a name with non-ASCII letters in UTF-8 reaches the
            // limit sooner.
            if (options.name.size() > REL::database::name_capacity - 1) {
                throw failure{
                    bad_usage,
                    fmt::format("versionlib: --name has {} bytes; the file keeps at most {}",
                                options.name.size(), REL::database::name_capacity - 1)};
            }
        } else if (arg.starts_with("--")) {
            throw failure{bad_usage, fmt::format("versionlib: unknown option {}", arg)};
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2 || !have_version) {
        throw failure{bad_usage, "versionlib: pack needs TEXT OUT and --version A.B.C.D"};
    }
    // The input is read and packed before the output is opened, because opening truncates: a bad
    // line in TEXT leaves an existing OUT as it was.
    const auto entries = read_table(files[0]);
    const auto bytes = REL::database::pack(entries, options);
    std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, and a failure there sets the stream's state. The
    // one test below therefore covers opening, writing and closing; left to the destructor, a full
    // disk would go unnoticed.
    out.close();
    if (!out) {
        throw failure{bad_usage, fmt::format("versionlib: {}: cannot be written", files[1])};
    }
    return 0;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) {
        throw failure{bad_usage, "versionlib: no command; versionlib --help lists them"};
    }
    // The two options win wherever they stand, even after a command, but the bare word counts only
    // in first place, so that a file may be called help.
    if (std::find_if(args.begin(), args.end(),
                     [](const std::string& arg) { return arg == "--help" || arg == "-h"; }) !=
            args.end() ||
        args[0] == "help") {
        std::fputs(usage.data(), stdout);
        return 0;
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const auto needs = [&](bool enough, std::string_view what) {
        if (!enough) {
            throw failure{bad_usage, fmt::format("versionlib: {} needs {}", command, what)};
        }
    };
    if (command == "pack") {
        return pack(rest);
    }
    if (command == "find") {
        needs(rest.size() >= 2, "FILE and at least one ID");
        return find(rest[0], {rest.begin() + 1, rest.end()});
    }
    // These three take just a file, so one table of names and functions serves them all; pack and
    // find have their own argument rules above.
    for (const auto& [name, action] :
         {std::pair{"info", &info}, std::pair{"check", &check}, std::pair{"dump", &dump}}) {
        if (command == name) {
            needs(rest.size() == 1, "one FILE");
            return action(rest[0]);
        }
    }
    throw failure{bad_usage,
                  fmt::format("versionlib: unknown command '{}'; versionlib --help lists them",
                              SFSE::escape_control(command))};
}

} // namespace

// failure does not derive from std::exception and needs its own handler, which passes on its
// status. Other exceptions, such as running out of memory, end with status 2.
int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const failure& f) {
        // What was printed before the failure comes first.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", f.message.c_str());
        return f.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "versionlib: %s\n", e.what());
        return bad_usage;
    }
}
