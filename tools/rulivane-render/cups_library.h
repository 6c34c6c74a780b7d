// libcups, loaded when the renderer first speaks to a print server: a
// renderer that only writes files loads no print system. Each call is a
// pointer typed from the CUPS headers and found by name in libcups.so.2.
#pragma once

#include <cups/cups.h>

namespace render {

// The calls of libcups the print server uses.
#define RULIVANE_CUPS_CALLS(X)                                                                     \
    X(cupsAddOption)                                                                               \
    X(cupsCopyDestInfo)                                                                            \
    X(cupsEncodeOptions2)                                                                          \
    X(cupsEncryption)                                                                              \
    X(cupsFindDestDefault)                                                                         \
    X(cupsFreeDestInfo)                                                                            \
    X(cupsFreeDests)                                                                               \
    X(cupsFreeOptions)                                                                             \
    X(cupsGetDestMediaByIndex)                                                                     \
    X(cupsGetDestMediaByName)                                                                      \
    X(cupsGetDestMediaBySize)                                                                      \
    X(cupsGetDestMediaCount)                                                                       \
    X(cupsGetDestMediaDefault)                                                                     \
    X(cupsGetDests2)                                                                               \
    X(cupsGetNamedDest)                                                                            \
    X(cupsGetOption)                                                                               \
    X(cupsGetResponse)                                                                             \
    X(cupsLastError)                                                                               \
    X(cupsLastErrorString)                                                                         \
    X(cupsSendRequest)                                                                             \
    X(cupsServer)                                                                                  \
    X(cupsUser)                                                                                    \
    X(cupsWriteRequestData)                                                                        \
    X(httpAssembleURIf)                                                                            \
    X(httpClose)                                                                                   \
    X(httpConnect2)                                                                                \
    X(httpSetTimeout)                                                                              \
    X(ippAddString)                                                                                \
    X(ippDelete)                                                                                   \
    X(ippFindAttribute)                                                                            \
    X(ippGetInteger)                                                                               \
    X(ippGetStatusCode)                                                                            \
    X(ippGetString)                                                                                \
    X(ippLength)                                                                                   \
    X(ippNewRequest)                                                                               \
    X(ippPort)                                                                                     \
    X(pwgMediaForPWG)

// One function pointer for each call named in RULIVANE_CUPS_CALLS, each typed as the address of
// the libcups declaration from <cups/cups.h>, so every call made through it is checked against the
// real signature at compile time. All of them start null, and load() sets each one or throws, so a
// CupsLibrary handed out by libcups() has no null member. To add a call, add it to the list: this
// struct and the lookup both expand the same macro.
struct CupsLibrary {
// The :: is needed because the member being declared has the same name; it makes decltype refer to
// the global libcups function, not to the member.
#define RULIVANE_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    // Expands to one member per listed call, in the order of the list.
    RULIVANE_CUPS_CALLS(RULIVANE_CUPS_POINTER)
#undef RULIVANE_CUPS_POINTER
};

// libcups, loaded at the first call and kept for the life of the process.
// Throws PrintError when it cannot be loaded or lacks a call.
const CupsLibrary &libcups();

} // namespace render
