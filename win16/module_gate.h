// The gate of the layer's headers: a module's headers compile only where
// that module is linked, so that a reach across a boundary fails to build
// rather than to link. Each module's library defines WIN16_LINKS_<module>
// for whoever links it; a header of a module opens with
//   #define WIN16_GATE user
//   #include "win16/module_gate.h"
// before anything else, so that the refusal is the first thing said.
// (No include guard: every header of every module passes the gate.)

#ifndef WIN16_GATE
#error "WIN16_GATE names the module whose header includes win16/module_gate.h"
#endif

#define WIN16_GATE_JOIN2(a, b) a##b
#define WIN16_GATE_JOIN(a, b) WIN16_GATE_JOIN2(a, b)
#define WIN16_GATE_TEXT(x) #x
#define WIN16_GATE_PRAGMA2(x) _Pragma(#x)
#define WIN16_GATE_PRAGMA(x) WIN16_GATE_PRAGMA2(x)
// (unformatted: the formatter would space the slash of the message)
// clang-format off
#define WIN16_GATE_REFUSE(gated)                                                                   \
    WIN16_GATE_PRAGMA(GCC error WIN16_GATE_TEXT(a header of win16/gated where that module is not linked))
// clang-format on

#if !WIN16_GATE_JOIN(WIN16_LINKS_, WIN16_GATE)
WIN16_GATE_REFUSE(WIN16_GATE)
#endif

#undef WIN16_GATE
