#include "win16/rc/resources.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

namespace win16::rc {
namespace {

// The number a decimal text stands for, if it is one (1 to 65535).
std::optional<uint16_t> decimal(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    if (v == 0 || v > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(v);
}

bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// A resource is named either by a word or by a number. A number is asked
// for with MAKEINTRESOURCE (a pointer value below 0x10000) or as "#N"; a
// word is compared without regard to case and never matches a numbered
// resource. A word resource may carry a number too (DialogTemplate::number).
bool nameMatches(LPCSTR wanted, const std::string &name, uint16_t number) {
    if (wanted == nullptr) return false;
    std::optional<uint16_t> wantedNumber;
    const auto address = reinterpret_cast<uintptr_t>(wanted);
    if (address < 0x10000) {
        wantedNumber = static_cast<uint16_t>(address);
    } else if (wanted[0] == '#') {
        wantedNumber = decimal(wanted + 1);
        if (!wantedNumber) return false;
    }
    const std::optional<uint16_t> scriptNumber =
        number != 0 ? std::optional<uint16_t>(number) : decimal(name);
    if (wantedNumber) return scriptNumber && *scriptNumber == *wantedNumber;
    if (decimal(name)) return false;
    return sameNoCase(wanted, name);
}

} // namespace win16::rc
