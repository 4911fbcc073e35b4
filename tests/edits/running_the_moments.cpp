// Each moment runs the edits of the kinds of that moment, in their order,
// with what the game handed over; a failing edit leaves the next one to run.

#include "Moments.h"

#include <array>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_ran;

constexpr Kind kAtTheMessage{"at the message", Moment::host_message, {}, true};
constexpr Kind kAtTheMenu{"at the menu", Moment::menu_created, {}, false};

constexpr std::array kKinds{
    KindEdit{&kAtTheMenu,
             [](const Occasion& at) { g_ran.push_back(at.menu ? "menu, with it" : "menu"); }},
    KindEdit{&kAtTheMessage,
             [](const Occasion& at) { g_ran.push_back(at.menu ? "first, with a menu" : "first"); }},
    KindEdit{&kAtTheMessage,
             [](const Occasion&) {
                 g_ran.push_back("failing");
                 throw std::bad_alloc();
             }},
    KindEdit{&kAtTheMessage, [](const Occasion&) { g_ran.push_back("last"); }},
};

TEST(RunningTheMoments, EachMomentRunsItsKindsInOrderPastAFailingOne) {
    g_ran.clear();
    RunKinds(Moment::host_message, {}, kKinds);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "failing", "last"}));

    g_ran.clear();
    const GameMenu menu{};
    RunKinds(Moment::menu_created, {.menu = &menu}, kKinds);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"menu, with it"}));
}

} // namespace
