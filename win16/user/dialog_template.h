// A dialog template as a program builds it in memory for DialogBoxIndirect:
// the platform's packed little-endian layout, with no padding.
//
//   DWORD style; BYTE count; int16 x, y, cx, cy;
//   menu: "" or 0xFF and a WORD; class: ""; caption: ""   ("" = NUL-ended text)
//   with DS_SETFONT: WORD point size; face name: ""
//   then `count` controls, each:
//     int16 x, y, cx, cy; WORD id; DWORD style;
//     class: a byte 0x80-0x85 (BUTTON, EDIT, STATIC, LISTBOX, SCROLLBAR,
//            COMBOBOX) or a class name "";
//     text: "" or 0xFF and a WORD (a resource by number);
//     BYTE n and n bytes of creation data (skipped)
//
// Styles are taken as written: a control without WS_VISIBLE is hidden.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/rc/resources.h"

#include <cstddef>
#include <optional>
#include <span>

namespace win16::user {

// The template those bytes hold; nothing when they end before it does.
std::optional<rc::DialogTemplate> readDialogTemplate(std::span<const std::byte> bytes);

} // namespace win16::user
