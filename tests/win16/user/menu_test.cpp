// Menus of the window system, with a fixture menu: items post their
// command, check marks by id, and while a menu is open and idle the owner
// hears WM_ENTERIDLE and a key posted to the owner goes to the menu.
#include "support/journal_log.h"
#include "support/test_application.h"
#include "support/ui_driver.h"

#include "win16/rc/resources.h"
#include "win16/user/menu.h"
#include "win16/user/message_queue.h"
#include "support/window_testing.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The menu script for the fixture: File holds a separator, Save is CHECKED, Parameters is a
// command on the bar itself, and Help has "\tF1" and a GRAYED item.
const char kScript[] = R"(
FIXTURE_MENU MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Print...", 101
        MENUITEM SEPARATOR
        MENUITEM "Sa&ve", 103, CHECKED
        MENUITEM "E&xit", 104
    END
    MENUITEM "&Parameters...", 108
    POPUP "&Help"
    BEGIN
        MENUITEM "&Index\tF1", 901
        MENUITEM "&About...", 999, GRAYED
    END
END
)";

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Received> received;

// Records every message before default handling, so tests can look at both commands and keys.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back({message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Gives the wParam of each WM_COMMAND in arrival order.
std::vector<WPARAM> commands() {
    std::vector<WPARAM> ids;
    for (const Received &r : received)
        if (r.message == WM_COMMAND) ids.push_back(r.wParam);
    return ids;
}
int count(UINT message, WPARAM wParam) {
    int n = 0;
    for (const Received &r : received)
        n += r.message == message && r.wParam == wParam;
    return n;
}

class Menus : public ::testing::Test {
  public:
    void SetUp() override {
        testApplication();
        win16::user::resetForTests();
        received.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "Owner";
        RegisterClass(&wc);
        // The script is parsed once for all tests; createMenu still builds a fresh menu each time.
        static const win16::rc::Script script = win16::rc::parseScript(kScript);
        HMENU menu = win16::user::createMenu(script.menus.at(0));
        hwnd = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, menu, 1,
                            nullptr);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        // The pump delivers the messages from creation and showing; the clear after it leaves only
        // the test's own messages.
        ui::pump();
        received.clear();
        bar = win16::user::menuBarOf(hwnd);
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override {
        // An open popup is closed before the reset, so it cannot carry over into the next test.
        if (QWidget *popup = QApplication::activePopupWidget()) popup->close();
        win16::user::resetForTests();
    }

    // Matches the text with its '&', e.g. "&File"; gives nullptr when no bar item has that text.
    QAction *barItem(const char *text) {
        for (QAction *a : bar->actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    // Finds the action by command id through the menu the window has now.
    QAction *item(UINT id) { return win16::user::findMenuObject(GetMenu(hwnd))->action(id); }
    // Opens File and highlights an item, as the keyboard does.
    QMenu *openFile(UINT id) {
        QAction *file = barItem("&File");
        // Making File the active bar action opens its popup; AnOpenIdleMenuTellsItsOwner asserts
        // that a popup is active after this.
        bar->setActiveAction(file);
        QMenu *menu = file->menu();
        menu->setActiveAction(item(id));
        return menu;
    }
    // Alt pressed and released alone: the bar takes the keyboard with its
    // first item highlighted.
    void altAlone() {
        QWidget *client = win16::user::clientWidgetOf(hwnd);
        ui::pressKey(client, Qt::Key_Alt, Qt::AltModifier);
        ui::releaseKey(client, Qt::Key_Alt);
    }
    // Lets the loop run until it has waited a few times.
    void idle() {
        ui::Steps steps; // its timer ends each wait
        // Three rounds of pumping and then waiting for input; the Steps timer is what ends each
        // wait.
        for (int round = 0; round < 3; ++round) {
            ui::pump();
            win16::user::waitForInput();
        }
    }

    HWND hwnd = 0;
    QMenuBar *bar = nullptr;
};

TEST_F(Menus, TheBarShowsTheTemplateInOrder) {
    QStringList texts;
    for (QAction *a : bar->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"&File", "&Parameters...", "&Help"}));
    QStringList file;
    for (QAction *a : barItem("&File")->menu()->actions())
        file << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(file, (QStringList{"&Print...", "-", "Sa&ve", "E&xit"}));
    QList<QAction *> help = barItem("&Help")->menu()->actions();
    // Index 1 of Help is About..., marked GRAYED in the script.
    EXPECT_FALSE(help.at(1)->isEnabled()) << "GRAYED";

