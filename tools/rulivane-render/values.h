// Reading the renderer's lengths and colours from the command line.
#pragma once

#include "win16/windows.h"

#include <optional>
#include <string_view>

// A length with its unit (mm, cm, in or pt) in points; nothing for a bare
// number, an unknown unit or anything else that is not a length.
std::optional<double> parseLength(std::string_view text);

// #rrggbb or an SVG colour name, without regard to case.
std::optional<COLORREF> parseColor(std::string_view text);
