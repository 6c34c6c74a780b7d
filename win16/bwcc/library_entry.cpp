// bwcc.dll as the kernel loads it: loading it registers its classes.
#include "win16/bwcc/bwcc.h"
#include "win16/kernel/library.h"

namespace {
const bool provided = win16::kernel::provideLibrary("bwcc.dll", win16::bwcc::registerClasses);
} // namespace
