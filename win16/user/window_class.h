// Registered window classes, found by name without regard to case.
#pragma once

#ifndef WIN16_LINKS_USER
#error "a header of win16/user where that module is not linked"
#endif

#include "win16/windows.h"

#include <string>

namespace win16::user {

struct WindowClass {
    std::string name;
    std::string menuName; // empty: no class menu; "#N" for a numbered one
    WNDCLASS wc{};        // as registered; the name pointers are not kept
};

const WindowClass *findClass(LPCSTR name);
void unregisterAllClasses();

} // namespace win16::user
