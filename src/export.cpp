// File > Export...: the paper shown, written as a file.
#include "subs.h"

void ExportPaper(void) {}
