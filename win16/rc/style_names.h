// The names a resource script may use for numbers: window, dialog and
// control styles, and the standard button ids.
#pragma once

#define WIN16_GATE rc
#include "win16/module_gate.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace win16::rc {

// The value of a style or id name (case significant, as the platform's
// headers spell it); nothing for a name that is not one of them.
std::optional<uint32_t> styleConstant(std::string_view name);

} // namespace win16::rc
