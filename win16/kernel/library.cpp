// LoadLibrary and callable instances of procedures. The only library the
// program loads is BWCC, whose classes the layer provides itself.
#include "win16/bwcc/bwcc.h"
#include "win16/windows.h"

#include <strings.h>

#include <string>

namespace {
constexpr HINSTANCE kBwccModule = 0x0300;
constexpr HINSTANCE kFileNotFound = 2; // the platform's error value below 32
} // namespace

HINSTANCE LoadLibrary(LPCSTR lpLibFileName) {
    if (!lpLibFileName) return kFileNotFound;
    // The file name without a directory, case not significant, the
    // extension optional.
    std::string name = lpLibFileName;
    if (auto slash = name.find_last_of("\\/:"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (strcasecmp(name.c_str(), "bwcc.dll") && strcasecmp(name.c_str(), "bwcc"))
        return kFileNotFound;
    win16::bwcc::registerClasses();
    return kBwccModule;
}

// Procedures need no thunk here: the instance is the procedure itself.
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE) {
    return lpProc;
}

void FreeProcInstance(FARPROC) {}
