// Text in the standard Helvetica font as a PDF shows it without embedding
// a font: the text in WinAnsi encoding and its advance width.
#pragma once

#include <string>

namespace paper {

// Helvetica's capital height in ems: text is centred on the middle of it.
constexpr double kCapHeight = 0.718;

// UTF-8 text in WinAnsi (Windows-1252); a character it lacks becomes '?'.
std::string winAnsi(const std::string &utf8);

// The advance width of WinAnsi text in ems.
double helveticaWidth(const std::string &winAnsiText);

} // namespace paper
