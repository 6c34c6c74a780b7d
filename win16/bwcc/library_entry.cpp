// bwcc.dll as the kernel loads it: loading it registers its classes.
#include "win16/bwcc/bwcc.h"
#include "win16/kernel/library.h"

namespace win16::bwcc {

void installLibrary() {
    kernel::provideLibrary("bwcc.dll", registerClasses);
}

} // namespace win16::bwcc
