/*
 * Builds Qt menu bars and menus from menu templates, and serves the menu calls of the API. Each
 * Menu keeps its template as the source of truth. attach builds a QMenuBar from it, and addItems
 * and addItem mirror the items into Qt, recording each shown widget by its path and each action by
 * its command id. append and insert change the template first and then add to the widget, if that
 * part is shown. Menu handles name whole menus, and popup handles resolve to a menu and a path.
 * findMenuObject turns either kind into the Menu and its path. A chosen item posts WM_COMMAND to
 * the owner, and routeKeyToMenu replays queued keys to the open part of a menu.
 */
#include "win16/user/menu.h"

#include "win16/handle_table.h"
#include "win16/user/activity.h"
#include "win16/user/key_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace win16::user {
namespace {
// Every key sequence shown beside a menu item is kept here, and none is ever removed. The input
// filter accepts their ShortcutOverride, so they reach the program as keys rather than triggering
// the action.
QList<QKeySequence> &shownKeys() {
    static QList<QKeySequence> keys;
    return keys;
}
} // namespace

bool isKeyOnlyShown(const QKeyEvent &event) {
    return shownKeys().contains(QKeySequence(event.keyCombination()));
}

namespace {
// Either bit in an item's flags disables its action.
constexpr uint16_t kGrayed = 0x0001;
constexpr uint16_t kDisabled = 0x0002;

HandleTable<Menu> &menus() {
    static HandleTable<Menu> table(0x5000);
    return table;
}

// A popup's handle: the menu it is in and its place there.
struct PopupPlace {
    HMENU menu;
    Menu::Path path;
};
HandleTable<PopupPlace> &popups() {
    static HandleTable<PopupPlace> table(0x5800);
    return table;
}

// The handle of a popup, the same each time it is asked for.
HMENU popupHandle(HMENU menu, const Menu::Path &path) {
    HMENU found = 0;
    popups().forEach([&](uint16_t h, PopupPlace &p) {
        if (!found && p.menu == menu && p.path == path) found = h;
    });
    return found ? found : popups().add(std::make_unique<PopupPlace>(PopupPlace{menu, path}));
}

// The items a handle names: the bar's or a popup's.
const std::vector<rc::MenuItem> *itemsOf(HMENU hmenu, Menu **menu, Menu::Path *path) {
    *menu = findMenuObject(hmenu, path);
    // nullptr when the handle is unknown or its path no longer reaches a popup.
    return *menu ? (*menu)->itemsAt(*path) : nullptr;
}

// The item of that command at or under a place, depth first.
const rc::MenuItem *itemById(const std::vector<rc::MenuItem> &items, UINT id) {
    for (const rc::MenuItem &item : items) {
        if (item.popup) {
            if (const rc::MenuItem *found = itemById(item.items, id)) return found;
        } else if (!item.separator && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// The bar in menu mode (it has the keyboard, no popup open) shows its
// highlighted item as it shows an open one.
class MenuBarStyle : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        // Only while the bar itself holds its window's focus and is enabled. State_Sunken then
        // draws the highlighted item as an open one.
        if (element == CE_MenuBarItem && (option->state & State_Selected) && widget &&
            widget->window()->focusWidget() == widget && widget->isEnabled()) {
            if (auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
                QStyleOptionMenuItem lit(*item);
                lit.state |= State_Sunken;
                QProxyStyle::drawControl(element, &lit, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Whether a popup belongs to this bar: its parents lead there.
bool belongsTo(const QObject *popup, const QMenuBar *bar) {
    // Popups are created with their parent menu as their Qt parent, so the parent chain of a bar's
    // popup reaches the bar.
    for (const QObject *o = popup; o; o = o->parent())
        if (o == bar) return true;
    return false;
}
} // namespace

Menu::~Menu() {
    if (bar_ && QCoreApplication::instance()) park(bar_.data());
}

QMenuBar *Menu::attach(QWidget *frame, HWND owner) {
    owner_ = owner;
    // setNativeMenuBar(false) keeps the bar inside the frame rather than in a platform-wide menu
    // bar.
    bar_ = new QMenuBar(frame);
    bar_->setNativeMenuBar(false);
    auto *style = new MenuBarStyle;
    style->setParent(bar_);
    bar_->setStyle(style);
    // The empty path names the bar itself.
    shown_[{}] = bar_.data();
    addItems(bar_, template_.items, {});
    // Applies check marks set before attach, which check accepts while there is no bar.
    for (auto &[id, checked] : checks_)
        check(id, checked);
    return bar_;
}

void Menu::addItems(QWidget *menu, const std::vector<rc::MenuItem> &items, const Path &path) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A child's path is its parent's path plus its index: the third item of the first popup is
        // {0, 2}.
        Path at = path;
        at.push_back(i);
        addItem(menu, items[i], at);
    }
}

void Menu::addItem(QWidget *menu, const rc::MenuItem &item, const Path &path, QAction *before) {
    if (item.separator) {
        // Separators exist only in popups. On the bar none is added, but the template still counts
        // it.
        if (auto *m = qobject_cast<QMenu *>(menu)) m->insertSeparator(before);
        return;
    }
    QString text = QString::fromStdString(item.text);
    QAction *action;
    if (item.popup) {
        auto *popup = new QMenu(text, menu);
        shown_[path] = popup;
        addItems(popup, item.items, path);
        action = popup->menuAction();
        menu->insertAction(before, action);
    } else {
        // "Index\tF1": the item's name, then the key that does the same,
        // shown in the menu's column of keys and told to a screen reader as
        // the item's key binding (the key stays the program's to handle:
        // keyOnlyShown).
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        // "&Index\tF1" gives the action "&Index" with F1 shown as its key.
        action = new QAction(tab < 0 ? text : text.left(tab), menu);
        if (tab >= 0) {
            action->setShortcut(QKeySequence(text.mid(tab + 1)));
            action->setShortcutContext(Qt::WidgetShortcut);
            action->setProperty(kKeyOnlyShown, true);
            shownKeys().append(action->shortcut());
        }
        menu->insertAction(before, action);
        UINT id = item.id;
        // When several items share an id, the first action keeps it, and check marks are shown
        // only on that one.
        if (!actions_.count(id)) actions_[id] = action;
        if (item.flags & MF_CHECKED) checks_[id] = true;
        if (isChecked(id)) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Qt has already toggled a checkable action by now. Setting it back to the recorded state
        // undoes that before WM_COMMAND is posted to the owner.
        QObject::connect(action, &QAction::triggered, action, [this, id, action] {
            Activity activity;
            // Only CheckMenuItem changes a check mark.
            action->setChecked(isChecked(id));
            postToQueue(owner_, WM_COMMAND, id, 0);
        });
    }
    // For a popup, this disables the popup's own menu action.
    if (item.flags & (kGrayed | kDisabled)) action->setEnabled(false);
}

const std::vector<rc::MenuItem> *Menu::itemsAt(const Path &path) const {
    const std::vector<rc::MenuItem> *items = &template_.items;
    for (std::size_t i : path) {
        // A path fails on an index out of range or on an item that is not a popup.
        if (i >= items->size() || !(*items)[i].popup) return nullptr;
        items = &(*items)[i].items;
    }
    return items;
}

bool Menu::append(const Path &path, rc::MenuItem item) {
    // The cast is there because itemsAt gives a const view into template_, which this Menu owns.
    auto *items = const_cast<std::vector<rc::MenuItem> *>(itemsAt(path));
    if (!items) return false;
    items->push_back(std::move(item));
    // The widget is updated only if that part has been built, that is, the bar is attached or the
    // popup exists.
    auto shown = shown_.find(path);
    if (shown != shown_.end() && shown->second) {
        Path at = path;
        at.push_back(items->size() - 1);
        addItem(shown->second, items->back(), at);
    }
    return true;
}

bool Menu::insert(const Path &path, std::size_t position, rc::MenuItem item) {
    auto *items = const_cast<std::vector<rc::MenuItem> *>(itemsAt(path));
    if (!items) return false;
    // A position at or past the end appends.
    if (position >= items->size()) return append(path, std::move(item));
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
    auto shown = shown_.find(path);
    if (shown != shown_.end() && shown->second) {
        Path at = path;
        at.push_back(position);
        const QList<QAction *> actions = shown->second->actions();
        // The new action goes before the action now at that position, or at the end when there is
        // none.
        QAction *before = position < static_cast<std::size_t>(actions.size())
                              ? actions[static_cast<qsizetype>(position)]
                              : nullptr;
        addItem(shown->second, (*items)[position], at, before);
    }
    return true;
}

int Menu::check(UINT id, bool checked) {
    // Before attach, any id is accepted and recorded. After it, the id needs an action. The result
    // is the previous MF_CHECKED or MF_UNCHECKED, or -1.
    bool known = actions_.count(id) || !bar_;
    if (!known) return -1;
    int before = isChecked(id) ? MF_CHECKED : MF_UNCHECKED;
    checks_[id] = checked;
    if (QAction *a = action(id)) {
        // An item without a mark shows no box for one.
        a->setCheckable(checked);
        a->setChecked(checked);
    }
    return before;
}

bool Menu::isChecked(UINT id) const {
    auto it = checks_.find(id);
    return it != checks_.end() && it->second;
}

QAction *Menu::action(UINT id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second.data();
}

void Menu::enterMenuMode() {
    // Does nothing without a bar, on a disabled bar, or when a part is already open.
    if (!bar_ || !bar_->isEnabled() || openPart()) return;
    // As Alt pressed and released alone: the bar's own keyboard interface
    // takes it into menu mode with its first item highlighted. The frame
    // hands no key to the program.
    QWidget *frame = bar_->window();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(frame, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &release);
}

QWidget *Menu::openPart() const {
    if (!bar_) return nullptr;
    QWidget *popup = QApplication::activePopupWidget();
    // The active popup counts only if it is a QMenu descended from this bar, not the popup of
    // another window's menu.
    if (popup && qobject_cast<QMenu *>(popup) && belongsTo(popup, bar_)) return popup;
    // The bar alone with an item highlighted, reached by the keyboard: it
    // then holds its window's focus.
    if (bar_->activeAction() && bar_->window()->focusWidget() == bar_) return bar_;
    return nullptr;
}

HMENU createMenu(const rc::MenuTemplate &menuTemplate) {
    return menus().add(std::make_unique<Menu>(menuTemplate));
}

HMENU loadMenu(LPCSTR name) {
    const rc::MenuTemplate *t = rc::findMenu(name);
    return t ? createMenu(*t) : 0;
}

Menu *findMenuObject(HMENU hmenu, Menu::Path *path) {
    if (path) path->clear();
    // A menu handle gives an empty path, and a popup handle gives its path in the root menu. It
    // gives null if that root is gone.
    if (Menu *menu = menus().get(hmenu)) return menu;
    const PopupPlace *place = popups().get(hmenu);
    if (!place) return nullptr;
    if (path) *path = place->path;
    return menus().get(place->menu);
}

void destroyAllMenus() {
    std::vector<HMENU> all;
    // Handles are collected first and removed afterwards, so the table is not changed during
    // forEach.
    menus().forEach([&](uint16_t h, Menu &) { all.push_back(h); });
    for (HMENU h : all)
        menus().remove(h);
    all.clear();
    popups().forEach([&](uint16_t h, PopupPlace &) { all.push_back(h); });
    for (HMENU h : all)
        popups().remove(h);
}

void sendMenuIdle() {
    // Pairs are collected first, so SendMessage runs the owners' code only after the walk over the
    // table has ended.
    std::vector<std::pair<HWND, HMENU>> open;
    menus().forEach([&](uint16_t h, Menu &m) {
        if (m.owner() && m.openPart()) open.emplace_back(m.owner(), h);
    });
    for (auto [owner, hmenu] : open)
        SendMessage(owner, WM_ENTERIDLE, MSGF_MENU, hmenu);
}

bool routeKeyToMenu(const MSG &msg) {
    // Only key and character messages from WM_KEYDOWN to WM_SYSCHAR are routed. true means an open
    // part of the menu of msg's top-level window took the key.
    if (msg.message < WM_KEYDOWN || msg.message > WM_SYSCHAR || !msg.hwnd) return false;
    HWND owner = topLevelOf(msg.hwnd);
    QWidget *target = nullptr;
    menus().forEach([&](uint16_t, Menu &m) {
        if (!target && m.owner() == owner) target = m.openPart();
    });
    if (!target) return false;
    Activity activity;
    replayKeyMessage(target, msg.message, msg.wParam, msg.lParam);
    return true;
}

} // namespace win16::user

using namespace win16::user;

BOOL CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    Menu *menu = findMenuObject(hMenu);
    // An unknown handle gives -1, the same as an unknown id inside check.
    if (!menu) return -1;
    return static_cast<BOOL>(menu->check(uIDCheckItem, uCheck & MF_CHECKED));
}

HMENU GetSubMenu(HMENU hMenu, int16_t nPos) {
    Menu *menu = nullptr;
    Menu::Path path;
    const std::vector<win16::rc::MenuItem> *items = itemsOf(hMenu, &menu, &path);
    // nPos must name a popup item.
    if (!items || nPos < 0 || static_cast<std::size_t>(nPos) >= items->size() ||
        !(*items)[static_cast<std::size_t>(nPos)].popup)
        return 0;
    path.push_back(static_cast<std::size_t>(nPos));
    HMENU root = 0;
    // Finds the root menu's handle, so a popup handle given as hMenu still yields a handle keyed
    // on the root with the longer path.
    menus().forEach([&](uint16_t h, Menu &m) {
        if (&m == menu) root = h;
    });
    return popupHandle(root, path);
}

int16_t GetMenuItemCount(HMENU hMenu) {
    Menu *menu = nullptr;
    Menu::Path path;
    const std::vector<win16::rc::MenuItem> *items = itemsOf(hMenu, &menu, &path);
    // An unknown handle gives -1. Separators count as items.
    return items ? static_cast<int16_t>(items->size()) : -1;
}

int16_t GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int16_t nMaxCount, UINT uFlag) {
    // The buffer is emptied first, so every failure leaves an empty string.
    if (lpString && nMaxCount > 0) lpString[0] = '\0';
    Menu *menu = nullptr;
    Menu::Path path;
    const std::vector<win16::rc::MenuItem> *items = itemsOf(hMenu, &menu, &path);
    if (!items) return 0;
    const win16::rc::MenuItem *item = nullptr;
    if (uFlag & MF_BYPOSITION) {
        // By position, the item may be a popup, whose text is returned, or a separator, which
        // gives "".
        if (uIDItem < items->size()) item = &(*items)[uIDItem];
    } else {
        item = itemById(*items, uIDItem);
    }
    if (!item || !lpString || nMaxCount <= 0) return 0;
    // Truncates to leave room for the NUL: with nMaxCount 5, "Open File" copies "Open" and returns
    // 4.
    const std::size_t n = std::min(item->text.size(), static_cast<std::size_t>(nMaxCount - 1));
    item->text.copy(lpString, n);
    lpString[n] = '\0';
    return static_cast<int16_t>(n);
}

namespace {
// The item AppendMenu and InsertMenu add: a separator, or a command; false
// for a popup (added by its template) or a command without a text.
bool newItem(UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem, win16::rc::MenuItem &item) {
    // A separator ignores the text and id. Of the flags, only check, grayed and disabled are kept.
    if (uFlags & MF_POPUP) return false;
    if (uFlags & MF_SEPARATOR) {
        item.separator = true;
        return true;
    }
    if (!lpNewItem) return false;
    item.text = lpNewItem;
    item.id = static_cast<uint16_t>(uIDNewItem);
    item.flags = static_cast<uint16_t>(uFlags & (MF_CHECKED | MF_GRAYED | MF_DISABLED));
    return true;
}
} // namespace

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem) {
    Menu::Path path;
    Menu *menu = findMenuObject(hMenu, &path);
    win16::rc::MenuItem item;
    if (!menu || !newItem(uFlags, uIDNewItem, lpNewItem, item)) return FALSE;
    return menu->append(path, std::move(item)) ? TRUE : FALSE;
}

BOOL InsertMenu(HMENU hMenu, UINT nPosition, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem) {
    Menu::Path path;
    Menu *menu = findMenuObject(hMenu, &path);
    const std::vector<win16::rc::MenuItem> *items = menu ? menu->itemsAt(path) : nullptr;
    win16::rc::MenuItem item;
    if (!items || !newItem(uFlags, uIDNewItem, lpNewItem, item)) return FALSE;
    // Before the item at a position, or before a command of this menu.
    std::size_t position = nPosition;
    // By command, only the direct items of this menu or popup are searched, never nested popups,
    // and separators are skipped. An id that is not found gives FALSE.
    if (!(uFlags & MF_BYPOSITION)) {
        position = 0;
        while (position < items->size() &&
               ((*items)[position].separator || (*items)[position].id != nPosition))
            ++position;
        if (position == items->size()) return FALSE;
    }
    return menu->insert(path, position, std::move(item)) ? TRUE : FALSE;
}
