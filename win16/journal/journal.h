// The layer's journal: a record of the calls that leave the program
// (WinHelp, MessageBox, profile writes, print jobs). The shipped program
// keeps nothing (weak definitions, journal.cpp); the test-support library
// defines the two calls again to keep the lines. One line each, e.g.
//   WinHelp rulivane.hlp HELP_CONTEXT 901
//   MessageBox "Duplicate Task" "Rulivane already runnning!" 0x0010
//   WritePrivateProfileString OPTIONS SAVE 1
#pragma once

#define WIN16_GATE journal
#include "win16/module_gate.h"

#include <string>

namespace win16::journal {

// Whether lines are kept: a caller may skip composing a line otherwise.
bool enabled();
void record(std::string line);

} // namespace win16::journal
