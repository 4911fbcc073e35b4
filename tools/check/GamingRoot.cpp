/*
 * Turns the raw bytes of a drive's marker into full folder paths, or into an empty list at the
 * first thing that does not fit. GamingRootFolders checks the four magic bytes, then hands the
 * rest to one FieldReader, whose position carries over from the count to each name, so the reads
 * must follow the order of the layout. ReadName decodes a name to UTF-8, and StaysOnTheDrive
 * judges it once its separators are uniform and trimmed.
 */
#include "GamingRoot.h"

#include "SFSE/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace check {
namespace {

// Reads the file's fields in order; every read says whether the bytes held it.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> u32() {
        // `at_` moves only after a length check has passed, so it never exceeds the size and this
        // unsigned subtraction cannot wrap. A failed read leaves it where it was.
        if (bytes_.size() - at_ < 4) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(std::to_integer<std::uint8_t>(bytes_[at_ + i]))
                     << (8 * i);
        }
        at_ += 4;
        return value;
    }

    std::optional<char16_t> u16() {
        if (bytes_.size() - at_ < 2) {
            return std::nullopt;
        }
        const auto low = std::to_integer<std::uint8_t>(bytes_[at_]);
        const auto high = std::to_integer<std::uint8_t>(bytes_[at_ + 1]);
        at_ += 2;
        return static_cast<char16_t>(low | (high << 8));
    }

private:
    std::span<const std::byte> bytes_;
    std::size_t at_{0};
};

// One zero-ended UTF-16 name, as UTF-8; nothing when the file ends first or
// a surrogate is unpaired.
std::optional<std::string> ReadName(FieldReader& reader) {
    std::string name;
    for (;;) {
        const std::optional<char16_t> unit = reader.u16();
        if (!unit) {
            return std::nullopt;
        }
        if (*unit == 0) {
            return name;
        }
        char32_t c = *unit;
        if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            const std::optional<char16_t> low = reader.u16();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                return std::nullopt;
            }
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (*low - 0xDC00);
        }
        SFSE::append_utf8(name, c);
    }
}

// Whether `folder` (separators already turned into backslashes, none at
// either end) stays below the drive's root and is a name Windows can make.
bool StaysOnTheDrive(std::string_view folder) {
    if (folder.empty()) {
        return false;
    }
    for (const char c : folder) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative and would
        // count as control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view(":*?\"<>|").find(c) != std::string_view::npos) {
            return false;
        }
    }
    std::size_t start = 0;
    // `<=` lets an empty last segment be seen: for "a\" the second round starts at 2, the size,
    // and refuses the empty rest.
    while (start <= folder.size()) {
        const std::size_t end = std::min(folder.find('\\', start), folder.size());
        const std::string_view segment = folder.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

std::vector<std::string> GamingRootFolders(char letter, std::span<const std::byte> bytes) {
    constexpr std::string_view magic = "RGBX";
    if (bytes.size() < magic.size() ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), magic.size()) != magic) {
        return {};
    }
    FieldReader reader(bytes.subspan(magic.size()));
    const std::optional<std::uint32_t> count = reader.u32();
    if (!count || *count == 0 || *count > kGamingRootMaxFolders) {
        return {};
    }
    std::vector<std::string> folders;
    for (std::uint32_t i = 0; i < *count; ++i) {
        std::optional<std::string> name = ReadName(reader);
        if (!name) {
            // One bad name drops the folders already read too.
            return {};
        }
        for (char& c : *name) {
            if (c == '/') {
                c = '\\';
            }
        }
        std::string_view folder = *name;
        // A name such as "\\server\share" keeps its second backslash here, so its first segment is
        // empty and StaysOnTheDrive refuses it.
        if (folder.starts_with('\\')) {
            folder.remove_prefix(1);
        }
        if (folder.ends_with('\\')) {
            folder.remove_suffix(1);
        }
        if (!StaysOnTheDrive(folder)) {
            return {};
        }
        folders.push_back(std::string(1, letter) + ":\\" + std::string(folder));
    }
    return folders;
}

} // namespace check