    // "&Index\tF1": the item is Index, F1 its key; the menu shows the key,
    // a screen reader hears it as the item's accelerator, and the key
    // stays a key (the program's F1), never the item's shortcut.
    EXPECT_EQ(help.at(0)->text(), "&Index");
    EXPECT_EQ(help.at(0)->shortcut(), QKeySequence(Qt::Key_F1));
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(barItem("&Help")->menu());
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface *index = menu->child(0);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->text(QAccessible::Name), "Index");
    EXPECT_EQ(index->text(QAccessible::Accelerator), "F1");
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_F1, Qt::NoModifier);
    // The event starts out ignored; if it is accepted after being sent, the open menu claimed F1
    // as a key and no shortcut fires.
    shortcut.ignore();
    QApplication::sendEvent(barItem("&Help")->menu(), &shortcut);
    EXPECT_TRUE(shortcut.isAccepted()) << "F1 over the open menu is taken as a key";
}

TEST_F(Menus, ChoosingAnItemPostsItsCommand) {
    barItem("&Parameters...")->trigger();
    // trigger() only posts, so nothing arrives until the pump; then both commands come in trigger
    // order, 108 and then 101.
    EXPECT_TRUE(commands().empty()) << "posted, not sent";
    barItem("&File")->menu()->actions().at(0)->trigger();
    ui::pump();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{108, 101}));
    for (const Received &r : received) {
        if (r.message == WM_COMMAND) {
            // Menu commands carry 0 in lParam.
            EXPECT_EQ(r.lParam, 0);
        }
    }
}

TEST_F(Menus, CheckMarksAreSetByIdAndOnlyByCheckMenuItem) {
    HMENU menu = GetMenu(hwnd);
    ASSERT_NE(menu, 0);
    QAction *save = barItem("&File")->menu()->actions().at(2);
    EXPECT_TRUE(save->isChecked()) << "CHECKED in the template";
    // CheckMenuItem returns the previous state: MF_CHECKED the first time, MF_UNCHECKED once it is
    // cleared, and -1 for an id that no item has.
    EXPECT_EQ(CheckMenuItem(menu, 103, MF_UNCHECKED), MF_CHECKED);
    EXPECT_FALSE(save->isChecked());
    EXPECT_EQ(CheckMenuItem(menu, 103, MF_UNCHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 101, MF_CHECKED), MF_UNCHECKED);
    EXPECT_TRUE(barItem("&File")->menu()->actions().at(0)->isChecked());
    EXPECT_EQ(CheckMenuItem(menu, 555, MF_CHECKED), -1);
    // Choosing a checked item leaves its mark to the program.
    barItem("&File")->menu()->actions().at(0)->trigger();
    EXPECT_TRUE(barItem("&File")->menu()->actions().at(0)->isChecked());
}

