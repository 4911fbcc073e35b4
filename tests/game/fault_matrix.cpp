// The faults of the player's machine and files that the plugin must live
// through or report: each row ends the game with the report that names what
// is wrong, or lets it run with the game's settings fully edited as the
// configuration says, never half. (A host that offers none of the interfaces
// is a row of host_interfaces.cpp.)

#include "GameElements.h"
#include "Pieces.h"
#include "Row.h"
#include "Scenario.h"
#include "win/UniqueAny.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <source_location>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using namespace scenario;

const std::string kActive = "[MainMenu]\nEnable = true\n";
const std::vector<std::string> kEvents{"--send", "0", "--menu", "MainMenu"};

std::vector<std::string> with_events(std::vector<std::string> args) {
    args.insert(args.end(), kEvents.begin(), kEvents.end());
    return args;
}

int count_messages(const Outcome& outcome, std::string_view prefix) {
    int found = 0;
    for (const std::string& message : outcome.log_messages()) {
        found += message.starts_with(prefix) ? 1 : 0;
    }
    return found;
}

// --- The address library ---------------------------------------------------

// The file's fields in order: format, the four version parts, the name's
// length, the name ("simgame"), the pointer size and the count; then the
// entries. Every boundary, and inside the first field, the name and the entries.
TEST(FaultMatrix, LibraryCutAtEveryFieldBoundary) {
    const Outcome whole = run({kActive, std::nullopt, {}});
    std::smatch size;
    ASSERT_TRUE(std::regex_search(whole.output, size, std::regex(R"(library .* bytes=(\d+) )")))
        << whole.output;
    const int bytes = std::stoi(size[1].str());
    ASSERT_GT(bytes, 40);

    const std::string store = library_path("versionlib-1-7-23-0-1.bin");
    for (const int cut : {0, 2, 4, 8, 12, 16, 20, 24, 27, 31, 35, 39, 40, bytes - 1}) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut << " of " << bytes);
        expect_fatal_box(
            run({kActive, std::nullopt, with_events({"--library-cut", std::to_string(cut)})}),
            library_unusable(store, "Microsoft Store"));
    }
    SCOPED_TRACE("on Steam");
    expect_fatal_box(
        run({kActive, std::nullopt, {"--library-cut", "20", "--steam", steam_dll_path()}}),
        library_unusable(library_path("versionlib-1-7-23-0.bin"), "Steam"));
}

TEST(FaultMatrix, FolderInPlaceOfTheLibrary) {
    expect_fatal_box(run({kActive, std::nullopt, with_events({"--library-folder"})}),
                     "failed to open address library file");
}

TEST(FaultMatrix, SharedMappingHeldElsewhereWithASmallerSize) {
    // This test's process holds the name, as a stale holder would: 16 bytes,
    // where the game's table needs far more than a page.
    const win::unique_handle held(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                                     0, 16, L"CommonLibSF-Offsets-v2-1-7-23-0-1"));
    ASSERT_TRUE(held);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    expect_fatal_box(run({kActive, std::nullopt, with_events({"--filler", "1000"})}),
                     "failed to create shared mapping");
}

TEST(FaultMatrix, TableCreatedByAnotherPluginIsUsedWithoutDecoding) {
    // The file's entries cannot be decoded (see SharedTable), so only the
    // table already in the mapping can give the right addresses.
    const Outcome outcome =
        run({kActive, std::nullopt, with_events({"--precreate-table", "--corrupt-entries"})});
    EXPECT_TRUE(outcome.has_line("table CommonLibSF-Offsets-v2-1-7-23-0-1 precreated entries=" +
                                 std::to_string(game_elements::kIds.size())))
        << outcome.output;
    EXPECT_TRUE(outcome.has_line("library entries corrupted"));
    expect_elements(outcome, kAll);
}

// --- The host ----------------------------------------------------------------

TEST(FaultMatrix, NullLoadRecord) {
    expect_fatal_box(run({kActive, std::nullopt, with_events({"--null-load-record"})}),
                     "interface is null");
}

