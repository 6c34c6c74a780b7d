// How a profile value reads as a number.
#pragma once

#define WIN16_GATE profile
#include "win16/module_gate.h"

#include <cstdint>
#include <string_view>

namespace win16::profile {

// The value as the platform's 16-bit reader took it: leading spaces and
// tabs skipped, an optional '-', then the decimal digits up to the first
// other character, in 16-bit arithmetic (so the result is the number modulo
// 65536, and "-1" reads as 65535, "-25536" as 40000, "70000" as 4464).
// Text with no digit there reads as 0: "", "abc", "+5", "0x10" is 0 (the
// digits stop at the 'x'); "12abc" is 12.
uint16_t readNumber(std::string_view value);

} // namespace win16::profile