// A popup by its place, with items added at run time as the program adds
// them, once the bar is shown: they show, post their command, take check
// marks by id and read back as GetMenuString gives them.
TEST_F(Menus, ItemsAppendedToAPopupShowPostAndTakeCheckMarks) {
    HMENU menu = GetMenu(hwnd);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, 0);
    // GetSubMenu returns a stable handle for a popup and 0 for a plain item or a position past the
    // end; the counts include separators.
    EXPECT_EQ(GetSubMenu(menu, 0), file) << "the same handle each time";
    EXPECT_EQ(GetSubMenu(menu, 1), 0) << "Parameters... is no popup";
    EXPECT_EQ(GetSubMenu(menu, 9), 0);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(GetMenuItemCount(file), 4);

    EXPECT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(file, MF_STRING, 201, "&Dot..."));
    EXPECT_TRUE(AppendMenu(file, MF_STRING | MF_GRAYED, 202, "He&x..."));
    // Appending a popup is refused, so File grows from 4 to 7 items: a separator and two strings.
    EXPECT_FALSE(AppendMenu(file, MF_POPUP, 0, "&More"));
    EXPECT_EQ(GetMenuItemCount(file), 7);

    QStringList shown;
    QList<QAction *> actions = barItem("&File")->menu()->actions();
    for (QAction *a : actions)
        shown << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(shown, (QStringList{"&Print...", "-", "Sa&ve", "E&xit", "-", "&Dot...", "He&x..."}));
    EXPECT_FALSE(actions.at(6)->isEnabled());

    char text[32];
    // The result is the copied length: "&Dot..." is 7 characters.
    EXPECT_EQ(GetMenuString(file, 5, text, sizeof text, MF_BYPOSITION), 7);
    EXPECT_STREQ(text, "&Dot...");
    // MF_BYCOMMAND on the top menu finds 202 inside File; a 5-byte buffer holds 4 characters and
    // the terminator, so "He&x..." becomes "He&x".
    EXPECT_EQ(GetMenuString(menu, 202, text, 5, MF_BYCOMMAND), 4) << "cut to the buffer";
    EXPECT_STREQ(text, "He&x");
    EXPECT_EQ(GetMenuString(file, 4, text, sizeof text, MF_BYPOSITION), 0) << "a separator";
    EXPECT_EQ(GetMenuString(menu, 777, text, sizeof text, MF_BYCOMMAND), 0);

    // 201 starts unchecked; checking it by id shows on its action, index 5.
    EXPECT_EQ(CheckMenuItem(menu, 201, MF_CHECKED), MF_UNCHECKED);
    EXPECT_TRUE(actions.at(5)->isChecked());
    actions.at(5)->trigger();
    ui::pump();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{201}));
}

// Items inserted into a shown menu stand where they were put, by position
// or before a command, and post their commands.
TEST_F(Menus, ItemsInsertedStandWhereTheyWerePut) {
    HMENU menu = GetMenu(hwnd);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, 0);
    // Position 1 puts Export right after Print; by command, Calibrate goes before Exit (104);
    // position 99 is past the end, so the separator is appended.
    EXPECT_TRUE(InsertMenu(file, 1, MF_BYPOSITION | MF_STRING, 110, "&Export..."));
    EXPECT_TRUE(InsertMenu(file, 104, MF_BYCOMMAND | MF_STRING, 109, "&Calibrate..."))
        << "before Exit";
    EXPECT_TRUE(InsertMenu(file, 99, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr)) << "at the end";
    // These are refused: an unknown command, a popup, and a string item with a null text.
    EXPECT_FALSE(InsertMenu(file, 777, MF_BYCOMMAND | MF_STRING, 111, "&Nowhere"));
    EXPECT_FALSE(InsertMenu(file, 0, MF_BYPOSITION | MF_POPUP, 0, "&More"));
    EXPECT_FALSE(InsertMenu(file, 0, MF_BYPOSITION | MF_STRING, 112, nullptr));

    QStringList shown;
    QList<QAction *> actions = barItem("&File")->menu()->actions();
    for (QAction *a : actions)
        shown << (a->isSeparator() ? "-" : a->text());
    const QStringList expected{"&Print...",     "&Export...", "-", "Sa&ve",
                               "&Calibrate...", "E&xit",      "-"};
    EXPECT_EQ(shown, expected);
    char text[32];
    // Reading by position must follow the shown order, and a separator reads as an empty string.
    for (int i = 0; i < expected.size(); ++i) {
        GetMenuString(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(QString(text), expected[i] == "-" ? "" : expected[i]) << i;
    }
    // Index 4 is Calibrate..., so its command is 109.
    actions.at(4)->trigger();
    ui::pump();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{109}));
}

