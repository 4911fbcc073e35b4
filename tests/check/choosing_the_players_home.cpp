// The player's home on Linux: HOME, the invoking account's under sudo, and
// the password file's when HOME is unset.

#include "PlayerHome.h"
#include "Row.h"

#include <gtest/gtest.h>
#include <optional>
#include <source_location>
#include <string>

namespace {

using check::PlayerHome;

// A Deck's password file, as its lines are: root, the player, a service
// account, and lines a hand or a tool left broken.
constexpr std::string_view kPasswd = "root:x:0:0:root:/root:/bin/bash\n"
                                     "bin:x:1:1::/:/usr/bin/nologin\n"
                                     "deck:x:1000:1000:Steam Deck User:/home/deck:/bin/bash\r\n"
                                     "broken:x:1001:1001\n"
                                     "relative:x:1002:1002::home/relative:/bin/sh\n"
                                     "extra:x:1003:1003::/home/extra:/bin/sh:more\n"
                                     "deck:x:1004:1004::/home/second-deck:/bin/sh\n"
                                     "nohome:x:1005:1005:::/bin/sh";

void expect_home(std::string_view login, std::optional<std::string> expected,
                 std::source_location where = std::source_location::current()) {
    const Row row(where, "login ", login);
    EXPECT_EQ(check::HomeInPasswd(kPasswd, login), expected);
}

void expect_home(std::uint32_t uid, std::optional<std::string> expected,
                 std::source_location where = std::source_location::current()) {
    const Row row(where, "uid ", uid);
    EXPECT_EQ(check::HomeInPasswd(kPasswd, uid), expected);
}

TEST(ReadingThePasswordFile, GivesTheHomeOfAnAccount) {
    expect_home("deck", "/home/deck"); // the first line of that login, its CR taken off
    expect_home(1000u, "/home/deck");
    expect_home("root", "/root");
    expect_home(0u, "/root");
    expect_home("bin", "/");
    // No such account, no home on its line, or a line that is not one.
    for (const std::string_view login :
         {"alice", "", "broken", "relative", "extra", "nohome", "Deck"}) {
        expect_home(login, std::nullopt);
    }
    for (const std::uint32_t uid : {1001u, 1002u, 1003u, 1005u, 4242u}) {
        expect_home(uid, std::nullopt);
    }
    EXPECT_EQ(check::HomeInPasswd("deck:x:01000:1000::/home/deck:/bin/sh", 1000u), "/home/deck");
    EXPECT_EQ(check::HomeInPasswd("deck:x:+1000:1000::/home/deck:/bin/sh", 1000u), std::nullopt);
    EXPECT_EQ(check::HomeInPasswd("deck:x:4294968296:1000::/home/deck:/bin/sh", 1000u),
              std::nullopt);
}

struct Case {
    std::optional<std::string> home;
    std::optional<std::string> sudo_user;
    std::uint32_t uid;
    bool passwd;
    PlayerHome::From from;
    std::string folder;
};

TEST(ChoosingThePlayersHome, IsTheGamesAccountsHome) {
    using From = PlayerHome::From;
    const Case cases[] = {
        // HOME, whatever the password file says.
        {"/home/deck", std::nullopt, 1000, true, From::home, "/home/deck"},
        {"/somewhere", std::nullopt, 1000, true, From::home, "/somewhere"},
        // sudo by the player: the player's home, not root's.
        {"/root", "deck", 0, true, From::sudo, "/home/deck"},
        {std::nullopt, "deck", 0, true, From::sudo, "/home/deck"},
        // sudo by root, sudo to another account than root (sudo -u), an
        // invoking account with no home in the file, no file.
        {"/root", "root", 0, true, From::home, "/root"},
        {"/home/other", "deck", 1001, true, From::home, "/home/other"},
        {"/root", "alice", 0, true, From::home, "/root"},
        {"/root", "deck", 0, false, From::home, "/root"},
        // HOME unset: this account's home by its user id.
        {std::nullopt, std::nullopt, 1000, true, From::passwd, "/home/deck"},
        {std::nullopt, std::nullopt, 4242, true, From::unknown, ""},
        {std::nullopt, std::nullopt, 1000, false, From::unknown, ""},
    };
    for (const Case& c : cases) {
        const Row row(std::source_location::current(), "HOME ", c.home.value_or("(unset)"),
                      ", SUDO_USER ", c.sudo_user.value_or("(unset)"), ", uid ", c.uid,
                      c.passwd ? "" : ", no passwd");
        const PlayerHome home = check::ChoosePlayerHome(
            {c.home, c.sudo_user, c.uid,
             c.passwd ? std::optional<std::string>(kPasswd) : std::nullopt});
        EXPECT_EQ(home.from, c.from);
        EXPECT_EQ(home.folder, c.folder);
        EXPECT_EQ(home.login, c.from == From::sudo ? *c.sudo_user : "");
    }
}

TEST(ChoosingThePlayersHome, SaysWhereAHomeNotFromHomeCameFrom) {
    EXPECT_EQ(check::PlayerHomeLine({PlayerHome::From::home, "/home/deck", ""}), std::nullopt);
    EXPECT_EQ(check::PlayerHomeLine({}), std::nullopt);
    EXPECT_EQ(check::PlayerHomeLine({PlayerHome::From::sudo, "/home/deck", "deck"}),
              "home: /home/deck, of the account that started sudo: sudo is not needed, "
              "stillfront-check only reads files (start it without sudo)");
    EXPECT_EQ(check::PlayerHomeLine({PlayerHome::From::passwd, "/home/deck", ""}),
              "home: /home/deck, as /etc/passwd names it for this account (HOME is not set)");
}

} // namespace
