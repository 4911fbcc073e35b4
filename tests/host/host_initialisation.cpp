/*
 * Runs SFSE::Init against the fake host and checks the API state, the log file, the debug output
 * and the message box it leaves behind. The fixture resets both host and API state first, since
 * Init questions the host a single time until that state is cleared. Debug output and system
 * errors are steered by replacing entries in this program's import table. Cases in which Init ends
 * the process run as death tests, whose child process takes the exit and the patches with it.
 */
#include "FakeHost.h"
#include "ImportPatch.h"
#include "Row.h"
#include "SFSE/API.h"
#include "WideText.h"

#include <gtest/gtest.h>
#include <regex>
#include <source_location>
#include <string>
#include <windows.h>

namespace {

// Counts matches that do not overlap, as the search resumes behind the last one: "aa" is found
// twice in "aaaa". `part` must not be empty, or the search would never move on.
std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

class HostInitialisation : public testing::Test {
protected:
    void SetUp() override {
        fake_host::reset();
        fake_host::reset_api_state();
    }
    void TearDown() override { fake_host::reset_api_state(); }
    fake_host::Host& host() { return fake_host::host(); }
};

TEST_F(HostInitialisation, BeforeInitTheStateHoldsItsInitialValues) {
    EXPECT_EQ(SFSE::GetPluginHandle(), 0xFFFF'FFFFu);
    EXPECT_EQ(SFSE::GetMessagingInterface(), nullptr);
    EXPECT_EQ(SFSE::GetMenuInterface(), nullptr);
    EXPECT_TRUE(SFSE::GetPluginName().empty());
}

TEST_F(HostInitialisation, ReadsItsRecordOpensTheLogAndAsksTheHostOnce) {
    SFSE::Init(&host().load, true);

    EXPECT_EQ(SFSE::GetPluginName(), "hosttest");
    EXPECT_EQ(SFSE::GetPluginVersion(), (REL::Version{1, 2, 3, 4}));
    EXPECT_EQ(SFSE::GetPluginHandle(), 42u);
    EXPECT_EQ(SFSE::GetMessagingInterface(), &host().messaging);
    EXPECT_EQ(SFSE::GetMenuInterface(), &host().menu);
    // Vectors compare element by element, so the order of the queries counts as well as the ids.
    EXPECT_EQ(host().queried, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(host().handle_calls, 1);

    const std::wstring path = fake_host::log_file().wstring();
    EXPECT_TRUE(path.ends_with(L"\\Documents\\My Games\\Starfield\\SFSE\\Logs\\hosttest.log"))
        << fake_host::log_file();
    // regex_match has to cover the whole text, so a second line in the log fails here too. The
    // second bracket takes five or more digits or blanks.
    const std::regex first_line(
        R"(\[\d\d:\d\d:\d\d\.\d\d\d\] \[[ \d]{5,}\] \[I\] hosttest v1\.2\.3\.4\r\n)");
    EXPECT_TRUE(std::regex_match(fake_host::read_log(), first_line)) << fake_host::read_log();

    // A later call reads the record and opens (empties) the log again, but
    // leaves the host alone.
    host().handle = 7;
    SFSE::Init(&host().load, true);
    EXPECT_EQ(host().handle_calls, 1);
    EXPECT_EQ(host().queried.size(), 4u);
    // The host would now answer 7, so 42 shows that the handle was kept from the first call.
    EXPECT_EQ(SFSE::GetPluginHandle(), 42u);
    // A log that was appended to would hold the line twice.
    EXPECT_EQ(CountOf(fake_host::read_log(), "hosttest v1.2.3.4"), 1u) << fake_host::read_log();
}

struct Versions {
    std::uint32_t messaging, trampoline, menu, task;
};

// Starts from scratch, because one test calls it several times and Init would otherwise keep the
// answers of its first call. The versions go in after reset(), which fills in the understood ones.
void ExpectWarnings(Versions versions, std::size_t expected,
                    std::source_location where = std::source_location::current()) {
    const Row row(where);
    auto& host = fake_host::reset();
    fake_host::reset_api_state();
    host.messaging.version = versions.messaging;
    host.trampoline.version = versions.trampoline;
    host.menu.version = versions.menu;
    host.task.version = versions.task;

    SFSE::Init(&host.load, true);
    const std::string log = fake_host::read_log();
    EXPECT_EQ(CountOf(log, "[W] interface definition is out of date\r\n"), expected) << log;
    EXPECT_EQ(SFSE::GetMessagingInterface(), &host.messaging)
        << "a newer table is used all the same";
    EXPECT_EQ(SFSE::GetMenuInterface(), &host.menu);
}

TEST_F(HostInitialisation, WarnsOnceForEachInterfaceNewerThanUnderstood) {
    ExpectWarnings({1, 1, 2, 1}, 0);
    ExpectWarnings({2, 1, 2, 1}, 1);
    ExpectWarnings({1, 1, 3, 1}, 1);
    // Trampoline 2 and task 2 are newer than the understood 1, while messaging 1 and menu 2 match:
    // two warnings.
    ExpectWarnings({1, 2, 2, 2}, 2);
    ExpectWarnings({9, 9, 9, 9}, 4);
    // Older versions are accepted without a warning.
    ExpectWarnings({0, 0, 0, 0}, 0);
}

TEST_F(HostInitialisation, InterfaceNotOfferedStaysNullSilently) {
    host().offer_menu = false;
    SFSE::Init(&host().load, true);
    EXPECT_EQ(SFSE::GetMenuInterface(), nullptr);
    EXPECT_EQ(SFSE::GetMessagingInterface(), &host().messaging);
    const std::string log = fake_host::read_log();
    EXPECT_EQ(log.find("[W]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[E]"), std::string::npos) << log;
}

TEST_F(HostInitialisation, WithoutTheLogFlagNoFileIsOpened) {
    // An earlier test may have left the file; remove() does not mind if there is none.
    std::filesystem::remove(fake_host::log_file());
    SFSE::Init(&host().load, false);
    EXPECT_FALSE(std::filesystem::exists(fake_host::log_file()));
    EXPECT_EQ(SFSE::GetPluginName(), "hosttest");
    EXPECT_EQ(SFSE::GetPluginHandle(), 42u);
    EXPECT_EQ(host().queried.size(), 4u);
}

// Global, because the replacement below is called through a plain function pointer and gets no
// context to store its text in.
std::wstring g_wide_debugger_output;
void WINAPI CaptureWideDebugString(LPCWSTR text) {
    g_wide_debugger_output += text;
}

// The debugger sink asks IsDebuggerPresent for every line.
BOOL WINAPI NoDebugger() {
    return FALSE;
}
BOOL WINAPI Debugger() {
    return TRUE;
}

// While it lives, IsDebuggerPresent answers `present` and what is handed to
// the debug output is captured in g_wide_debugger_output, emptied first.
class DebugOutputCaught {
public:
    explicit DebugOutputCaught(BOOL(WINAPI* present)()) {
        // patch() hands back the entry it replaced, which the destructor needs to put the real
        // function back.
        original_present_ = patch("IsDebuggerPresent", reinterpret_cast<void*>(present));
        original_output_ =
            patch("OutputDebugStringW", reinterpret_cast<void*>(&CaptureWideDebugString));
        EXPECT_NE(original_present_, nullptr);
        EXPECT_NE(original_output_, nullptr);
        g_wide_debugger_output.clear();
    }
    ~DebugOutputCaught() {
        patch("IsDebuggerPresent", original_present_);
        patch("OutputDebugStringW", original_output_);
    }
    // A copy's destructor would put the real functions back while the first object still counts on
    // the capture.
    DebugOutputCaught(const DebugOutputCaught&) = delete;
    DebugOutputCaught& operator=(const DebugOutputCaught&) = delete;

    // Drops the entry it replaces: that is the earlier fake, and original_present_ must keep the
    // real function.
    void answer(BOOL(WINAPI* present)()) {
        patch("IsDebuggerPresent", reinterpret_cast<void*>(present));
    }

private:
    // Changes the import table of this executable alone (the null module name), so calls made
    // inside other DLLs are not caught.
    static void* patch(const char* function, void* replacement) {
        return test_support::patch_import(GetModuleHandleW(nullptr), "kernel32.dll", function,
                                          replacement);
    }
    void* original_present_{nullptr};
    void* original_output_{nullptr};
};

// The error line reaches the debug output once, with a debugger attached (by
// the debugger sink) or not (handed over directly, for a debug-output viewer).
TEST_F(HostInitialisation, LogFileThatCannotBeCreatedLeavesTheDebuggerSinkAlone) {
    for (const auto present : {&NoDebugger, &Debugger}) {
        SCOPED_TRACE(present == &Debugger ? "debugger attached" : "no debugger");
        std::filesystem::remove(fake_host::log_file());
        std::filesystem::create_directories(fake_host::log_file()); // a folder in the file's place
        {
            // The inner block puts the real functions back before the checks; the captured text
            // outlives it in the global.
            const DebugOutputCaught caught(present);
            SFSE::Init(&host().load, true);
        }
        const std::string output = test_support::to_utf8(g_wide_debugger_output);
        EXPECT_EQ(CountOf(output, "failed to open the log file: "), 1u) << output;
        EXPECT_TRUE(g_wide_debugger_output.ends_with(L"\r\n"));
        const auto logger = spdlog::default_logger();
        EXPECT_EQ(logger->name(), "global");
        EXPECT_EQ(logger->sinks().size(), 1u) << "the debugger sink alone";
        EXPECT_EQ(SFSE::GetMessagingInterface(), &host().messaging) << "initialisation goes on";
        fake_host::reset_api_state();
        // Takes away the folder, which must be empty for this, so that later tests can create the
        // log file in its place.
        std::filesystem::remove(fake_host::log_file());
    }
}

// EXPECT_EXIT runs the block in a child process and matches the pattern against its stderr, where
// the captured box has to appear as body=<...>.
TEST(HostInitialisationDeathTest, NullLoadRecordEndsTheProcess) {
    EXPECT_EXIT(
        {
            test_support::capture_message_boxes(GetModuleHandleW(nullptr));
            SFSE::Init(nullptr, true);
        },
        testing::ExitedWithCode(1), R"(body=<SFSE/API\.cpp\(\d+\): interface is null>)");
}

// A system error on the way to the address library, with a localised reason.
DWORD WINAPI AccessDeniedAttributes(LPCWSTR) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_FILE_ATTRIBUTES;
}
void* g_original_format_message = nullptr;
DWORD WINAPI FrenchFormatMessage(DWORD flags, LPCVOID source, DWORD id, DWORD language,
                                 LPWSTR buffer, DWORD size, va_list* arguments) {
    // Other messages go to the real function, whose address the test stores before Init runs.
    if (id != ERROR_ACCESS_DENIED) {
        const auto original =
            reinterpret_cast<decltype(&::FormatMessageW)>(g_original_format_message);
        return original(flags, source, id, language, buffer, size, arguments);
    }
    // Ends in \r\n as system messages do. The buffer is taken to be the caller's own, so this does
    // not fit a call with FORMAT_MESSAGE_ALLOCATE_BUFFER.
    const std::wstring_view text = L"Acc\u00e8s refus\u00e9.\r\n";
    text.copy(buffer, size);
    return static_cast<DWORD>(text.size());
}

// è (U+00E8) has to arrive as C3 A8 and é (U+00E9) as C3 A9; in an ANSI code page such as 1252
// each would be a single byte.
TEST(HostInitialisationDeathTest, SystemErrorReachesTheBoxInUtf8) {
    EXPECT_EXIT(
        {
            const HMODULE self = GetModuleHandleW(nullptr);
            test_support::capture_message_boxes(self);
            test_support::patch_import(self, "kernel32.dll", "GetFileAttributesW",
                                       reinterpret_cast<void*>(&AccessDeniedAttributes));
            g_original_format_message =
                test_support::patch_import(self, "kernel32.dll", "FormatMessageW",
                                           reinterpret_cast<void*>(&FrenchFormatMessage));
            SFSE::Init(&fake_host::host().load, true);
        },
        testing::ExitedWithCode(1),
        "body=<SFSE/API\\.cpp\\(\\d+\\): .*Acc\xC3\xA8s refus\xC3\xA9\\.");
}

// The lines are UTF-8; the debugger gets them as UTF-16, whatever the ANSI code page.
TEST_F(HostInitialisation, DebuggerSinkWritesOnlyWhileADebuggerIsAttached) {
    DebugOutputCaught caught(&NoDebugger);
    SFSE::Init(&host().load, true);
    EXPECT_EQ(g_wide_debugger_output, L"");

    caught.answer(&Debugger);
    // The literal is split because a hex escape takes in all hex digits that follow: "\x9Fe" would
    // be read as the one escape 9FE.
    SFSE::log::warn("seen by the debugger: Gr\xC3\xB6\xC3\x9F"
                    "e");
    // The line's layout is the log file's (LogLines); here only its text counts.
    EXPECT_TRUE(g_wide_debugger_output.starts_with(L"["));
    EXPECT_TRUE(g_wide_debugger_output.ends_with(L"] [W] seen by the debugger: Gr\u00F6\u00DF"
                                                 L"e\r\n"))
        << g_wide_debugger_output.size();
}

} // namespace
