// The kernel does not link the window system: naming one of its headers
// from a library that links only the kernel must not build.
#include "win16/user/window.h"
