// Registered window classes, found by name without regard to case.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/winuser.h"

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