// --- The configuration -------------------------------------------------------

using test_support::joined;
using test_support::repeated;

// The default file keeps the message of the day; a custom file that cannot be
// used is one error line, and every key then comes from the default file.
const std::string kKeepsMotd = "[MainMenu]\nEnable = true\n[MainMenu.UI]\nMotd = true\n";

void expect_custom_rejected(const std::string& custom,
                            std::source_location where = std::source_location::current()) {
    const Row row(where);
    const Outcome outcome = run({kKeepsMotd, custom, kEvents});
    expect_elements(outcome, kAll & ~kMotd);
    EXPECT_EQ(count_messages(outcome, "E failed to load custom config: "), 1) << *outcome.log;
    EXPECT_EQ(count_messages(outcome, "E "), 1);
}

void expect_custom_used(const std::string& custom, unsigned removed,
                        std::source_location where = std::source_location::current()) {
    const Row row(where);
    const Outcome outcome = run({kKeepsMotd, custom, kEvents});
    expect_elements(outcome, removed);
    EXPECT_EQ(outcome.log_messages(), std::vector<std::string>{startup_message()});
}

TEST(FaultMatrix, CustomConfigurationThatIsNotUtf8) {
    expect_custom_rejected("[MainMenu.UI]\nDelay = true # caf\xE9\n");
    expect_custom_rejected("[MainMenu.UI]\nDelay = true\nname = \"\xC3\x28\"\n");
    // Saved as UTF-16 by an editor.
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string_view("[MainMenu.UI]\nDelay = true\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    expect_custom_rejected(utf16);
}

TEST(FaultMatrix, DefaultConfigurationThatIsNotUtf8) {
    const Outcome outcome = run({"[MainMenu]\nEnable = false # \xFF\n", std::nullopt, kEvents});
    expect_elements(outcome, kAll); // the master key's fallback: active
    EXPECT_EQ(count_messages(outcome, "E failed to load default config: "), 1);
}

TEST(FaultMatrix, HugeCustomConfiguration) {
    // About 6 MB of other keys before the one that counts.
    const std::string line =
        joined({"[[Padding.list]]\nvalue = \"", std::string(100, 'y'), "\"\n"});
    const std::string padding = repeated(line, 50000);
    expect_custom_used(joined({padding, "[MainMenu.UI]\nDelay = true\n"}), kAll & ~kMotd & ~kDelay);
    expect_custom_rejected(joined({padding, "[MainMenu.UI]\nDelay = tru\n"}));
}

TEST(FaultMatrix, DeeplyNestedCustomConfiguration) {
    constexpr std::size_t depth = 100000;
    expect_custom_rejected(joined({"a = ", repeated("[", depth), repeated("]", depth), "\n"}));
    expect_custom_rejected(
        joined({"a = ", repeated("{b = ", depth), "1", repeated("}", depth), "\n"}));
}

// The TOML library nests a table per part of a dotted key, and both parses and
// destroys them recursively, with no limit of its own: 100000 parts overflow
// the game's stack while the file is parsed, 30000 when the configuration is
// destroyed at exit. Such a file must be turned down like a syntax error.
TEST(FaultMatrix, DeeplyDottedKeysAreRejectedNotACrash) {
    for (const std::size_t depth : {std::size_t{30000}, std::size_t{100000}}) {
        SCOPED_TRACE(testing::Message() << depth << " parts");
        expect_custom_rejected(joined({repeated("a.", depth), "a = 1\n"}));
        expect_custom_rejected(joined({"[", repeated("a.", depth), "a]\n"}));
    }
}

TEST(FaultMatrix, FolderInPlaceOfTheCustomConfiguration) {
    const Outcome outcome =
        run({kKeepsMotd, std::nullopt, with_events({"--custom-config-folder"})});
    expect_elements(outcome, kAll & ~kMotd);
    EXPECT_EQ(count_messages(outcome, "E failed to load custom config: "), 1) << *outcome.log;
}

// --- The log -----------------------------------------------------------------

// Documents in this Wine prefix's registry, redirected for the life of the
// object and put back even when the test fails.
class DocumentsRedirected {
public:
    explicit DocumentsRedirected(const std::wstring& folder) {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) !=
            ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        DWORD size = 0;
        if (RegQueryValueExW(key_, L"Personal", nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
            saved_.resize(size);
            had_value_ = RegQueryValueExW(key_, L"Personal", nullptr, &type_, saved_.data(),
                                          &size) == ERROR_SUCCESS;
        }
        redirected_ = RegSetValueExW(key_, L"Personal", 0, REG_EXPAND_SZ,
                                     reinterpret_cast<const BYTE*>(folder.c_str()),
                                     static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))) ==
                      ERROR_SUCCESS;
    }
    DocumentsRedirected(const DocumentsRedirected&) = delete;
    DocumentsRedirected& operator=(const DocumentsRedirected&) = delete;
    ~DocumentsRedirected() {
        if (key_ == nullptr) {
            return;
        }
        if (had_value_) {
            RegSetValueExW(key_, L"Personal", 0, type_, saved_.data(),
                           static_cast<DWORD>(saved_.size()));
        } else {
            RegDeleteValueW(key_, L"Personal");
        }
        RegCloseKey(key_);
    }
    [[nodiscard]] bool redirected() const { return redirected_; }

