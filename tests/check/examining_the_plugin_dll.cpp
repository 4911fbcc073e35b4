// The plugin's DLL examined as the script extender loads it: what is wrong
// with a file that it cannot load as this plugin, and the version of one it
// can; then the report's lines for both, and the windows build's own DLL.

#include "PluginDll.h"
#include "PluginDllImage.h"
#include "Report.h"
#include "Row.h"
#include "WholeFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <string>

namespace {

using plugin_dll::image;

constexpr REL::Version kTool{0, 3, 2, 0};

image plugin() {
    return image{}.of(kTool);
}

template <class Change> image with(Change change) {
    image changed = plugin();
    change(changed);
    return changed;
}

void expect_fault(const plugin_dll::bytes& file, const std::string& expected,
                  std::source_location where = std::source_location::current()) {
    const Row row(where);
    const check::PluginDll dll = check::ExaminePluginDll(file, "stillfront");
    EXPECT_EQ(dll.fault.value_or("(none)"), expected);
    EXPECT_FALSE(dll.version);
}

TEST(ExaminingThePluginDll, FilesTheExtenderCannotLoadAsThisPlugin) {
    const std::size_t whole = plugin().build().size();
    expect_fault({}, "an empty file (0 bytes)");
    expect_fault(with([](image& i) { i.cut = 0x300; }).build(),
                 "cut short (a download or a copy that did not finish)");
    expect_fault(with([](image& i) { i.cut = 0x30; }).build(),
                 "cut short (a download or a copy that did not finish)");
    expect_fault(with([](image& i) { i.mz = false; }).build(), "not a Windows DLL");
    expect_fault(with([](image& i) { i.machine = 0x014C; }).build(),
                 "a DLL for 32-bit Windows, and the game is 64-bit");
    expect_fault(with([](image& i) { i.magic = 0x10B; }).build(),
                 "a DLL for 32-bit Windows, and the game is 64-bit");
    expect_fault(with([](image& i) { i.machine = 0xAA64; }).build(),
                 "a DLL for another kind of processor (machine 0xAA64)");
    expect_fault(with([](image& i) { i.dll = false; }).build(), "a Windows program, not a DLL");
    expect_fault(with([](image& i) { i.export_directory = false; }).build(),
                 "a DLL that offers the script extender nothing to call: not a plugin of it");
    expect_fault(with([](image& i) { i.exports = {"SFSEPlugin_Version"}; }).build(),
                 "a DLL without SFSEPlugin_Load: not a plugin of the script extender");
    expect_fault(with([](image& i) {
                     i.exports = {"SFSEPlugin_Load", "SKSEPlugin_Version"};
                 }).build(),
                 "a DLL without SFSEPlugin_Version: not a plugin of the script extender");
    expect_fault(with([](image& i) { i.record_size = 100; }).build(),
                 "damaged (its SFSEPlugin_Version record is cut short)");
    expect_fault(plugin().named("lightfront").build(), "the DLL of another plugin, \"lightfront\"");
    // One byte short of the whole: the last section lacks its end.
    expect_fault(with([whole](image& i) { i.cut = whole - 1; }).build(),
                 "cut short (a download or a copy that did not finish)");
}

TEST(ExaminingThePluginDll, ThePluginsOwnRecordGivesItsVersion) {
    const check::PluginDll dll =
        check::ExaminePluginDll(plugin().of({0, 2, 17, 1}).build(), "stillfront");
    EXPECT_EQ(dll.fault, std::nullopt);
    EXPECT_EQ(dll.version, (REL::Version{0, 2, 17, 1}));
}

std::string lines(const check::Report& report) {
    std::string text;
    for (const check::Finding& finding : report.findings) {
        text += finding.line + "\n";
    }
    return text;
}

TEST(ExaminingThePluginDll, ReportSaysWhatTheExtenderWillDo) {
    const std::string path = "C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll";
    check::Report empty;
    check::CheckPluginDll(path, check::ExaminePluginDll({}, "stillfront"), {"stillfront", kTool},
                          empty);
    EXPECT_EQ(check::Render(empty.findings).text,
              "dll: C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll: an empty file "
              "(0 bytes); the script extender cannot load it as this plugin\n"
              "verdict: the plugin will not run: its DLL cannot be loaded (an empty file (0 "
              "bytes))\n"
              "fix: download the plugin again and replace "
              "C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll with the "
              "sfse-stillfront.dll from its archive\n");
    EXPECT_EQ(empty.not_loaded, "not loaded (its DLL cannot be loaded)");

    check::Report same;
    check::CheckPluginDll(path, {std::nullopt, kTool}, {"stillfront", kTool}, same);
    EXPECT_EQ(lines(same), "");

    check::Report older;
    check::CheckPluginDll(path, {std::nullopt, REL::Version{0, 3, 1, 0}}, {"stillfront", kTool},
                          older);
    EXPECT_EQ(lines(older),
              "dll: C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll: stillfront "
              "0.3.1.0, older than this check tool (0.3.2.0): this report says what 0.3.2.0 "
              "does, and 0.3.1.0 may do otherwise\n");
    EXPECT_EQ(older.findings.at(0).fix,
              "update the plugin: replace "
              "C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll with the "
              "sfse-stillfront.dll of stillfront 0.3.2.0, or check with the stillfront-check of "
              "0.3.1.0");
    EXPECT_EQ(older.findings.at(0).effect, check::Effect::none);

    check::Report newer;
    check::CheckPluginDll(path, {std::nullopt, REL::Version{0, 10, 0, 0}}, {"stillfront", kTool},
                          newer);
    EXPECT_EQ(lines(newer),
              "dll: C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll: stillfront "
              "0.10.0.0, newer than this check tool (0.3.2.0): this report says what 0.3.2.0 "
              "does, and 0.10.0.0 may do otherwise\n");
    EXPECT_EQ(newer.findings.at(0).fix,
              "check with the stillfront-check of stillfront 0.10.0.0 (in its tools archive) "
              "instead of this one");
}

TEST(ExaminingThePluginDll, TheWindowsBuildsOwnDll) {
    const std::filesystem::path built = STILLFRONT_WINDOWS_PLUGIN_DLL;
    if (!std::filesystem::exists(built)) {
        GTEST_SKIP() << "no " << built << ": build the windows preset to examine the real DLL";
    }
    const tools::whole_file file = tools::read_whole_file(built);
    ASSERT_TRUE(file) << file.error;
    const check::PluginDll dll = check::ExaminePluginDll(file.bytes, "stillfront");
    EXPECT_EQ(dll.fault, std::nullopt);
    // Of the version the windows tree was last built at, which may lag behind these sources.
    EXPECT_TRUE(dll.version.has_value());
    // Cut at half its size, as a download that stopped.
    const std::span<const std::byte> half(file.bytes.data(), file.bytes.size() / 2);
    EXPECT_TRUE(
        check::ExaminePluginDll(half, "stillfront").fault.value_or("").starts_with("cut short ("));
}

} // namespace
