/*
 * Loads libcups.so.2 at the first call to libcups() and fills a CupsLibrary by looking up each
 * call that RULIVANE_CUPS_CALLS names; a missing library or call throws PrintError.
 */
#include "tools/rulivane-render/cups_library.h"

#include "tools/rulivane-render/print_server.h"

#include <dlfcn.h>

#include <string>

namespace render {
namespace {

// The library's handle is never closed: its calls are used until the end.
CupsLibrary load() {
    void *handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw PrintError(std::string("cannot load the CUPS library (libcups.so.2): ") + dlerror());
    CupsLibrary library;
// For each call: look it up by its own name, cast it to the member's type, and stop at the first
// one not found.
#define RULIVANE_CUPS_FIND(name)                                                                   \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                 \
    if (!library.name) throw PrintError("the CUPS library (libcups.so.2) has no " #name);
    RULIVANE_CUPS_CALLS(RULIVANE_CUPS_FIND)
#undef RULIVANE_CUPS_FIND
    return library;
}

} // namespace

const CupsLibrary &libcups() {
    // A function-local static, so the loading runs once; if load() throws, the next call tries
    // again.
    static const CupsLibrary library = load();
    return library;
}

} // namespace render