private:
    static constexpr const wchar_t* kKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    HKEY key_{nullptr};
    DWORD type_{REG_EXPAND_SZ};
    std::vector<BYTE> saved_;
    bool had_value_{false};
    bool redirected_{false};
};

TEST(FaultMatrix, NoDocumentsFolder) {
    const std::string log = log_path();
    ASSERT_FALSE(log.empty());
    std::filesystem::remove(as_path(log));
    Outcome outcome;
    {
        const DocumentsRedirected gone(L"C:\\stillfront-documents-that-do-not-exist");
        ASSERT_TRUE(gone.redirected());
        Scene scene{kActive, std::nullopt, kEvents};
        scene.keep_previous_log = true; // there is no log path to clear while it is gone
        outcome = run(scene);
    }
    EXPECT_EQ(log_path(), log); // put back
    expect_elements(outcome, kAll);
    // The one line goes to the console, as there is no file for it.
    EXPECT_EQ(outcome.count("failed to get known folder path"), 1) << outcome.output;
    EXPECT_FALSE(std::filesystem::exists(as_path(log)));
}

// A file where the log folder should be, removed again even when the test fails.
class FileInPlaceOfLogs {
public:
    explicit FileInPlaceOfLogs(std::filesystem::path logs) : logs_(std::move(logs)) {
        std::filesystem::remove_all(logs_);
        std::filesystem::create_directories(logs_.parent_path());
        std::ofstream(logs_) << "not a folder\n";
    }
    FileInPlaceOfLogs(const FileInPlaceOfLogs&) = delete;
    FileInPlaceOfLogs& operator=(const FileInPlaceOfLogs&) = delete;
    ~FileInPlaceOfLogs() {
        std::error_code ignored;
        std::filesystem::remove(logs_, ignored);
    }

private:
    std::filesystem::path logs_;
};

TEST(FaultMatrix, LogFolderThatCannotBeWritten) {
    const std::filesystem::path logs = as_path(log_path()).parent_path();
    const FileInPlaceOfLogs blocked(logs);
    ASSERT_TRUE(std::filesystem::is_regular_file(logs));
    const Outcome outcome = run({kActive, std::nullopt, with_events({"--refuse-listener"})});
    // The plugin runs on without its file; the refused listener's line has
    // nowhere to go but an attached debugger.
    expect_elements(outcome, kBethLogo | kGameLogo);
    EXPECT_FALSE(outcome.log.has_value());
    EXPECT_TRUE(outcome.has_line("plugin 1 load returned 1"));
}

} // namespace
