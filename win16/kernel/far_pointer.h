// Far pointers: a string or a record rides in a message's 32-bit LPARAM as
// a selector (high word) and an offset (low word), as on the platform. A
// FarLoan hands out a selector for memory of ours for as long as it lives
// (the length of a SendMessage); the window that receives the message reads
// the memory through nearPointer.
#pragma once

#define WIN16_GATE kernel
#include "win16/module_gate.h"

#include "win16/windef.h"

#include <cstddef>
#include <string>

namespace win16::kernel {

class FarLoan {
  public:
    // size bytes from data on (writable through the pointer if data is).
    FarLoan(void *data, std::size_t size);
    // A text with its closing NUL.
    explicit FarLoan(const char *text);
    ~FarLoan();
    FarLoan(const FarLoan &) = delete;
    FarLoan &operator=(const FarLoan &) = delete;

    // The far pointer; 0 (a null pointer) when no selector was free.
    LPARAM pointer() const;

  private:
    WORD selector_;
};

// The memory a far pointer names and how many bytes may be read or written
// there; nullptr (room 0) for a null pointer, a selector not lent, or an
// offset past the end of what was lent.
void *nearPointer(LPARAM pointer, std::size_t *room = nullptr);

// The NUL-terminated text a far pointer names, read no further than what
// was lent; empty for a pointer that names nothing.
std::string textAt(LPARAM pointer);

} // namespace win16::kernel
