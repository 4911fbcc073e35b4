/*
 * Picks a home folder from values the caller has already gathered and words the report line about
 * that choice. ChoosePlayerHome tries up to three sources in turn, and the first that yields a
 * folder wins. Both HomeInPasswd overloads hand FindHome a test on the split fields, so line
 * splitting and the check of the home itself are the same for a login and for a user id. A
 * malformed line or a missing entry becomes an empty optional, which lets the next source be
 * tried.
 */
#include "PlayerHome.h"

#include "SFSE/AsciiDigits.h"

#include <array>
#include <charconv>

namespace check {
namespace {

// The password file's seven fields of one line, or nothing for a line that
// has another number of them.
std::optional<std::array<std::string_view, 7>> Fields(std::string_view line) {
    // "bob:x:1000:1000::/home/bob:/bin/sh" gives "1000" at index 2 and "/home/bob" at index 5; the
    // empty fifth field still counts. The views point into `line`.
    std::array<std::string_view, 7> fields{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t end = i + 1 < fields.size() ? line.find(':', start) : line.size();
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        fields[i] = line.substr(start, end - start);
        start = end + 1;
    }
    // The last field runs to the end of the line, so an eighth field would show up here as a
    // colon.
    if (fields[6].find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    return fields;
}

template <typename Matches>
std::optional<std::string> FindHome(std::string_view text, Matches matches) {
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        start = end + 1;
        const auto fields = Fields(line);
        if (fields && matches(*fields)) {
            const std::string_view home = (*fields)[5];
            // The first matching line decides: a home that is not absolute ends the search, even
            // if a later line would match too.
            if (home.empty() || home.front() != '/') {
                return std::nullopt;
            }
            return std::string(home);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> HomeInPasswd(std::string_view text, std::string_view login) {
    if (login.empty()) {
        return std::nullopt;
    }
    return FindHome(text, [login](const auto& fields) { return fields[0] == login; });
}

std::optional<std::string> HomeInPasswd(std::string_view text, std::uint32_t uid) {
    // The whole field must be a decimal number that fits 32 bits: "4294967296" overflows and
    // matches no id, not even 0.
    return FindHome(text, [uid](const auto& fields) {
        const std::string_view id = fields[2];
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
        return !id.empty() && SFSE::all_ascii_digits(id) && error == std::errc{} &&
               end == id.data() + id.size() && value == uid;
    });
}

PlayerHome ChoosePlayerHome(const HomeSources& sources) {
    // SUDO_USER counts only for user id 0.
    if (sources.uid == 0 && sources.sudo_user && *sources.sudo_user != "root" && sources.passwd) {
        if (auto home = HomeInPasswd(*sources.passwd, *sources.sudo_user)) {
            return {PlayerHome::From::sudo, std::move(*home), *sources.sudo_user};
        }
    }
    if (sources.home) {
        return {PlayerHome::From::home, *sources.home, {}};
    }
    if (sources.passwd) {
        if (auto home = HomeInPasswd(*sources.passwd, sources.uid)) {
            return {PlayerHome::From::passwd, std::move(*home), {}};
        }
    }
    return {};
}

std::optional<std::string> PlayerHomeLine(const PlayerHome& home) {
    switch (home.from) {
    case PlayerHome::From::home:
    case PlayerHome::From::unknown:
        return std::nullopt;
    case PlayerHome::From::sudo:
        return "home: " + home.folder +
               ", of the account that started sudo: sudo is not needed, stillfront-check only "
               "reads "
               "files (start it without sudo)";
    case PlayerHome::From::passwd:
        return "home: " + home.folder +
               ", as /etc/passwd names it for this account (HOME is not set)";
    }
    return std::nullopt;
}

} // namespace check
