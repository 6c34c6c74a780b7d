// Numbers as the writers print them: at most a given number of decimals
// (0 to 9), without trailing zeros, and never "-0". Any finite number is
// written as its digits, however large; one that is not finite throws
// Error, so that no file holds a number a reader cannot take.
#pragma once

#include <string>

namespace paper {

void appendNumber(std::string &out, double value, int decimals = 4);
std::string number(double value, int decimals = 4);

} // namespace paper
