// The layer's journal: a record of the calls that leave the program
// (WinHelp, MessageBox, profile writes, print jobs), handed to a sink that a
// test or tool sets; without one nothing is recorded. One line each, e.g.
//   WinHelp rulivane.hlp HELP_CONTEXT 901
//   MessageBox "Duplicate Task" "Rulivane already runnning!" 0x0010
//   WritePrivateProfileString OPTIONS SAVE 1
#pragma once

#define WIN16_GATE journal
#include "win16/module_gate.h"

#include <string>

namespace win16::journal {

using Sink = void (*)(std::string line);

// Sets (nullptr: removes) the sink the lines go to.
void setSink(Sink sink);
// Whether a sink is set: a caller may skip composing a line otherwise.
bool enabled();
void record(std::string line);

} // namespace win16::journal
