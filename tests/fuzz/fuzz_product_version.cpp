// The ProductVersion text against std::stoi, piece by piece: the same parts
// for every text it accepts and the same kind of error, with our wording, for
// every text it rejects. The input is read twice, as one character per byte
// (so the seeds are plain text) and as UTF-16LE.

#include "FuzzCheck.h"
#include "REL/LittleEndian.h"
#include "REL/Version.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

enum class outcome { parsed, invalid, out_of_range };

struct result {
    outcome what{outcome::parsed};
    REL::Version version;
};

result parse(std::u16string_view text) {
    try {
        return {outcome::parsed, REL::parse_product_version(text)};
    } catch (const std::invalid_argument& error) {
        FUZZ_CHECK(std::string_view(error.what()) == "invalid stoi argument");
        return {outcome::invalid, {}};
    } catch (const std::out_of_range& error) {
        FUZZ_CHECK(std::string_view(error.what()) == "stoi argument out of range");
        return {outcome::out_of_range, {}};
    }
}

// std::stoi reads narrow text in the C locale, where no character above 0x7F
// is a blank, a sign or a digit; 'x' stands in for all of them.
std::string narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : 'x');
    }
    return out;
}

result expected(std::u16string_view text) {
    std::uint16_t parts[4]{};
    std::string rest = narrow(text);
    for (int i = 0; i < 4 && !rest.empty(); ++i) {
        const std::size_t dot = rest.find('.');
        const std::string piece = rest.substr(0, dot);
        rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
        try {
            parts[i] = static_cast<std::uint16_t>(std::stoi(piece));
        } catch (const std::invalid_argument&) {
            return {outcome::invalid, {}};
        } catch (const std::out_of_range&) {
            return {outcome::out_of_range, {}};
        }
    }
    return {outcome::parsed, {parts[0], parts[1], parts[2], parts[3]}};
}

void check(std::u16string_view text) {
    const result got = parse(text);
    const result want = expected(text);
    FUZZ_CHECK(got.what == want.what);
    FUZZ_CHECK(got.version == want.version);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string bytewise(data, data + size);
    check(bytewise);

    std::u16string wide(size / 2, u'\0');
    for (std::size_t i = 0; i < wide.size(); ++i) {
        wide[i] = REL::load_le<char16_t>(reinterpret_cast<const std::byte*>(data + 2 * i));
    }
    check(wide);
    return 0;
}
