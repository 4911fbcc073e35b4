#include "PathIdentity.h"

#include "SFSE/AsciiCase.h"
#include "SFSE/Utf8.h"

#include <optional>
#include <utility>
#include <vector>

namespace check {
namespace {

constexpr std::string_view kVerbatim = R"(\\?\)";
constexpr std::string_view kVerbatimUnc = R"(\\?\UNC\)";

bool IsSlash(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// One code point of UTF-8 at `at` (advanced past it), or nothing for a byte
// that does not start a well-formed sequence (then `at` moves one byte).
std::optional<char32_t> Decode(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    const std::size_t length = first < 0x80           ? 1
                               : (first >> 5) == 0x6  ? 2
                               : (first >> 4) == 0xE  ? 3
                               : (first >> 3) == 0x1E ? 4
                                                      : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return std::nullopt;
    }
    char32_t code = static_cast<char32_t>(length == 1 ? first : first & (0x7F >> length));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        code = (code << 6) | static_cast<char32_t>(byte(at + i) & 0x3F);
    }
    // An overlong form, a surrogate or a code past Unicode's last is no
    // character: its bytes stay as they are.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        ++at;
        return std::nullopt;
    }
    at += length;
    return code;
}

// Within [first, last], pairs of an upper-case letter and its lower case
// after it, starting with an upper case at `first`'s parity.
constexpr char32_t PairedUpper(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last && (c - first) % 2 == 1 ? c - 1 : c;
}

constexpr char32_t Upper(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
        (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) || (c >= 0x430 && c <= 0x44F) ||
        (c >= 0xFF41 && c <= 0xFF5A)) {
        return c - 0x20;
    }
    switch (c) {
    case 0xFF:
        return 0x178;
    case 0x3C2:
        return 0x3A3; // final sigma
    case 0x3AC:
        return 0x386;
    case 0x3CC:
        return 0x38C;
    case 0x3CD:
        return 0x38E;
    case 0x3CE:
        return 0x38F;
    default:
        break;
    }
    if (c >= 0x3AD && c <= 0x3AF) {
        return c - 0x25;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    // Latin Extended-A, but for the dotted and dotless i (U+0130, U+0131),
    // kra (U+0138), the apostrophe n (U+0149) and long s (U+017F), which
    // have no upper case of their own here.
    for (const auto& [first, last] : {std::pair<char32_t, char32_t>{0x100, 0x12F},
                                      {0x132, 0x137},
                                      {0x139, 0x148},
                                      {0x14A, 0x177},
                                      {0x179, 0x17E},
                                      {0x460, 0x481},
                                      {0x48A, 0x4BF}}) {
        if (c >= first && c <= last) {
            return PairedUpper(c, first, last);
        }
    }
    return c;
}

} // namespace

std::string WithoutVerbatimPrefix(std::string_view path) {
    if (path.size() > kVerbatimUnc.size() &&
        SFSE::equal_ignoring_ascii_case(path.substr(0, kVerbatimUnc.size()), kVerbatimUnc)) {
        return R"(\\)" + std::string(path.substr(kVerbatimUnc.size()));
    }
    if (path.starts_with(kVerbatim)) {
        return std::string(path.substr(kVerbatim.size()));
    }
    return std::string(path);
}

std::string WindowsSpelling(std::string_view given) {
    const std::string path = WithoutVerbatimPrefix(given);
    std::string_view rest = path;
    std::string root;
    if (rest.size() >= 2 && IsAsciiLetter(rest[0]) && rest[1] == ':') {
        root = {rest[0] >= 'a' ? static_cast<char>(rest[0] - 'a' + 'A') : rest[0], ':'};
        rest.remove_prefix(2);
        if (!rest.empty() && IsSlash(rest.front())) {
            root += '\\';
        }
    } else if (rest.size() >= 2 && IsSlash(rest[0]) && IsSlash(rest[1])) {
        root = R"(\\)"; // the server and the share are its first two segments
    } else if (!rest.empty() && IsSlash(rest.front())) {
        root = "\\";
    }
    std::vector<std::string_view> segments;
    while (!rest.empty()) {
        while (!rest.empty() && IsSlash(rest.front())) {
            rest.remove_prefix(1);
        }
        std::size_t end = 0;
        while (end < rest.size() && !IsSlash(rest[end])) {
            ++end;
        }
        const std::string_view segment = rest.substr(0, end);
        rest.remove_prefix(end);
        const std::size_t kept = root == R"(\\)" ? 2 : 0; // a UNC path's server and share stay
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == ".." && segments.size() > kept && segments.back() != "..") {
            segments.pop_back();
        } else if (segment != ".." || root.empty() || root.back() != '\\') {
            segments.push_back(segment);
        }
    }
    std::string spelling = root;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            spelling += '\\';
        }
        spelling += segments[i];
    }
    return spelling;
}

std::string UpperCaseOrdinal(std::string_view text) {
    std::string upper;
    upper.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        if (const std::optional<char32_t> code = Decode(text, at)) {
            SFSE::append_utf8(upper, Upper(*code));
        } else {
            upper += text.substr(from, at - from);
        }
    }
    return upper;
}

bool SameWindowsPath(std::string_view a, std::string_view b) {
    return UpperCaseOrdinal(WindowsSpelling(a)) == UpperCaseOrdinal(WindowsSpelling(b));
}

} // namespace check