// Items added before the bar is built show when it is.
TEST_F(Menus, ItemsAppendedBeforeTheBarIsBuiltShowInIt) {
    static const win16::rc::Script script = win16::rc::parseScript(kScript);
    // A second menu is built with no window yet; Extra is appended to Help and checked before
    // CreateWindow, so the new bar must show Index, About and Extra, with Extra checked.
    HMENU menu = win16::user::createMenu(script.menus.at(0));
    HMENU help = GetSubMenu(menu, 2);
    ASSERT_NE(help, 0);
    ASSERT_TRUE(AppendMenu(help, MF_STRING, 950, "&Extra"));
    CheckMenuItem(menu, 950, MF_CHECKED);
    HWND second =
        CreateWindow("Owner", "Second", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, menu, 1, nullptr);
    QMenuBar *shown = win16::user::menuBarOf(second);
    ASSERT_NE(shown, nullptr);
    QList<QAction *> items = shown->actions().at(2)->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(2)->text(), "&Extra");
    EXPECT_TRUE(items.at(2)->isChecked());
}

TEST_F(Menus, AnOpenIdleMenuTellsItsOwner) {
    idle();
    // With no menu open, idling must not send WM_ENTERIDLE with MSGF_MENU.
    EXPECT_EQ(count(WM_ENTERIDLE, MSGF_MENU), 0) << "no menu open";
    openFile(101);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    idle();
    EXPECT_GT(count(WM_ENTERIDLE, MSGF_MENU), 0);
    QApplication::activePopupWidget()->close();
    received.clear();
    // After the popup closes, the bar alone in keyboard mode must count as an open menu too.
    altAlone(); // the bar alone
    ASSERT_NE(bar->activeAction(), nullptr);
    idle();
    EXPECT_GT(count(WM_ENTERIDLE, MSGF_MENU), 0);
}

