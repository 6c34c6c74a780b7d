// Context help in the program: F1 in the window opens the index; F1 held
// on a highlighted menu item arms help mode from the menu's idle message,
// the Enter posted to the menu chooses the item, and its command opens the
// item's help topic instead of running.
#include "support/program_run.h"

#include "src/global.h"
#include "support/journal_log.h"
#include "win16/user/menu.h"
#include "support/window_testing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

namespace {

QMenuBar *bar() {
    return win16::user::menuBarOf(hwnd);
}

QAction *barItem(const QString &text) {
    for (QAction *a : bar()->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Opens a popup of the bar and highlights one of its items, as the arrows do.
void highlight(const QString &popup, UINT id) {
    QAction *top = barItem(popup);
    ASSERT_NE(top, nullptr);
    bar()->setActiveAction(top);
    QAction *item = win16::user::findMenuObject(GetMenu(hwnd))->action(id);
    ASSERT_NE(item, nullptr);
    top->menu()->setActiveAction(item);
}

// Alt alone, then Right past Type: the bar's own item Parameters...
// highlighted.
void highlightParameters() {
    ui::pressKey(ProgramRun::client(), Qt::Key_Alt, Qt::AltModifier);
    ui::releaseKey(ProgramRun::client(), Qt::Key_Alt);
    ui::typeKey(bar(), Qt::Key_Right);
    ui::typeKey(bar(), Qt::Key_Right);
    ASSERT_EQ(bar()->activeAction(), barItem("&Parameters..."));
}

QWidget *menuWithKeyboard() {
    if (QWidget *popup = QApplication::activePopupWidget()) return popup;
    return bar();
}

std::vector<std::string> helpCalls() {
    return ProgramRun::journal("WinHelp");
}

// Message boxes of the program (the help engine's own, about a help file it
// cannot find here, are not the program's).
std::vector<std::string> programBoxes() {
    std::vector<std::string> boxes;
    for (const std::string &line : ProgramRun::journal("MessageBox"))
        if (line.rfind("MessageBox \"Help\"", 0) != 0) boxes.push_back(line);
    return boxes;
}

TEST(ContextHelp, F1InTheWindowOpensTheIndex) {
    ProgramRun program;
    program.then([] {
        win16::journal::clear();
        ui::typeKey(ProgramRun::client(), Qt::Key_F1);
    });
    program.waitFor([] { return !helpCalls().empty(); }, "help");
    program.then([] {
        EXPECT_EQ(helpCalls(), std::vector<std::string>{"WinHelp rulivane.hlp HELP_CONTEXT 901"});
        ProgramRun::command(104);
    });
    EXPECT_EQ(program.run(), 0);
}

TEST(ContextHelp, F1HeldOnAMenuItemOpensItsTopicInsteadOfRunningIt) {
    struct Case {
        const char *item;
        std::function<void()> open;
        const char *topic;
    };
    const Case cases[] = {
        {"File > Print...", [] { highlight("&File", 101); }, "101"},
        {"File > Print Setup...", [] { highlight("&File", 102); }, "102"},
        {"File > Save settings on exit", [] { highlight("&File", 103); }, "103"},
        {"File > Exit", [] { highlight("&File", 104); }, "104"},
        {"Type > Lin-Log...", [] { highlight("&Type", 105); }, "105"},
        {"Type > Polar...", [] { highlight("&Type", 106); }, "106"},
        {"Parameters...", [] { highlightParameters(); }, "108"},
        {"Help > Index", [] { highlight("&Help", 901); }, "1901"},
        {"Help > Using help", [] { highlight("&Help", 905); }, "1905"},
        {"Help > About...", [] { highlight("&Help", 999); }, "1999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        ProgramRun program;
        program.answerBoxesWith(IDOK);
        bool dialogSeen = false, saveBefore = false, saveAfter = false;
        program.then([&] {
            saveBefore = ProgramRun::checked(103);
            win16::journal::clear();
            c.open();
            ui::pressKey(menuWithKeyboard(), Qt::Key_F1);
        });
        program.waitFor(
            [&] {
                dialogSeen |= win16::user::activeDialog() != 0;
                return !helpCalls().empty();
            },
            "the help topic");
        program.then([&] {
            ui::releaseKey(ProgramRun::client(), Qt::Key_F1);
            dialogSeen |= win16::user::activeDialog() != 0;
        });
        program.then([&] {
            // The command did not run: no dialog, no box, no change, and the
            // window is still there after Exit.
            dialogSeen |= win16::user::activeDialog() != 0;
            EXPECT_TRUE(win16::user::windowExists(hwnd));
            saveAfter = ProgramRun::checked(103);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(programBoxes(), std::vector<std::string>{});
            ProgramRun::command(104);
        });
        EXPECT_EQ(program.run(), 0);
        ASSERT_FALSE(program.steps().timedOut());
        std::vector<std::string> calls = helpCalls();
        ASSERT_GE(calls.size(), 1u);
        EXPECT_EQ(calls.front(), std::string("WinHelp RULIVANE.HLP HELP_CONTEXT ") + c.topic);
        EXPECT_EQ(calls.back(), "WinHelp RULIVANE.HLP HELP_QUIT 0");
        EXPECT_EQ(calls.size(), 2u) << "one topic, then the quit at exit";
        EXPECT_FALSE(dialogSeen);
        EXPECT_EQ(saveAfter, saveBefore);
    }
}

TEST(ContextHelp, AfterHelpOnPrintTheNextPrintPrints) {
    ProgramRun program;
    program.answerBoxesWith(IDOK);
    int dialogsDuringHelp = 0;
    program.then([] {
        win16::journal::clear();
        highlight("&File", 101);
        ui::pressKey(QApplication::activePopupWidget(), Qt::Key_F1);
    });
    program.waitFor(
        [&] {
            dialogsDuringHelp += win16::user::activeDialog() != 0;
            return !helpCalls().empty();
        },
        "the help topic");
    program.then([] {
        ui::releaseKey(ProgramRun::client(), Qt::Key_F1);
        win16::user::setMessageBoxHook({});
        ProgramRun::command(101);
    });
    // Print runs: its dialog (or its report of a missing printer) opens.
    program.waitFor([] { return win16::user::activeDialog() != 0; }, "the Print dialog");
    program.then([] { EndDialog(win16::user::activeDialog(), IDCANCEL); });
    program.then([] { ProgramRun::command(104); });
    EXPECT_EQ(program.run(), 0);
    EXPECT_EQ(dialogsDuringHelp, 0);
    EXPECT_EQ(helpCalls().front(), "WinHelp RULIVANE.HLP HELP_CONTEXT 101");
}

TEST(ContextHelp, ACommandWithoutATopicShowsTheBoxAndKeepsHelpMode) {
    ProgramRun program;
    program.answerBoxesWith(IDOK);
    program.then([] {
        win16::journal::clear();
        // F1 down in a menu while the window hears of an idle menu that has
        // since closed: help mode is armed, the Enter reaches the window.
        ui::pressKey(bar(), Qt::Key_F1);
        SendMessage(hwnd, WM_ENTERIDLE, MSGF_MENU, 0);
        ui::releaseKey(bar(), Qt::Key_F1);
    });
    program.then([] {
        win16::journal::clear();
        ProgramRun::command(4242);
    });
    program.then([] {
        EXPECT_EQ(ProgramRun::journal(),
                  std::vector<std::string>{"MessageBox \"Rulivane Help\" \"Help NNot available for "
                                           "this Menu help Item\" 0x0000"});
        EXPECT_TRUE(win16::user::windowExists(hwnd));
        win16::journal::clear();
        ProgramRun::command(999); // still a help request: no About box
    });
    program.then([] {
        EXPECT_EQ(win16::user::activeDialog(), 0);
        EXPECT_EQ(helpCalls(), std::vector<std::string>{"WinHelp RULIVANE.HLP HELP_CONTEXT 1999"});
        win16::journal::clear();
        ProgramRun::command(999); // help mode is over: the About box opens
    });
    program.waitFor([] { return win16::user::activeDialog() != 0; }, "the About box");
    program.then([] {
        EXPECT_TRUE(ProgramRun::journal("WinHelp").empty());
        PostMessage(win16::user::activeDialog(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    program.waitFor([] { return win16::user::activeDialog() == 0; }, "the About box to close");
    program.then([] { ProgramRun::command(104); });
    EXPECT_EQ(program.run(), 0);
}

} // namespace
