// The program's resources: the menu and dialog templates of its resource script
// (a resource script in the platform's syntax, built into the program), its
// icons and bitmaps. Names are matched without regard to case; a name may
// also be a number given with MAKEINTRESOURCE or as "#N".
#pragma once

#define WIN16_GATE rc
#include "win16/module_gate.h"

#include "win16/rc/styles.h"
#include "win16/windef.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win16::rc {

struct MenuItem {
    std::string text; // as in the script: '&' marks the mnemonic, '\t' the key text
    uint16_t id = 0;  // command id (items only)
    bool separator = false;
    bool popup = false; // a popup: items holds its contents
    uint16_t flags = 0; // MF_CHECKED, MF_GRAYED, ... as given in the script
    std::vector<MenuItem> items;
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuItem> items; // the menu bar
};

// One control, every statement form (LTEXT, EDITTEXT, CONTROL, ...) reduced
// to its window class and style as the platform does.
struct ControlTemplate {
    // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR" (always
    // upper case), or a custom class as the script spells it; the platform
    // compares class names without regard to case.
    std::string className;
    std::string text; // text, or for SS_ICON the icon's name
    int16_t id = -1;
    uint32_t style = 0; // including WS_CHILD | WS_VISIBLE as the platform adds them
    int16_t x = 0, y = 0, cx = 0, cy = 0; // dialog units
};

struct DialogTemplate {
    std::string name;
    uint16_t number = 0;                  // resource number, if the script gives one
    int16_t x = 0, y = 0, cx = 0, cy = 0; // dialog units
    uint32_t style = 0;
    std::string className; // empty: the platform's dialog class
    std::string caption;
    std::string fontName; // empty: the system font
    int16_t fontSize = 0;
    std::vector<ControlTemplate> controls; // in template order (= tab order)
};

// The parsed script. nullptr when no resource has that name.
const MenuTemplate *findMenu(LPCSTR name);
const DialogTemplate *findDialog(LPCSTR name);
// ICON and BITMAP resources as stored (ICON_1 and bitmap 1501 are 16-colour
// indexed images); a null image when there is none.
QImage loadIcon(LPCSTR name);
QImage loadBitmap(LPCSTR name);

// Parses a resource script (for tests and tools). Throws std::runtime_error
// naming the line of the first error ("line 12: ...").
//
// MENU, DIALOG, ICON and BITMAP resources; comments; #pragma lines are
// skipped; "#define NAME number" defines a name for numbers: a DIALOG named
// by such a name also answers to its number, an ICON or BITMAP is that
// number. #include "windows.h" is
// the platform's header, whose names are known; any other #include is read
// with readInclude and parsed in its place (an id header shared with the
// program); a file it cannot give is an error. Numbers are
// decimal or 0x hex, and may be combined with | (NOT removes a style bit);
// style and id names are those of styles.h. Strings take "" for a quote and
// \t, \n, \a, \\ and \". The short control forms reduce to class and style
// as the platform does (LTEXT: STATIC, SS_LEFT | WS_GROUP; EDITTEXT: EDIT,
// ES_LEFT | WS_BORDER | WS_TABSTOP; DEFPUSHBUTTON: BUTTON, BS_DEFPUSHBUTTON |
// WS_TABSTOP; ...); a style given with them is added to that default, except
// that a control kind given (BS_*, SS_*, CBS_* type) replaces the default
// kind. Every control also gets WS_CHILD | WS_VISIBLE. A dialog without STYLE
// is WS_POPUP | WS_BORDER | WS_SYSMENU, with WS_CAPTION if it has a caption;
// FONT adds DS_SETFONT.
struct Script {
    std::vector<MenuTemplate> menus;
    std::vector<DialogTemplate> dialogs;
    std::vector<std::pair<std::string, std::string>> icons;   // name -> file
    std::vector<std::pair<std::string, std::string>> bitmaps; // name -> file
};
using IncludeReader = std::function<std::optional<std::string>(const std::string &file)>;
Script parseScript(const std::string &text, const IncludeReader &readInclude = {});

// The program's script, read from the program on first use (empty if it is
// missing or does not parse; the reason goes to the log).
const Script &programScript();

// Compares a resource name argument (string or MAKEINTRESOURCE number) with
// a script name or number.
bool nameMatches(LPCSTR wanted, const std::string &name, uint16_t number = 0);

} // namespace win16::rc
