// Dialog templates built at run time, packed as DialogBoxIndirect takes
// them: the dialog's header, then its controls, each in dialog units.
#pragma once

#include "win16/windows.h"

#include <vector>

// Predefined control classes of the packed template.
#define CLASS_BUTTON 0x80
#define CLASS_EDIT 0x81
#define CLASS_STATIC 0x82
#define CLASS_COMBOBOX 0x85

// The header of a modal dialog of the program's class with that caption.
void PutDialog(std::vector<BYTE> &t, int cx, int cy, LPCSTR lpszCaption);
// One control: its class a predefined one (nClass) or named (lpszClass).
void PutItem(std::vector<BYTE> &t, int x, int y, int cx, int cy, int id, DWORD style, BYTE nClass,
             LPCSTR lpszClass, LPCSTR lpszText);
// The template in a global memory block for DialogBoxIndirect (the caller
// frees it); 0 when there is no memory for it.
HGLOBAL TemplateBlock(const std::vector<BYTE> &t);
