// The ProductVersion text read from a PE file's bytes, as VerQueryValueW
// finds it, and the failures of images that lack it or are damaged.

#include "PeImage.h"
#include "REL/VersionResource.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

namespace {

using REL::version_resource_errc;

void expect_text(const pe::image& image, std::u16string_view expected,
                 std::source_location where = std::source_location::current()) {
    const Row row(where);
    const auto result = REL::read_product_version(image.build());
    ASSERT_TRUE(result) << result.error->detail;
    EXPECT_EQ(result.product_version, expected);
}

void expect_error(const pe::image& image, version_resource_errc what, std::string_view detail,
                  std::source_location where = std::source_location::current()) {
    const Row row(where);
    const auto result = REL::read_product_version(image.build());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error->what, what);
    EXPECT_EQ(result.error->detail, detail);
}

pe::image with(const pe::version_node& block) {
    pe::image image;
    image.version_block = pe::encode(block);
    return image;
}

TEST(ReadingVersionResources, FindsTheUsEnglishProductVersion) {
    expect_text(with(pe::version_info(u"1.7.23.0")), u"1.7.23.0");
    expect_text(with(pe::version_info(u"")), u"");
    // Keys compare without regard to letter case.
    expect_text(with(pe::version_info(u"1.2", u"040904b0", u"productversion")), u"1.2");
    // The text ends at its first zero.
    expect_text(with(pe::version_info(std::u16string(u"1.2\0junk", 8))), u"1.2");
}

// The block of version_info(u"") with `text` for its ProductVersion entry and
// `after` behind it in the string table; without `after` the entry ends where
// the block and the file end.
pe::image with_product_version(pe::version_node text, std::vector<pe::version_node> after = {}) {
    pe::version_node block = pe::version_info(u"");
    std::vector<pe::version_node>& strings = block.children.back().children.front().children;
    strings.back() = std::move(text);
    strings.insert(strings.end(), after.begin(), after.end());
    return with(block);
}

// A text value with no terminating zero whose length claims more characters
// than its entry holds.
pe::version_node unterminated(std::u16string_view text) {
    pe::version_node node = pe::string(u"ProductVersion", text);
    node.value.resize(node.value.size() - 2);
    node.value_length = static_cast<std::uint16_t>(text.size() + 4);
    return node;
}

TEST(ReadingVersionResources, TextIsNeverReadPastTheEndOfItsEntry) {
    expect_text(with_product_version(unterminated(u"1.7.23.0")), u"1.7.23.0");
    // Behind an entry that ends on a 4-byte boundary lies the next one, not padding.
    expect_text(with_product_version(unterminated(u"1.23"), {pe::string(u"Comments", u"xyz")}),
                u"1.23");
}

TEST(ReadingVersionResources, ImagesWithoutTheTextSaySo) {
    expect_error(with(pe::version_info(u"1.0", u"040704B0")),
                 version_resource_errc::no_product_version,
                 "the version resource has no \\StringFileInfo\\040904B0\\ProductVersion");
    expect_error(with(pe::version_info(u"1.0", u"040904B0", u"FileDescription")),
                 version_resource_errc::no_product_version,
                 "the version resource has no \\StringFileInfo\\040904B0\\ProductVersion");

    pe::image no_mz = with(pe::version_info(u"1.0"));
    no_mz.mz = false;
    expect_error(no_mz, version_resource_errc::no_resource,
                 "not a Windows executable (no MZ signature)");
    pe::image no_resources = with(pe::version_info(u"1.0"));
    no_resources.resource_directory = false;
    expect_error(no_resources, version_resource_errc::no_resource, "the file has no resources");
    pe::image icon_only = with(pe::version_info(u"1.0"));
    icon_only.type_id = 3;
    expect_error(icon_only, version_resource_errc::no_resource,
                 "the file has no version resource (type 16 not found)");
    pe::image other_name = with(pe::version_info(u"1.0"));
    other_name.name_id = 2;
    expect_error(other_name, version_resource_errc::no_resource,
                 "the file has no version resource (name 1 not found)");
    expect_error(pe::image{}, version_resource_errc::no_resource,
                 "the version resource (address 0x1058) is in no section of the file");
}

TEST(ReadingVersionResources, ImagesCutAnywhereFailWithoutReadingPastTheEnd) {
    const pe::image whole = with(pe::version_info(u"1.7.23.0"));
    const std::size_t size = whole.build().size();
    for (std::size_t cut = 0; cut < size; ++cut) {
        pe::image image = whole;
        image.cut = cut;
        const auto result = REL::read_product_version(image.build());
        EXPECT_FALSE(result && result.product_version == u"1.7.23.0") << "cut at " << cut;
    }
    EXPECT_EQ(REL::module_message(version_resource_errc::no_resource),
              "the game's executable has no version resource");
    EXPECT_EQ(REL::module_message(version_resource_errc::no_product_version),
              "the game's executable has no US-English ProductVersion");
}

} // namespace
