// The password file's reader: whatever the text, a home it gives is an
// absolute path on one line of the text, the sixth field of a line whose
// login or user id was asked for.

#include "FuzzCheck.h"
#include "PlayerHome.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

void check_home(std::string_view text, const std::optional<std::string>& home,
                std::string_view field_before) {
    if (!home) {
        return;
    }
    FUZZ_CHECK(!home->empty() && home->front() == '/');
    FUZZ_CHECK(home->find('\n') == std::string::npos && home->find(':') == std::string::npos);
    // The line it came from: ...:<field before>:...:<home>:<shell>
    FUZZ_CHECK(text.find(":" + *home + ":") != std::string_view::npos);
    FUZZ_CHECK(text.find(field_before) != std::string_view::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first line's login, and a user id from the input's first bytes.
    const std::string_view login = text.substr(0, text.find(':'));
    std::uint32_t uid = 0;
    for (std::size_t i = 0; i < size && i < 4; ++i) {
        uid = uid << 8 | data[i];
    }
    check_home(text, check::HomeInPasswd(text, login), login);
    check_home(text, check::HomeInPasswd(text, uid), std::to_string(uid));
    check_home(text, check::HomeInPasswd(text, 0u), "0");
    const check::PlayerHome home =
        check::ChoosePlayerHome({std::nullopt, std::string(login), 0, std::string(text)});
    FUZZ_CHECK(home.from != check::PlayerHome::From::home);
    FUZZ_CHECK((home.from == check::PlayerHome::From::unknown) == home.folder.empty());
    return 0;
}
