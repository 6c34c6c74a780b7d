// How a profile value reads as a number.
#include "win16/profile/profile_number.h"

namespace win16::profile {

// The header states the result; below is how it comes about.
uint16_t readNumber(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
        ++i;
    bool negative = i < value.size() && value[i] == '-';
    if (negative) ++i;
    uint16_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = static_cast<uint16_t>(n * 10u + static_cast<unsigned>(value[i] - '0'));
    // Negation is done in unsigned arithmetic, then truncated. For "-1", n is 1, 0u - 1 has all
    // bits set, and its low 16 bits give 65535.
    return negative ? static_cast<uint16_t>(0u - n) : n;
}

} // namespace win16::profile
