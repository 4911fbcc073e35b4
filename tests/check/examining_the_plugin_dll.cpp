// The plugin's DLL examined as the script extender loads it: what is wrong
// with a file that it cannot load as this plugin, and the version of one it
// can; then the report's lines for both, and the windows build's own DLL.

#include "PluginCheck.h"
#include "PluginDll.h"
#include "PluginDllImage.h"
#include "REL/DllFile.h"
#include "Row.h"
#include "WholeFile.h"

#include <algorithm>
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
    expect_fault(plugin().nt_headers_at(-0x40).build(), "not a Windows DLL");
    expect_fault(plugin().nt_headers_at(0x10'0000).build(),
                 "cut short (a download or a copy that did not finish)");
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

void expect_plugin(const plugin_dll::bytes& file,
                   std::source_location where = std::source_location::current()) {
    const Row row(where);
    const check::PluginDll dll = check::ExaminePluginDll(file, "stillfront");
    EXPECT_EQ(dll.fault.value_or("(none)"), "(none)");
    EXPECT_EQ(dll.version, kTool);
}

// Each pair: the file at a boundary of the reader's, and a byte past it.
TEST(ExaminingThePluginDll, EachBoundaryOfTheFile) {
    const std::string no_exports =
        "a DLL that offers the script extender nothing to call: not a plugin of it";
    const std::string damaged = "damaged (its table of exports lies outside the file)";
    const std::string record_cut = "damaged (its SFSEPlugin_Version record is cut short)";
    // Each part in a section that ends where the next starts.
    expect_plugin(plugin().apart().build());
    expect_plugin(plugin().optional_header(image::smallest_with_exports).build());
    expect_fault(plugin().optional_header(image::smallest_with_exports - 1).build(), no_exports);
    expect_fault(plugin().apart().directory_bytes(image::export_directory_bytes - 1).build(),
                 damaged);
    // SFSEPlugin_Version's ordinal is 1: the last of two functions, one past one.
    expect_plugin(plugin().functions_declared(2).build());
    expect_fault(plugin().functions_declared(1).build(), damaged);
    expect_fault(plugin().apart().functions_declared(1).build(), damaged);
    // An empty name: its address is the last byte of the names' section.
    expect_plugin(
        plugin().apart().exporting({"SFSEPlugin_Load", "SFSEPlugin_Version", ""}).build());
    expect_fault(plugin().apart().last_name_cut().build(), damaged);
    expect_plugin(plugin().record_bytes(sizeof(SFSE::PluginVersionRecord)).build());
    expect_fault(plugin().record_bytes(sizeof(SFSE::PluginVersionRecord) - 1).build(), record_cut);
    expect_fault(plugin().record_bytes(sizeof(SFSE::PluginVersionRecord) - 4).build(), record_cut);
    expect_fault(plugin().apart().record_bytes(sizeof(SFSE::PluginVersionRecord) - 1).build(),
                 record_cut);
    // The whole file, and a byte less: the last section lacks its end.
    const plugin_dll::bytes whole = plugin().apart().build();
    expect_plugin(plugin().apart().cut_at(whole.size()).build());
    expect_fault(plugin().apart().cut_at(whole.size() - 1).build(),
                 "cut short (a download or a copy that did not finish)");
}

// Where two sections hold an address, the first in the table gives its bytes.
TEST(ExaminingThePluginDll, SectionsOverOneAnother) {
    expect_plugin(plugin().apart().zeros_over_all(image::listed_last).build());
    expect_plugin(plugin().zeros_over_all(image::listed_last).build());
    // The export directory of zeros: no names at all.
    expect_fault(plugin().apart().zeros_over_all(image::listed_first).build(),
                 "a DLL without SFSEPlugin_Version: not a plugin of the script extender");
}

TEST(ExaminingThePluginDll, AnotherPluginsRecordUnderThisName) {
    for (const std::string name :
         {"lightfront", "stillfrost", "stillfronts", "stillfron", "Stillfront", ""}) {
        SCOPED_TRACE(name);
        expect_fault(plugin().named(name).build(), "the DLL of another plugin, \"" + name + "\"");
    }
}

TEST(ExaminingThePluginDll, A32BitImage) {
    expect_fault(plugin().for_32_bit().build(), "a DLL for 32-bit Windows, and the game is 64-bit");
}

TEST(ExaminingThePluginDll, NamesAreReadUpToTheLongestRealName) {
    const std::string too_long = "damaged (an exported name runs on past 4096 bytes)";
    expect_plugin(plugin().crowd(1, REL::max_export_name).build());
    expect_fault(plugin().crowd(1, REL::max_export_name + 1).build(), too_long);
    // Its section ending first: at the limit it is cut short, past it too long.
    expect_fault(plugin().apart().crowd(1, REL::max_export_name).last_name_cut().build(),
                 "damaged (its table of exports lies outside the file)");
    expect_fault(plugin().apart().crowd(1, REL::max_export_name + 1).last_name_cut().build(),
                 too_long);
    // A name that starts before a long one read already, and runs one past the limit to its zero.
    expect_plugin(plugin().crowd(2, REL::max_export_name).tails().build());
    expect_fault(plugin().crowd(2, REL::max_export_name + 1).tails().build(), too_long);
    // A million names pointing at one text that runs on for 4 MB: refused at
    // the first after the limit, where reading each to its end takes hours.
    expect_fault(plugin().crowd(1'000'000, 4'000'000).build(), too_long);
}

TEST(ExaminingThePluginDll, ManyNamesOfOneText) {
    const plugin_dll::bytes file = plugin().crowd(100'000, 200).build();
    const REL::dll_file dll = REL::read_dll_file(file);
    ASSERT_EQ(dll.fault, std::nullopt);
    ASSERT_EQ(dll.exports.size(), 100'002U);
    EXPECT_EQ(dll.exports[0].name, "SFSEPlugin_Load");
    EXPECT_EQ(dll.exports[1].name, "SFSEPlugin_Version");
    const std::string text(200, 'a');
    EXPECT_TRUE(std::all_of(dll.exports.begin() + 2, dll.exports.end(),
                            [&](const REL::dll_export& e) { return e.name == text; }));
    // Each a tail of the next, read before it: the last is the whole text.
    const plugin_dll::bytes tails_file = plugin().crowd(300, 400).tails().build();
    const REL::dll_file tails = REL::read_dll_file(tails_file);
    ASSERT_EQ(tails.fault, std::nullopt);
    ASSERT_EQ(tails.exports.size(), 302U);
    EXPECT_EQ(tails.exports[2].name, std::string(101, 'a'));
    EXPECT_EQ(tails.exports[101].name, std::string(200, 'a'));
    EXPECT_EQ(tails.exports[301].name, std::string(400, 'a'));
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
    const check::NotLoaded not_loaded = check::CheckPluginDll(
        path, check::ExaminePluginDll({}, "stillfront"), {"stillfront", kTool}, empty);
    EXPECT_EQ(check::Render(empty.findings).text,
              "dll: C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll: an empty file "
              "(0 bytes); the script extender cannot load it as this plugin\n"
              "verdict: the plugin will not run: its DLL cannot be loaded (an empty file (0 "
              "bytes))\n"
              "fix: download the plugin again and replace "
              "C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll with the "
              "sfse-stillfront.dll from its archive\n");
    EXPECT_EQ(not_loaded, "not loaded (its DLL cannot be loaded)");

    check::Report same;
    EXPECT_EQ(check::CheckPluginDll(path, {std::nullopt, kTool}, {"stillfront", kTool}, same),
              std::nullopt);
    EXPECT_EQ(lines(same), "");

    check::Report older;
    EXPECT_EQ(check::CheckPluginDll(path, {std::nullopt, REL::Version{0, 3, 1, 0}},
                                    {"stillfront", kTool}, older),
              std::nullopt);
    EXPECT_EQ(lines(older),
              "dll: C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll: stillfront "
              "0.3.1.0, older than this check tool (0.3.2.0): this report says what 0.3.2.0 "
              "does, and 0.3.1.0 may do otherwise\n");
    EXPECT_EQ(check::Words(older.findings.at(0).fix),
              "update the plugin: replace "
              "C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll with the "
              "sfse-stillfront.dll of stillfront 0.3.2.0, or check with the stillfront-check of "
              "0.3.1.0");
    EXPECT_EQ(older.findings.at(0).effect, check::Effect::none);

    check::Report newer;
    EXPECT_EQ(check::CheckPluginDll(path, {std::nullopt, REL::Version{0, 10, 0, 0}},
                                    {"stillfront", kTool}, newer),
              std::nullopt);
    EXPECT_EQ(lines(newer),
              "dll: C:\\Games\\Starfield\\Data\\SFSE\\Plugins\\sfse-stillfront.dll: stillfront "
              "0.10.0.0, newer than this check tool (0.3.2.0): this report says what 0.3.2.0 "
              "does, and 0.10.0.0 may do otherwise\n");
    EXPECT_EQ(check::Words(newer.findings.at(0).fix),
              "check with the stillfront-check of stillfront 0.10.0.0 (in its tools archive) "
              "instead of this one");
}

// The script extender's loader (a program) and runtime (a DLL) as Windows
// loads them before any plugin runs: a program needs no exports, and each
// kind is refused for the other.
TEST(ExaminingThePluginDll, TheExtendersFilesAsWindowsLoadsThem) {
    struct Case {
        plugin_dll::bytes file;
        REL::image_kind kind;
        std::string fault; // "(none)" for one Windows loads
        std::source_location where = std::source_location::current();
    };
    constexpr REL::image_kind as_program = REL::image_kind::program;
    constexpr REL::image_kind as_dll = REL::image_kind::dll;
    const auto a_program = [](auto change) {
        return with([&](image& i) {
            i.dll = false;
            i.export_directory = false;
            change(i);
        });
    };
    const auto none = [](image&) {};
    const plugin_dll::bytes whole = a_program(none).build();
    const std::string cut = "cut short (a download or a copy that did not finish)";
    for (const Case& c : {
             Case{whole, as_program, "(none)"},
             Case{plugin().build(), as_dll, "(none)"},
             Case{plugin().build(), as_program, "a DLL, not a Windows program"},
             Case{whole, as_dll, "a Windows program, not a DLL"},
             Case{{}, as_program, "an empty file (0 bytes)"},
             Case{{}, as_dll, "an empty file (0 bytes)"},
             Case{a_program([](image& i) { i.cut = 0x300; }).build(), as_program, cut},
             Case{plugin().apart().cut_at(plugin().apart().build().size() - 1).build(), as_dll,
                  cut},
             Case{a_program([](image& i) { i.mz = false; }).build(), as_program,
                  "not a Windows program"},
             Case{a_program([](image& i) { i.machine = 0x014C; }).build(), as_program,
                  "a program for 32-bit Windows, and the game is 64-bit"},
             Case{a_program([](image& i) { i.machine = 0xAA64; }).build(), as_program,
                  "a program for another kind of processor (machine 0xAA64)"},
         }) {
        const Row row(c.where);
        EXPECT_EQ(check::ExamineExtenderFile(c.file, c.kind).value_or("(none)"), c.fault);
    }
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
