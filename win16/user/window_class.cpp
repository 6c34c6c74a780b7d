// RegisterClass and the table of classes.
#include "win16/user/window_class.h"

#include <strings.h>

#include <memory>
#include <string>
#include <vector>

namespace win16::user {
namespace {
// Classes are held by pointer, so the pointers findClass hands out stay valid as the vector grows;
// unregisterAllClasses frees them all.
std::vector<std::unique_ptr<WindowClass>> &classes() {
    static std::vector<std::unique_ptr<WindowClass>> table;
    return table;
}

// A value no greater than 0xFFFF is a resource number rather than a pointer and becomes "#N": 3
// gives "#3", which CreateWindow turns back into a number.
std::string resourceName(LPCSTR name) {
    auto value = reinterpret_cast<uintptr_t>(name);
    if (value <= 0xFFFF) return "#" + std::to_string(value);
    return name;
}
} // namespace

const WindowClass *findClass(LPCSTR name) {
    // A number is never found, and names match regardless of case: "Main" finds a class registered
    // as "MAIN".
    if (!name || reinterpret_cast<uintptr_t>(name) <= 0xFFFF) return nullptr;
    for (const auto &c : classes())
        if (!strcasecmp(c->name.c_str(), name)) return c.get();
    return nullptr;
}

void unregisterAllClasses() {
    classes().clear();
}

} // namespace win16::user

using namespace win16::user;

BOOL RegisterClass(const WNDCLASS *lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpszClassName || !lpWndClass->lpfnWndProc) return FALSE;
    if (reinterpret_cast<uintptr_t>(lpWndClass->lpszClassName) <= 0xFFFF) return FALSE;
    // A name already registered, in any case, is refused rather than replaced.
    if (findClass(lpWndClass->lpszClassName)) return FALSE; // the name is taken
    auto c = std::make_unique<WindowClass>();
    c->name = lpWndClass->lpszClassName;
    if (lpWndClass->lpszMenuName) c->menuName = resourceName(lpWndClass->lpszMenuName);
    c->wc = *lpWndClass;
    // The names live on in name and menuName, so the caller's strings need not outlive the call.
    c->wc.lpszClassName = nullptr;
    c->wc.lpszMenuName = nullptr;
    classes().push_back(std::move(c));
    return TRUE;
}
