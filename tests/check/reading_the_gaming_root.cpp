// The Xbox app's .GamingRoot marker: the folders it names on a drive, and
// every file that names none, so that the app's default folder is kept.

#include "GamingRoot.h"
#include "Row.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <vector>

namespace {

// A .GamingRoot file built by its fields: the magic, the count (the number
// of names unless set), and each name in UTF-16 LE with its zero.
class GamingRootFile {
public:
    GamingRootFile& magic(std::string text) {
        magic_ = std::move(text);
        return *this;
    }
    GamingRootFile& count(std::uint32_t value) {
        count_ = value;
        return *this;
    }
    GamingRootFile& folder(std::u16string name) {
        names_.push_back(std::move(name));
        return *this;
    }
    /// The last name without its ending zero, as a file cut short has it.
    GamingRootFile& unended() {
        unended_ = true;
        return *this;
    }
    /// The bytes, less the last `cut` of them.
    std::vector<std::byte> bytes(std::size_t cut = 0) const {
        std::vector<std::byte> out;
        for (const char c : magic_) {
            out.push_back(static_cast<std::byte>(c));
        }
        const std::uint32_t count = count_ ? *count_ : static_cast<std::uint32_t>(names_.size());
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::byte>((count >> (8 * i)) & 0xFF));
        }
        for (std::size_t n = 0; n < names_.size(); ++n) {
            std::u16string name = names_[n];
            if (!(unended_ && n + 1 == names_.size())) {
                name.push_back(u'\0');
            }
            for (const char16_t unit : name) {
                out.push_back(static_cast<std::byte>(unit & 0xFF));
                out.push_back(static_cast<std::byte>(unit >> 8));
            }
        }
        out.resize(out.size() - std::min(cut, out.size()));
        return out;
    }

private:
    std::string magic_{"RGBX"};
    std::optional<std::uint32_t> count_;
    std::vector<std::u16string> names_;
    bool unended_{false};
};

GamingRootFile gaming_root() {
    return {};
}

void expect_folders(const std::vector<std::byte>& bytes, std::vector<std::string> expected,
                    std::source_location where = std::source_location::current()) {
    const Row row(where);
    EXPECT_EQ(check::GamingRootFolders('D', bytes), expected);
}

TEST(ReadingTheGamingRoot, NamesTheFoldersOnItsDrive) {
    expect_folders(gaming_root().folder(u"XboxGames").bytes(), {R"(D:\XboxGames)"});
    expect_folders(gaming_root().folder(u"Games\\Xbox").folder(u"Other").bytes(),
                   {R"(D:\Games\Xbox)", R"(D:\Other)"});
    // A separator at either end, or the other kind of slash.
    expect_folders(gaming_root().folder(u"\\XboxGames\\").bytes(), {R"(D:\XboxGames)"});
    expect_folders(gaming_root().folder(u"Games/Xbox").bytes(), {R"(D:\Games\Xbox)"});
    // Names beyond ASCII, one outside the BMP (a surrogate pair).
    expect_folders(gaming_root().folder(u"Spiele\u00e4").bytes(), {"D:\\Spiele\xc3\xa4"});
    expect_folders(gaming_root().folder(u"G\U0001F680").bytes(), {"D:\\G\xf0\x9f\x9a\x80"});
    // Bytes after the last name are not the names' concern.
    std::vector<std::byte> trailing = gaming_root().folder(u"XboxGames").bytes();
    trailing.push_back(std::byte{0x7F});
    expect_folders(trailing, {R"(D:\XboxGames)"});
}

TEST(ReadingTheGamingRoot, NamesNothingForAFileTheAppDoesNotWrite) {
    expect_folders({}, {});
    expect_folders(gaming_root().magic("RGBY").folder(u"XboxGames").bytes(), {});
    expect_folders(gaming_root().magic("RGB").bytes(), {});
    // The count: none, missing, more than the names, past any real file's.
    expect_folders(gaming_root().bytes(), {});
    expect_folders(gaming_root().bytes(4), {});
    expect_folders(gaming_root().count(2).folder(u"XboxGames").bytes(), {});
    expect_folders(gaming_root().count(17).folder(u"XboxGames").bytes(), {});
    expect_folders(gaming_root().count(0xFFFFFFFF).folder(u"XboxGames").bytes(), {});
    // A name cut short: without its zero, or in the middle of a unit.
    expect_folders(gaming_root().folder(u"XboxGames").unended().bytes(), {});
    expect_folders(gaming_root().folder(u"XboxGames").bytes(1), {});
    // Surrogates unpaired.
    expect_folders(gaming_root().folder(std::u16string(u"G") + char16_t{0xD83D}).bytes(), {});
    expect_folders(gaming_root().folder(std::u16string(u"G") + char16_t{0xDE80}).bytes(), {});
}

TEST(ReadingTheGamingRoot, NamesNothingThatLeavesTheDrivesRoot) {
    for (const std::u16string name :
         {u"", u"\\", u"C:\\Games", u"..\\Games", u"Games\\..\\..\\Windows", u"Games\\.\\Xbox",
          u"Games\\\\Xbox", u"Games?", u"Ga\tmes", u"\\\\server\\share"}) {
        const Row row(std::source_location::current(), "name of ", name.size(), " units");
        EXPECT_EQ(check::GamingRootFolders('D', gaming_root().folder(name).bytes()),
                  std::vector<std::string>{});
    }
    // One bad name spoils the file: its other names are not trusted either.
    expect_folders(gaming_root().folder(u"XboxGames").folder(u"..").bytes(), {});
}

} // namespace
