// Numbers as the writers print them: at most a given number of decimals,
// without trailing zeros, and never "-0".
#pragma once

#include <string>

namespace paper {

void appendNumber(std::string &out, double value, int decimals = 4);
std::string number(double value, int decimals = 4);

} // namespace paper
