/*
 * Prints a double without printf. The value is rounded to a fixed count of decimals and written as
 * an integer part and the fraction's digits. Beyond the range where a double holds every integer
 * exactly, it is written whole.
 */
#include "paper/write/number.h"

#include "paper/sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace paper {

void appendNumber(std::string &out, double value, int decimals) {
    static const double scales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    decimals = std::clamp(decimals, 0, 9);
    if (!std::isfinite(value)) throw Error("a number that is not finite cannot be written");
    const double scale = scales[decimals];
    const double scaled = std::round(value * scale);
    // Beyond 2^53 a double holds whole numbers only, and beyond 2^63 no
    // long long holds it: such a number is written whole, as its digits.
    if (!(std::fabs(scaled) < 0x1p53)) {
        char text[400];
        const auto end =
            std::to_chars(text, text + sizeof text, std::round(value), std::chars_format::fixed, 0);
        out.append(text, end.ptr);
        return;
    }
    // A value that rounds to zero, such as -0.00001, yields n of 0, not a negative n, so no "-0"
    // is written.
    long long n = static_cast<long long>(scaled);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    const long long units = static_cast<long long>(scale);
    char text[32];
    char *end = std::to_chars(text, text + sizeof text, n / units).ptr;
    if (long long fraction = n % units) {
        *end++ = '.';
        // Writes the fraction's digits from the tenths down and stops once the rest is zero. At
        // four decimals, 0.05 is 500, giving '0' then '5', so "0.05".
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
