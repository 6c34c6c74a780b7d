// The journal's lines kept in memory for a test to read: this library
// defines the journal's calls (win16/journal/journal.h) again to keep them.
#pragma once

#include "win16/journal/journal.h"

#include <string>
#include <vector>

namespace win16::journal {

// Starts (or stops) keeping the lines the layer records.
void enable(bool on);
const std::vector<std::string> &entries();
void clear();

} // namespace win16::journal
