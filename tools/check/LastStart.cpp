#include "LastStart.h"

#include "SFSE/AsciiCase.h"
#include "SFSE/AsciiDigits.h"

#include <algorithm>
#include <array>

namespace check {
namespace {

bool Has(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// Words of a plugin that did not load, as extenders and loaders word it.
constexpr std::array<std::string_view, 27> kNotLoaded{
    "fail",     "could not",  "couldn't",      "couldnt",  "cannot",       "can't",
    "unable",   "refus",      "reject",        "disabled", "incompatible", "not compatible",
    "error",    "not loaded", "wasn't loaded", "skipp",    "unsupported",  "not supported",
    "outdated", "mismatch",   "invalid",       "denied",   "blocked",      "ignored",
    "wrong",    "too old",    "too new"};

// Of those, the ones that blame a version.
constexpr std::array<std::string_view, 11> kVersionWords{
    "version", "incompatible", "not compatible", "outdated", "unsupported", "not supported",
    "runtime", "too old",      "too new",        "or newer", "or older"};

// "no errors" and the like say that nothing went wrong.
constexpr std::array<std::string_view, 4> kNoError{"no error", "0 error", "without error",
                                                   "no problem"};

bool HasSeparator(std::string_view word) {
    return word.find_first_of("\\/") != std::string_view::npos;
}

// Where the path that ends in the name at `at` starts: back over the words
// before it that hold a separator ("D:\Failed Mods\sfse-stillfront.dll").
std::size_t PathStart(std::string_view text, std::size_t at) {
    if (at == 0 || (text[at - 1] != '\\' && text[at - 1] != '/')) {
        return at;
    }
    const std::size_t space = text.rfind(' ', at);
    std::size_t start = space == std::string_view::npos ? 0 : space + 1;
    while (start > 1) {
        const std::size_t before = text.rfind(' ', start - 2);
        const std::size_t word = before == std::string_view::npos ? 0 : before + 1;
        if (!HasSeparator(text.substr(word, start - 1 - word))) {
            break;
        }
        start = word;
    }
    return start;
}

// `text` with [start, end) replaced by one space. (Not std::string::replace,
// which GCC 12 warns about at -O3 with a false -Wrestrict.)
std::string Blanked(std::string_view text, std::size_t start, std::size_t end) {
    std::string out(text.substr(0, start));
    out += ' ';
    out += text.substr(end);
    return out;
}

} // namespace

ExtenderLine ReadExtenderLine(std::string_view line, std::string_view dll) {
    std::string text = SFSE::ascii_folded(line);
    const std::string name = SFSE::ascii_folded(dll);
    for (std::size_t at = text.find(name); !name.empty() && at != std::string::npos;
         at = text.find(name, at)) {
        const std::size_t start = PathStart(text, at);
        text = Blanked(text, start, at + name.size());
        at = start + 1;
    }
    for (const std::string_view fine : kNoError) {
        for (std::size_t at = text.find(fine); at != std::string::npos; at = text.find(fine, at)) {
            if (at > 0 && SFSE::is_ascii_digit(text[at - 1])) {
                at += fine.size(); // "10 errors"
            } else {
                text = Blanked(text, at, at + fine.size());
            }
        }
    }
    const auto any = [&text](std::span<const std::string_view> words) {
        return std::any_of(words.begin(), words.end(),
                           [&text](std::string_view word) { return Has(text, word); });
    };
    if (any(kNotLoaded)) {
        return {ExtenderLine::Says::not_loaded, any(kVersionWords)};
    }
    if (Has(text, "loaded")) {
        return {ExtenderLine::Says::loaded, false};
    }
    return {};
}

const DecidingFile* ChangedSince(std::filesystem::file_time_type log_written,
                                 std::span<const DecidingFile> files) {
    const auto newer =
        std::find_if(files.begin(), files.end(),
                     [log_written](const DecidingFile& f) { return f.written > log_written; });
    return newer == files.end() ? nullptr : &*newer;
}

} // namespace check
