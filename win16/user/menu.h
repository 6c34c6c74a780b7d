// Menus: a menu template becomes a QMenuBar of actions that carry the
// command ids. A chosen item posts WM_COMMAND to the owner. While a menu is
// open and idle the owner receives WM_ENTERIDLE with MSGF_MENU, and a key
// message posted to the owner meanwhile goes to the menu. The program may
// add items to a popup at run time (GetSubMenu, AppendMenu), before or
// after the bar is built; a popup has a handle of its own that names the
// menu it is in and its place there.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/rc/resources.h"
#include "win16/winuser.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>

#include <cstddef>
#include <map>
#include <vector>

class QKeyEvent;

namespace win16::user {

class Menu {
  public:
    explicit Menu(rc::MenuTemplate menuTemplate) : template_(std::move(menuTemplate)) {}
    ~Menu();
    Menu(const Menu &) = delete;
    Menu &operator=(const Menu &) = delete;

    // Builds the bar into a window's frame; its items post to owner.
    QMenuBar *attach(QWidget *frame, HWND owner);
    HWND owner() const { return owner_; }
    QMenuBar *bar() const { return bar_; }

    // A place in the menu: the positions from the bar down to a popup
    // (empty: the bar itself).
    using Path = std::vector<std::size_t>;
    // The items at a place; nullptr when the place is no popup.
    const std::vector<rc::MenuItem> *itemsAt(const Path &path) const;
    // Adds an item at the end of a popup (or the bar), shown at once if
    // the bar is built; false when the place is no popup.
    bool append(const Path &path, rc::MenuItem item);
    // Adds an item before the one at `position` of a popup (at the end when
    // there is none), shown at once if the bar is built.
    bool insert(const Path &path, std::size_t position, rc::MenuItem item);

    // MF_CHECKED or MF_UNCHECKED before the call, -1 for no such item.
    int check(UINT id, bool checked);
    bool isChecked(UINT id) const;
    QAction *action(UINT id) const;
    // Menu mode from the keyboard (F10): the bar takes the keyboard with
    // its first item highlighted and no popup open.
    void enterMenuMode();
    // The popup or the bar that has the keyboard while the menu is open;
    // nullptr while it is closed.
    QWidget *openPart() const;

  private:
    void addItems(QWidget *menu, const std::vector<rc::MenuItem> &items, const Path &path);
    void addItem(QWidget *menu, const rc::MenuItem &item, const Path &path,
                 QAction *before = nullptr);

    rc::MenuTemplate template_;
    QPointer<QMenuBar> bar_;
    HWND owner_ = 0;
    std::map<UINT, QPointer<QAction>> actions_;
    std::map<UINT, bool> checks_;
    std::map<Path, QPointer<QWidget>> shown_; // the bar and each popup, once built
};

HMENU createMenu(const rc::MenuTemplate &menuTemplate);
// The program's menu resource of that name; 0 when there is none.
HMENU loadMenu(LPCSTR name);
// The menu a handle names, the bar's or a popup's; with path, the place
// of the popup in it (empty for the bar).
Menu *findMenuObject(HMENU hmenu, Menu::Path *path = nullptr);
void destroyAllMenus();

// WM_ENTERIDLE (MSGF_MENU) to the owner of every open menu.
void sendMenuIdle();
// A key message for the owner of an open menu goes to the menu; true when
// it did.
bool routeKeyToMenu(const MSG &msg);

// The property of a menu item's action whose key is only shown: "Index\tF1"
// shows F1 beside Index, but F1 is the program's key, not the item's.
inline constexpr char kKeyOnlyShown[] = "win16_key_only_shown";
// Whether a key is one that menu items only show.
bool isKeyOnlyShown(const QKeyEvent &event);

} // namespace win16::user
