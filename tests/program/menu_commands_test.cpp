// The menu commands of the main window, run in the program: Save on exit
// and its check mark, the parameter dialogs and what their result changes,
// Parameters... following the paper type, the Help entries, the About box,
// and ids that are no command.
#include "support/program_run.h"

#include "src/global.h"
#include "support/journal_log.h"
#include "support/window_testing.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// An empty QString is returned when no dialog is active, so dialogOpen is false then for any
// non-empty title.
QString caption() {
    HWND d = win16::user::activeDialog();
    return d ? win16::user::widgetOf(d)->windowTitle() : QString();
}

bool dialogOpen(const char *title) {
    return caption() == title;
}

// The key goes to the focused widget of the active dialog; in these tests Return acts as OK and
// Escape as Cancel.
void pressInDialog(int qtKey) {
    ui::typeKey(ui::focusOf(win16::user::activeDialog()), qtKey);
}

// Counts the paint events of the client area.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    // Returning false lets every event, paints included, still reach the client; the filter only
    // counts.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Returns -1 when the sizes differ, otherwise the number of differing pixels; two 10x10 images
// that differ in 3 pixels give 3.
int differences(const QImage &a, const QImage &b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Each case loads SAVE from the settings file, flips it with command 103 once per entry of
// afterEachFlip, and records Save and the check mark of 103 after each flip; command 104 ends the
// run, which must return 0.
TEST(MenuCommands, SaveOnExitFlipsItsFlagAndCheckMark) {
    struct Case {
        int loaded;
        std::vector<int> afterEachFlip;
    };
    // A value other than 0 or 1 from the file stays non-zero after a flip.
    const Case cases[] = {{1, {0, 1}}, {0, {1, 0}}, {5, {4, 5}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.loaded);
        // A fresh ProgramRun per case keeps the settings and flags of one case out of the next.
        ProgramRun program;
        program.writeSettings("[OPTIONS]\nSAVE=" + std::to_string(c.loaded) + "\n");
        std::vector<int> seen;
        std::vector<bool> marks;
        for (std::size_t i = 0; i < c.afterEachFlip.size(); ++i) {
            // The journal is cleared in the same step as the flip and read in the following step,
            // so the empty journal shows that flipping writes nothing before exit.
            program.then([] {
                win16::journal::clear();
                ProgramRun::command(103);
            });
            program.then([&] {
                seen.push_back(Save);
                marks.push_back(ProgramRun::checked(103));
                EXPECT_TRUE(ProgramRun::journal().empty()) << "nothing is written now";
            });
        }
        // The vectors are filled only by steps that run inside run(), so seen and marks are
        // compared after it returns.
        program.then([] { ProgramRun::command(104); });
        EXPECT_EQ(program.run(), 0);
        EXPECT_EQ(seen, c.afterEachFlip);
        for (std::size_t i = 0; i < marks.size(); ++i)
            EXPECT_EQ(marks[i], c.afterEachFlip[i] != 0);
    }
}

// OK in a parameter dialog must set LinLog and Polar to that dialog's paper, check exactly one of
// 105 and 106, repaint the client, and draw what the saved settings describe.
TEST(MenuCommands, OkInAParameterDialogMakesItsPaperCurrentAndRulesTheWindowAnew) {
    struct Case {
        const char *name;
        const char *settings;
        WPARAM command;
        const char *title;
        int16_t linLog, polar;
    };
    // The third case starts with both flags set to 1 and ends with LinLog 0 and Polar 1, because
    // OK in the polar dialog overrides what the file held.
    const Case cases[] = {
        {"Lin-Log over polar paper", "[TYPE]\nLINLOG=0\nPOLAR=1\n", 105, "Lin-Log Parameters", 1,
         0},
        {"Lin-Log over lin-log paper", "[TYPE]\nLINLOG=1\nPOLAR=0\n", 105, "Lin-Log Parameters", 1,
         0},
        {"Polar over lin-log paper", "[TYPE]\nLINLOG=1\nPOLAR=1\n", 106, "Polar Parameters", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun program;
        program.writeSettings(c.settings);
        PaintCounter counter;
        QImage shown;
        bool marks[2] = {};
        program.then([&] {
            // The filter goes on before the dialog opens, but the count is reset just before
            // Return, so only paints after OK are counted.
            ProgramRun::client()->installEventFilter(&counter);
            ProgramRun::command(c.command);
        });
        program.waitFor([&] { return dialogOpen(c.title); }, c.title);
        program.then([&] {
            counter.paints = 0;
            pressInDialog(Qt::Key_Return);
        });
        // Waiting for no active dialog rather than a title also catches a dialog that closes and
        // is replaced.
        program.waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog to close");
        program.then([&] {
            marks[0] = ProgramRun::checked(105);
            marks[1] = ProgramRun::checked(106);
            // The pixels are taken while the window still exists; renderPaper later draws the same
            // size from the settings file, and any size mismatch makes differences return -1.
            shown = ProgramRun::clientPixels();
            ProgramRun::client()->removeEventFilter(&counter);
            ProgramRun::command(104);
        });
        EXPECT_EQ(program.run(), 0);
        EXPECT_EQ(LinLog, c.linLog);
        EXPECT_EQ(Polar, c.polar);
        // The two marks are exclusive: a linLog of 1 expects 105 checked and 106 not, a linLog of
        // 0 the reverse.
        EXPECT_EQ(marks[0], c.linLog != 0);
        EXPECT_EQ(marks[1], c.linLog == 0);
        EXPECT_GT(counter.paints, 0);
        // What the window shows is the new paper, from the settings now
        // saved.
        EXPECT_EQ(differences(shown, renderPaper(ProgramRun::settingsPath(), shown.width(),
                                                 shown.height())),
                  0);
    }
}

// Each dialog is cancelled over polar paper, so LinLog 0, Polar 1 and the marks must stay as
// loaded.
TEST(MenuCommands, CancelInAParameterDialogChangesNothingAndDoesNotRepaint) {
    for (WPARAM command : {105u, 106u}) {
        SCOPED_TRACE(command);
        ProgramRun program;
        program.writeSettings("[TYPE]\nLINLOG=0\nPOLAR=1\n");
        PaintCounter counter;
        bool marks[2] = {};
        program.then([&] { ProgramRun::command(command); });
        // The paint filter is installed only after the dialog is up, so paints caused by opening
        // it are not counted and Escape must cause none.
        program.waitFor([] { return win16::user::activeDialog() != 0; }, "the dialog");
        program.then([&] {
            ProgramRun::client()->installEventFilter(&counter);
            pressInDialog(Qt::Key_Escape);
        });
        program.waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog to close");
        program.then([&] {
            marks[0] = ProgramRun::checked(105);
            marks[1] = ProgramRun::checked(106);
            ProgramRun::client()->removeEventFilter(&counter);
            ProgramRun::command(104);
        });
        EXPECT_EQ(program.run(), 0);
        EXPECT_EQ(LinLog, 0);
        EXPECT_EQ(Polar, 1);
        EXPECT_FALSE(marks[0]);
        EXPECT_TRUE(marks[1]);
        EXPECT_EQ(counter.paints, 0);
    }
}

// Command 108 picks its dialog from the loaded paper; LINLOG=0 with POLAR=0 still opens the polar
// dialog.
TEST(MenuCommands, ParametersOpensTheDialogOfTheCurrentPaper) {
    struct Case {
        const char *settings;
        const char *title;
    };
    const Case cases[] = {{"[TYPE]\nLINLOG=1\n", "Lin-Log Parameters"},
                          {"[TYPE]\nLINLOG=0\nPOLAR=0\n", "Polar Parameters"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        ProgramRun program;
        program.writeSettings(c.settings);
        program.then([] { ProgramRun::command(108); });
        program.waitFor([&] { return dialogOpen(c.title); }, c.title);
        program.then([] { pressInDialog(Qt::Key_Escape); });
        program.waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog to close");
        program.then([] { ProgramRun::command(104); });
        EXPECT_EQ(program.run(), 0);
    }
}

// Control 113 in either dialog switches to the other one; the second may only appear once the
// first is hidden or destroyed.
TEST(MenuCommands, ChangeToOpensTheOtherDialogOnlyAfterTheFirstHasClosed) {
    struct Case {
        WPARAM command;
        const char *first, *second;
        int16_t changeTo;
        int16_t linLog;
    };
    // After Return in the second dialog, LinLog follows that dialog: 0 after the polar one, 1
    // after the lin-log one.
    const Case cases[] = {{105, "Lin-Log Parameters", "Polar Parameters", 113, 0},
                          {106, "Polar Parameters", "Lin-Log Parameters", 113, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        ProgramRun program;
        // QPointer becomes null when the widget is deleted, so the check at 214 covers both a
        // deleted and a merely hidden first dialog.
        QPointer<QWidget> first;
        bool firstGoneWhenSecondOpened = false;
        program.then([&] { ProgramRun::command(c.command); });
        program.waitFor([&] { return dialogOpen(c.first); }, c.first);
        program.then([&] {
            HWND dialog = win16::user::activeDialog();
            first = win16::user::widgetOf(dialog);
            ui::click(GetDlgItem(dialog, c.changeTo));
        });
        program.waitFor([&] { return dialogOpen(c.second); }, c.second);
        program.then([&] {
            firstGoneWhenSecondOpened = !first || !first->isVisible();
            pressInDialog(Qt::Key_Return);
        });
        program.waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog to close");
        program.then([] { ProgramRun::command(104); });
        EXPECT_EQ(program.run(), 0);
        EXPECT_TRUE(firstGoneWhenSecondOpened);
        EXPECT_EQ(LinLog, c.linLog);
    }
}

// Each of the five help ids gives one HELP_CONTEXT call naming its own id, and leaving the program
// adds a single HELP_QUIT as the last entry.
TEST(MenuCommands, HelpEntriesOpenTheirContextInRulivaneHlp) {
    ProgramRun program;
    program.answerBoxesWith(IDOK); // the engine's report of a help file it cannot find here
    program.then([] {
        win16::journal::clear();
        for (WPARAM id : {901, 902, 903, 904, 905})
            ProgramRun::command(id);
    });
    program.then([] { ProgramRun::command(104); });
    EXPECT_EQ(program.run(), 0);
    std::vector<std::string> calls = ProgramRun::journal("WinHelp");
    EXPECT_EQ(calls,
              (std::vector<std::string>{
                  "WinHelp rulivane.hlp HELP_CONTEXT 901", "WinHelp rulivane.hlp HELP_CONTEXT 902",
                  "WinHelp rulivane.hlp HELP_CONTEXT 903", "WinHelp rulivane.hlp HELP_CONTEXT 904",
                  "WinHelp rulivane.hlp HELP_CONTEXT 905", "WinHelp RULIVANE.HLP HELP_QUIT 0"}));
}

// OK, Escape and the window's close must each end the About box without touching LinLog, Save or
// the journal.
TEST(MenuCommands, AboutBoxClosesWithOkEscOrCloseAndChangesNothing) {
    struct Way {
        const char *name;
        std::function<void(HWND)> close;
    };
    const Way ways[] = {
        {"OK", [](HWND box) { ui::click(GetDlgItem(box, IDOK)); }},
        {"Esc", [](HWND) { pressInDialog(Qt::Key_Escape); }},
        {"Close", [](HWND box) { win16::user::widgetOf(box)->close(); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        ProgramRun program;
        // Starting at -1 makes a step that never ran show up as a mismatch, since the flags read
        // from the program are compared against these copies.
        int16_t linLog = -1, save = -1;
        program.then([&] {
            linLog = LinLog;
            save = Save;
            win16::journal::clear();
            ProgramRun::command(999);
        });
        program.waitFor([] { return dialogOpen("About RULIVANE"); }, "the About box");
        program.then([&] { way.close(win16::user::activeDialog()); });
        program.waitFor([] { return win16::user::activeDialog() == 0; }, "the About box to close");
        program.then([&] {
            EXPECT_EQ(LinLog, linLog);
            EXPECT_EQ(Save, save);
            EXPECT_TRUE(ProgramRun::journal().empty());
            // After the box closes, the main window must be enabled again, so nothing modal is
            // left holding it.
            EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
            ProgramRun::command(104);
        });
        EXPECT_EQ(program.run(), 0);
    }
}

// The ids sit next to real commands (100, 107 between 106 and 108, 900 and 906 around the help
// ids, 998 and 1000 around 999) or at the extremes 0 and 65535; none may write, open a dialog or
// close the window.
TEST(MenuCommands, AnIdThatIsNoCommandDoesNothing) {
    ProgramRun program;
    program.then([] {
        win16::journal::clear();
        for (WPARAM id : {0, 100, 107, 111, 900, 906, 998, 1000, 65535})
            ProgramRun::command(id);
    });
    program.then([] {
        EXPECT_TRUE(ProgramRun::journal().empty());
        EXPECT_EQ(win16::user::activeDialog(), 0);
        EXPECT_TRUE(win16::user::windowExists(hwnd));
        ProgramRun::command(104);
    });
    EXPECT_EQ(program.run(), 0);
}

} // namespace
