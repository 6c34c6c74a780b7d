#include "paper/write/number.h"

#include <charconv>
#include <cmath>

namespace paper {

void appendNumber(std::string &out, double value, int decimals) {
    static const double scales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scale = scales[decimals];
    long long n = std::llround(value * scale);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    const long long units = static_cast<long long>(scale);
    char text[32];
    char *end = std::to_chars(text, text + sizeof text, n / units).ptr;
    if (long long fraction = n % units) {
        *end++ = '.';
        for (long long digit = units / 10; digit > 0 && fraction > 0; digit /= 10) {
            *end++ = static_cast<char>('0' + fraction / digit);
            fraction %= digit;
        }
    }
    out.append(text, end);
}

std::string number(double value, int decimals) {
    std::string out;
    appendNumber(out, value, decimals);
    return out;
}

} // namespace paper
