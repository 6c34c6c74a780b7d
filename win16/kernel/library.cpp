// LoadLibrary and callable instances of procedures. The libraries are the
// layer's own, provided by name (library.h).
#include "win16/kernel/library.h"

#include "win16/winbase.h"

#include <strings.h>

#include <string>
#include <vector>

namespace {

constexpr HINSTANCE kFirstModule = 0x0300;
constexpr HINSTANCE kModuleStep = 0x0010;
constexpr HINSTANCE kFileNotFound = 2; // the platform's error value below 32

struct Library {
    std::string name; // without the ".dll"
    win16::kernel::LibraryEntry entry;
};

std::vector<Library> &libraries() {
    static std::vector<Library> all;
    return all;
}

// The file name without a directory and without a ".dll" extension.
std::string moduleName(std::string name) {
    if (auto slash = name.find_last_of("\\/:"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (name.size() > 4 && !strcasecmp(name.c_str() + name.size() - 4, ".dll"))
        name.resize(name.size() - 4);
    return name;
}

} // namespace

namespace win16::kernel {

void provideLibrary(const char *name, LibraryEntry entry) {
    Library provided{moduleName(name), entry};
    for (Library &library : libraries())
        if (!strcasecmp(library.name.c_str(), provided.name.c_str())) {
            library = std::move(provided);
            return;
        }
    libraries().push_back(std::move(provided));
}

} // namespace win16::kernel

HINSTANCE LoadLibrary(LPCSTR lpLibFileName) {
    if (!lpLibFileName) return kFileNotFound;
    // Case not significant, the extension optional.
    const std::string name = moduleName(lpLibFileName);
    const auto &all = libraries();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (strcasecmp(all[i].name.c_str(), name.c_str())) continue;
        all[i].entry();
        return static_cast<HINSTANCE>(kFirstModule + i * kModuleStep);
    }
    return kFileNotFound;
}

// Procedures need no thunk here: the instance is the procedure itself.
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE) {
    return lpProc;
}

void FreeProcInstance(FARPROC) {}
