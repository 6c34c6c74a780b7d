// The layer's journal: a record of the calls that leave the program
// (WinHelp, MessageBox, profile writes, print jobs), kept only when a test
// or tool switches it on. One line each, e.g.
//   WinHelp rulivane.hlp HELP_CONTEXT 901
//   MessageBox "Duplicate Task" "Rulivane already runnning!" 0x0010
//   WritePrivateProfileString OPTIONS SAVE 1
#pragma once

#include <string>
#include <vector>

namespace win16::journal {

void enable(bool on);
bool enabled();
void record(std::string line);
const std::vector<std::string> &entries();
void clear();

} // namespace win16::journal