TEST_F(Menus, AKeyPostedToTheOwnerGoesToTheOpenMenu) {
    struct Case {
        UINT id;
        std::function<void(Menus &)> open;
    };
    const Case cases[] = {
        {101, [](Menus &t) { t.openFile(101); }},
        {104, [](Menus &t) { t.openFile(104); }},
        // An item of the bar itself, highlighted from the keyboard.
        {108,
         [](Menus &t) {
             // Alt after the popup leaves the bar highlighted on File, and Right moves the
             // highlight to Parameters, so Return chooses 108.
             t.openFile(101);
             t.altAlone();
             ui::typeKey(t.bar, Qt::Key_Right);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        received.clear();
        c.open(*this);
        // The Return posted to the owner must reach the open menu: its command is posted, the
        // owner never gets the WM_KEYDOWN, and the popup closes.
        PostMessage(hwnd, WM_KEYDOWN, VK_RETURN, 0);
        ui::pump();
        EXPECT_EQ(commands(), std::vector<WPARAM>{c.id});
        EXPECT_EQ(count(WM_KEYDOWN, VK_RETURN), 0) << "the owner does not see the key";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    // With the menu closed the key is the window's.
    received.clear();
    // With no menu open, the same Return reaches the owner once and sends no command.
    PostMessage(hwnd, WM_KEYDOWN, VK_RETURN, 0);
    ui::pump();
    EXPECT_EQ(count(WM_KEYDOWN, VK_RETURN), 1);
    EXPECT_TRUE(commands().empty());
}

// Alt and a letter opens the menu that has it; a letter that no menu has
// is answered with the platform's beep.
TEST_F(Menus, AltAndALetterNoMenuHasBeeps) {
    win16::journal::enable(true);
    for (auto [letter, opens] : {std::pair{'f', true}, {'q', false}}) {
        SCOPED_TRACE(letter);
        win16::journal::clear();
        // 0x20000000 sets bit 29 of lParam, the context code that marks Alt as held.
        PostMessage(hwnd, WM_SYSCHAR, letter, 0x20000000);
        ui::pump();
        QWidget *popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup != nullptr, opens);
        if (popup) ui::typeKey(popup, Qt::Key_Escape);
        // Escape closes the popup and then the bar's keyboard mode, so the next letter starts from
        // a plain window.
        if (bar->activeAction()) ui::typeKey(bar, Qt::Key_Escape);
        ui::pump();
        const auto &lines = win16::journal::entries();
        // 'f' opens File without a beep; 'q' matches no menu and must log exactly one MessageBeep
        // 0x0000.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "MessageBeep 0x0000"), opens ? 0 : 1);
    }
    win16::journal::enable(false);
}

TEST_F(Menus, MenuModeFromTheKeyboardShowsItsHighlightedItem) {
    struct Case {
        const char *keys;
        std::function<void(Menus &)> press;
    };
    const Case cases[] = {
        {"Alt+F, Esc",
         [](Menus &t) {
             // Sent in the keyboard's order, WM_SYSKEYDOWN then WM_SYSCHAR; Escape from the popup
             // should leave the bar holding the keyboard on File.
             PostMessage(t.hwnd, WM_SYSKEYDOWN, 'F', 0x20000000);
             PostMessage(t.hwnd, WM_SYSCHAR, 'f', 0x20000000);
             ui::pump();
             QWidget *popup = QApplication::activePopupWidget();
             ASSERT_TRUE(popup && popup == t.barItem("&File")->menu()) << "Alt+F opens File";
             ui::typeKey(popup, Qt::Key_Escape);
         }},
        {"Alt alone", [](Menus &t) { t.altAlone(); }},
        {"F10", [](Menus &t) { ui::typeKey(win16::user::clientWidgetOf(t.hwnd), Qt::Key_F10); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        c.press(*this);
        ui::pump();
        // The bar has the keyboard, File highlighted and no popup open.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // openPart must report the bar itself, not a popup, as the open part of the menu.
        EXPECT_EQ(win16::user::findMenuObject(GetMenu(hwnd))->openPart(), bar);
        ASSERT_EQ(bar->activeAction(), barItem("&File"));
        // ... and shows it: File is drawn highlighted, the others are not.
        QImage shown = bar->grab().toImage();
        const QColor highlight = bar->palette().color(QPalette::Highlight);
        // Counts the pixels in an item's rectangle whose red, green and blue differences from the
        // highlight colour add up to less than 40.
        auto lit = [&](const char *text) {
            QRect r = bar->actionGeometry(barItem(text));
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    QColor p = shown.pixelColor(x, y);
                    n += std::abs(p.red() - highlight.red()) +
                             std::abs(p.green() - highlight.green()) +
                             std::abs(p.blue() - highlight.blue()) <
                         40;
                }
            return n;
        };
        // File needs more than twice its width in lit pixels, and Help none, so only File is drawn
        // highlighted.
        EXPECT_GT(lit("&File"), bar->actionGeometry(barItem("&File")).width() * 2);
        EXPECT_EQ(lit("&Help"), 0);
        // The next letter opens its menu.
        ui::typeKey(bar, Qt::Key_H, Qt::NoModifier, "h");
        ui::pump();
        QWidget *popup = QApplication::activePopupWidget();
        EXPECT_TRUE(popup && popup == barItem("&Help")->menu());
        if (popup) popup->close();
        // Escape leaves menu mode before the next case starts.
        ui::typeKey(bar, Qt::Key_Escape);
        ui::pump();
    }
}

TEST_F(Menus, KeyStateSeesF1HeldInAnOpenMenu) {
    QMenu *menu = openFile(101);
    ui::pressKey(menu, Qt::Key_F1);
    // The high bit of GetKeyState makes it negative while F1 is held, even though the key goes to
    // the menu.
    EXPECT_LT(GetKeyState(VK_F1), 0);
    ui::releaseKey(menu, Qt::Key_F1);
    EXPECT_GE(GetKeyState(VK_F1), 0);
}

TEST_F(Menus, ADisabledWindowsMenuCannotBeUsed) {
    EnableWindow(hwnd, FALSE);
    // Disabling the window disables its menu bar too, and enabling it enables the bar again.
    EXPECT_FALSE(bar->isEnabled());
    EnableWindow(hwnd, TRUE);
    EXPECT_TRUE(bar->isEnabled());
}

} // namespace
