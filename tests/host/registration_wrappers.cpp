/*
 * Runs the messaging and menu registration wrappers against a fake host and checks what reaches
 * it, what they return and what they log. The fixture resets the host and the API state before
 * each test and points the default logger at a string stream, so an empty stream means a silent
 * call.
 */
#include "FakeHost.h"

#include <gtest/gtest.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sstream>

namespace {

void Listener(SFSE::MessagingInterface::Message*) {}
void MenuCallback(GameMenu*) {}

class RegistrationWrappers : public testing::Test {
protected:
    void SetUp() override {
        fake_host::reset();
        fake_host::reset_api_state();
        SFSE::detail::APIState::get().plugin_handle = 42;
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
        // Only the level letter and the text are kept, since a time or thread number would rule
        // out exact comparison.
        sink->set_formatter(std::make_unique<spdlog::pattern_formatter>(
            "[%L] %v", spdlog::pattern_time_type::local, "\n"));
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    void TearDown() override { fake_host::reset_api_state(); }
    fake_host::Host& host() { return fake_host::host(); }

    std::ostringstream lines_;
};

TEST_F(RegistrationWrappers, ListenerGoesToTheHostWithThePluginHandle) {
    EXPECT_TRUE(host().messaging.RegisterListener(&Listener));
    EXPECT_TRUE(host().messaging.RegisterListener(&Listener, "OtherPlugin"));
    EXPECT_EQ(host().listener_handles, (std::vector<SFSE::PluginHandle>{42, 42}));
    // The first call names no sender, and the host still receives SFSE.
    EXPECT_EQ(host().listener_senders, (std::vector<std::string>{"SFSE", "OtherPlugin"}));
    EXPECT_EQ(host().listeners.at(0), &Listener);
    EXPECT_EQ(lines_.str(), "");
}

TEST_F(RegistrationWrappers, RefusedListenerIsLoggedAndReported) {
    host().accept_listener = false;
    EXPECT_FALSE(host().messaging.RegisterListener(&Listener));
    EXPECT_EQ(lines_.str(), "[E] Failed to register messaging listener for SFSE\n");
}

TEST_F(RegistrationWrappers, MenuCallbackGivesTheHostsAnswerSilently) {
    EXPECT_TRUE(host().menu.RegisterMenuCallback(&MenuCallback));
    host().menu_answer = false;
    // The refused callback is recorded as well, so the answer came from the host.
    EXPECT_FALSE(host().menu.RegisterMenuCallback(&MenuCallback));
    EXPECT_EQ(host().menu_callbacks,
              (std::vector<SFSE::MenuInterface::MenuCallback>{&MenuCallback, &MenuCallback}));
    EXPECT_EQ(lines_.str(), "");
}

} // namespace
