// File > Calibrate Printer...: the calibration sheet, printed, and what was
// measured on it, kept for the printer.
#include "subs.h"

void CalibratePrinter(void) {}
