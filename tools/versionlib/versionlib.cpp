// versionlib: looks inside address-library files and writes them, on the same
// decoding code as the plugin. For modders, and for players whose game will
// not start.

#include "REL/Database.h"
#include "REL/Pack.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using REL::database::entry_t;

constexpr std::string_view usage =
    "usage: versionlib COMMAND ...\n"
    "  info FILE         format, game version, name, pointer size, count, order, repeats\n"
    "  check FILE        'ok' when the whole file decodes; otherwise what is wrong and where\n"
    "  find FILE ID...   'ID 0xOFFSET' for each ID, 'ID not found' when absent\n"
    "  dump FILE         the decoded table sorted by ID, one 'ID 0xOFFSET' a line\n"
    "  pack TEXT OUT --version A.B.C.D [--pointer-size N] [--name NAME]\n"
    "                    writes a library from lines 'ID OFFSET' (decimal or 0x-hex)\n"
    "  --help            this text\n"
    "Exit status: 0 done, 1 a file is bad or an ID is missing, 2 bad arguments or unreadable files.\n";

constexpr int bad_usage = 2;

struct failure {
    int status;
    std::string message;
};

std::optional<std::uint64_t> parse_number(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::byte> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw failure{bad_usage, fmt::format("versionlib: cannot open {}", path)};
    }
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw failure{bad_usage, fmt::format("versionlib: cannot read {}", path)};
    }
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

REL::database::file_result decode_or_fail(const std::string& path) {
    auto result = REL::database::decode_file(read_file(path));
    if (result.error) {
        throw failure{1, fmt::format("{}: {}", path, REL::database::to_string(*result.error))};
    }
    return result;
}

std::vector<entry_t> sorted(REL::database::file_result file) {
    REL::database::sort_table(file.entries, file.sorted);
    return std::move(file.entries);
}

int info(const std::string& path) {
    const auto file = decode_or_fail(path);
    const auto table = sorted(file);
    std::uint64_t repeats = 0;
    for (std::size_t i = 1; i < table.size(); ++i) {
        repeats += table[i].id == table[i - 1].id;
    }
    std::printf("format %u\ngame version %s\nname %s\npointer size %u\ncount %u\nsorted %s\n"
                "repeated ids %llu\n",
                REL::database::format_version, file.header.version.to_string(".").c_str(),
                std::string(file.header.name_view()).c_str(), file.header.pointer_size,
                file.header.address_count, file.sorted ? "yes" : "no",
                static_cast<unsigned long long>(repeats));
    return 0;
}

int check(const std::string& path) {
    decode_or_fail(path);
    std::puts("ok");
    return 0;
}

int find(const std::string& path, const std::vector<std::string>& ids) {
    std::vector<std::uint64_t> wanted;
    for (const auto& text : ids) {
        const auto id = parse_number(text);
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
            status = 1;
        }
    }
    return status;
}

int dump(const std::string& path) {
    std::string out;
    for (const entry_t& entry : sorted(decode_or_fail(path))) {
        out += fmt::format("{} 0x{:x}\n", entry.id, entry.offset);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

std::optional<REL::Version> parse_version(std::string_view text) {
    std::uint16_t parts[4]{};
    for (int i = 0; i < 4; ++i) {
        const auto dot = i < 3 ? text.find('.') : std::string_view::npos;
        if (i < 3 && dot == std::string_view::npos) {
            return std::nullopt;
        }
        const auto value = parse_number(text.substr(0, dot));
        if (!value || *value > 0xFFFF || text.substr(0, dot).starts_with("0x")) {
            return std::nullopt;
        }
        parts[i] = static_cast<std::uint16_t>(*value);
        text = i < 3 ? text.substr(dot + 1) : std::string_view{};
    }
    return REL::Version{parts[0], parts[1], parts[2], parts[3]};
}

int pack(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    REL::database::pack_options options;
    bool have_version = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw failure{bad_usage, fmt::format("versionlib: {} needs a value", arg)};
            }
            return args[++i];
        };
        if (arg == "--version") {
            const auto version = parse_version(value());
            if (!version) {
                throw failure{bad_usage, "versionlib: --version needs A.B.C.D, each 0 to 65535"};
            }
            options.version = *version;
            have_version = true;
        } else if (arg == "--pointer-size") {
            const auto size = parse_number(value());
            if (!size || *size > 0xFFFF'FFFF) {
                throw failure{bad_usage, "versionlib: --pointer-size needs a number"};
            }
            options.pointer_size = static_cast<std::uint32_t>(*size);
        } else if (arg == "--name") {
            options.name = value();
        } else if (arg.starts_with("--")) {
            throw failure{bad_usage, fmt::format("versionlib: unknown option {}", arg)};
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2 || !have_version) {
        throw failure{bad_usage, "versionlib: pack needs TEXT OUT and --version A.B.C.D"};
    }
    std::ifstream text(files[0]);
    if (!text) {
        throw failure{bad_usage, fmt::format("versionlib: cannot open {}", files[0])};
    }
    std::vector<entry_t> entries;
    std::string line;
    for (std::size_t number = 1; std::getline(text, line); ++number) {
        std::istringstream fields(line);
        std::string id_text, offset_text, rest;
        if (!(fields >> id_text)) {
            continue; // blank line
        }
        const auto id = parse_number(id_text);
        const auto offset = fields >> offset_text ? parse_number(offset_text) : std::nullopt;
        if (!id || !offset || fields >> rest) {
            throw failure{bad_usage, fmt::format("versionlib: {}:{}: expected 'ID OFFSET'",
                                                 files[0], number)};
        }
        entries.push_back({*id, *offset});
    }
    const auto bytes = REL::database::pack(entries, options);
    std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw failure{bad_usage, fmt::format("versionlib: cannot write {}", files[1])};
    }
    return 0;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) {
        throw failure{bad_usage, std::string(usage)};
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(usage.data(), stdout);
        return 0;
    }
    if (command == "pack") {
        return pack(rest);
    }
    if (command == "find" && rest.size() >= 2) {
        return find(rest[0], {rest.begin() + 1, rest.end()});
    }
    if (rest.size() == 1) {
        if (command == "info") {
            return info(rest[0]);
        }
        if (command == "check") {
            return check(rest[0]);
        }
        if (command == "dump") {
            return dump(rest[0]);
        }
    }
    throw failure{bad_usage, fmt::format("versionlib: bad arguments for '{}'\n{}", command, usage)};
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const failure& f) {
        std::fprintf(stderr, "%s\n", f.message.c_str());
        return f.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "versionlib: %s\n", e.what());
        return bad_usage;
    }
}
