// The program's start-up, main window, painting and exit, run in-process:
// the check marks from the loaded settings, the window maximised at the
// size of the screen, the paper equal to the renderer's, the order of the
// steps at exit whichever way it is asked for, and the refused second copy
// (the lock it meets: tests/win16/kernel).
#include "support/program_run.h"
#include "support/scratch_dir.h"

#include "src/global.h"
#include "win16/bwcc/bwcc.h"
#include "support/journal_log.h"
#include "support/window_testing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The size of the primary screen's whole geometry, used as the rectangle the restored main window
// must fill.
QSize screenSize() {
    return QGuiApplication::primaryScreen()->geometry().size();
}

// The number of pixels where two images differ, with the first one named.
int differences(const QImage &a, const QImage &b, std::string &first) {
    // A size mismatch returns -1, which can never equal the 0 a caller expects, and names the
    // reason instead of a pixel.
    if (a.size() != b.size()) {
        first = "sizes differ";
        return -1;
    }
    int n = 0;
    // Rows are scanned first, and n++ == 0 holds only for the first mismatch, so first names the
    // earliest one in row order: with mismatches at (3,0) and (1,2), first is "at 3,0".
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0)
                first = "at " + std::to_string(x) + "," + std::to_string(y);
    return n;
}

// The key writes expected when saving is on, in the order of Settings, skipping index 0. Each line
// has no value, which is the form exitSteps leaves them in.
std::vector<std::string> savedKeys() {
    std::vector<std::string> lines;
    for (int i = 1; i < NSETTINGS; ++i)
        lines.push_back(std::string("WritePrivateProfileString ") + Settings[i].Section + " " +
                        Settings[i].Key);
    return lines;
}

// The journal's writes without their values, and the other lines whole.
std::vector<std::string> exitSteps() {
    std::vector<std::string> steps;
    for (const std::string &line : ProgramRun::journal()) {
        // rfind at position 0 is a prefix test. Writes that contain " SAVE " keep their value
        // because the tests check it. Any other write loses its last word, so
        // "WritePrivateProfileString TYPE LINLOG 1" becomes "WritePrivateProfileString TYPE
        // LINLOG".
        if (line.rfind("WritePrivateProfileString", 0) == 0 &&
            line.find(" SAVE ") == std::string::npos)
            steps.push_back(line.substr(0, line.rfind(' ')));
        else
            steps.push_back(line);
    }
    return steps;
}

// The step given to then runs inside program.run(), so the results are kept in locals and checked
// only after run returns the exit code.
TEST(MainWindow, StartsAtScreenSizeMaximisedWithTheDefaultsAndTheirCheckMarks) {
    ProgramRun program;
    QRect geometry;
    bool maximised = false;
    program.then([&] {
        QWidget *frame = win16::user::widgetOf(hwnd);
        EXPECT_TRUE(frame->isVisible());
        // Read here because the window no longer exists once run has returned.
        maximised = frame->isMaximized();
        EXPECT_TRUE(frame->windowTitle().startsWith("Rulivane - Generates Blank Graph Paper"));
        EXPECT_TRUE(ProgramRun::checked(105));
        EXPECT_FALSE(ProgramRun::checked(106));
        EXPECT_TRUE(ProgramRun::checked(103));
        EXPECT_EQ(pd.hwndOwner, hwnd);
        EXPECT_EQ(pd.lStructSize, 52u);
        EXPECT_STREQ(pd.lpPrintTemplateName, "ZUM_PRINT");
        EXPECT_STREQ(pd.lpSetupTemplateName, "ZUM_SETUP");
        EXPECT_EQ(pd.hInstance, hInstance);
        EXPECT_EQ(pd.Flags, 0u);
        // Restored, it is the whole screen from its top-left corner, frame
        // included.
        QMargins frameMargins(frame->geometry().left() - frame->frameGeometry().left(),
                              frame->geometry().top() - frame->frameGeometry().top(),
                              frame->frameGeometry().right() - frame->geometry().right(),
                              frame->frameGeometry().bottom() - frame->geometry().bottom());
        // normalGeometry excludes the frame, so the margins measured from the frame and client
        // rectangles are added back before comparing with the screen rectangle.
        geometry = frame->normalGeometry().marginsAdded(frameMargins);
        // Command 104 is File > Exit, as the table of ways in the exit test shows. It ends the run
        // so that run() returns.
        ProgramRun::command(104);
    });
    EXPECT_EQ(program.run(), 0);
    EXPECT_TRUE(maximised);
    EXPECT_EQ(geometry, QRect(QPoint(0, 0), screenSize()));
    // hwnd still holds the handle of the destroyed window, so this checks that the handle no
    // longer names a window.
    EXPECT_FALSE(win16::user::windowExists(hwnd)) << "destroyed by File > Exit";
}

TEST(MainWindow, IsShownMaximisedWhateverTheShowCommand) {
    // The second argument of run is the show command. Even SW_HIDE and SW_SHOWMINIMIZED are
    // expected to give a visible, maximised window.
    for (int16_t show : {SW_HIDE, SW_SHOWMINIMIZED, SW_SHOWNORMAL}) {
        SCOPED_TRACE(show);
        ProgramRun program;
        bool maximised = false, visible = false;
        program.then([&] {
            visible = win16::user::widgetOf(hwnd)->isVisible();
            maximised = win16::user::widgetOf(hwnd)->isMaximized();
            ProgramRun::command(104);
        });
        EXPECT_EQ(program.run(0, show), 0);
        EXPECT_TRUE(visible);
        EXPECT_TRUE(maximised);
    }
}

TEST(MainWindow, CheckMarksFollowTheLoadedFlags) {
    struct Case {
        const char *settings;
        bool linLog, polar, save;
    };
    // 105, 106 and 103 are compared with linLog, polar and save. In the last case, any nonzero
    // value such as 7 or 5 counts as set. With no [OPTIONS] section, SAVE is expected checked.
    const Case cases[] = {
        {"[TYPE]\nLINLOG=1\nPOLAR=0\n[OPTIONS]\nSAVE=1\n", true, false, true},
        {"[TYPE]\nLINLOG=0\nPOLAR=1\n[OPTIONS]\nSAVE=0\n", false, true, false},
        // LinLog alone decides: Polar is not consulted.
        {"[TYPE]\nLINLOG=0\nPOLAR=0\n", false, true, true},
        {"[TYPE]\nLINLOG=1\nPOLAR=1\n[OPTIONS]\nSAVE=0\n", true, false, false},
        {"[TYPE]\nLINLOG=7\n[OPTIONS]\nSAVE=5\n", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        ProgramRun program;
        program.writeSettings(c.settings);
        bool marks[3] = {};
        program.then([&] {
            marks[0] = ProgramRun::checked(105);
            marks[1] = ProgramRun::checked(106);
            marks[2] = ProgramRun::checked(103);
            ProgramRun::command(104);
        });
        EXPECT_EQ(program.run(), 0);
        EXPECT_EQ(marks[0], c.linLog);
        EXPECT_EQ(marks[1], c.polar);
        EXPECT_EQ(marks[2], c.save);
    }
}

// Each of the four ways is run twice, once with SAVE=1 and once with SAVE=0, giving eight runs in
// all.
TEST(MainWindow, EveryWayOutSavesAsSaveSaysThenWritesSaveThenQuitsHelp) {
    struct Way {
        const char *name;
        std::function<void()> leave;
    };
    const Way ways[] = {
        {"File > Exit", [] { ProgramRun::command(104); }},
        {"close box", [] { win16::user::widgetOf(hwnd)->close(); }},
        {"Alt+F4", [] { ui::typeKey(ProgramRun::client(), Qt::Key_F4, Qt::AltModifier); }},
        {"system menu Close", [] { PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    const std::string quitHelp = "WinHelp RULIVANE.HLP HELP_QUIT 0";
    for (const Way &way : ways) {
        for (int save : {1, 0}) {
            SCOPED_TRACE(std::string(way.name) + (save ? ", saving" : ", not saving"));
            ProgramRun program;
            program.writeSettings("[OPTIONS]\nSAVE=" + std::to_string(save) + "\n");
            program.then([&] {
                // The journal is cleared just before leaving, so only the steps of the exit remain
                // in it.
                win16::journal::clear();
                way.leave();
            });
            EXPECT_EQ(program.run(), 0);
            // With SAVE=1 the expected lines are every key of savedKeys, then the SAVE write, then
            // the help quit. With SAVE=0 only the last two are expected, so SAVE is written either
            // way.
            std::vector<std::string> expected = save ? savedKeys() : std::vector<std::string>{};
            expected.push_back("WritePrivateProfileString OPTIONS SAVE " + std::to_string(save));
            expected.push_back(quitHelp);
            EXPECT_EQ(exitSteps(), expected);
        }
    }
}

TEST(MainWindow, ACloseRequestWhileDisabledIsDroppedAndWorksOnceEnabledAgain) {
    // What is open when the close box of the main window is clicked: the
    // command that opens it, a field set to 0 before OK (an error box over
    // the dialog), the caption of the window on top.
    struct Case {
        WPARAM command;
        int16_t badField;
        const char *caption;
    };
    const Case cases[] = {
        {105, 0, "Lin-Log Parameters"},
        {999, 0, "About RULIVANE"},
        {106, 105, "Data value error!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        ProgramRun program;
        HWND first = 0, top = 0;
        program.then([&] {
            win16::journal::clear();
            ProgramRun::command(c.command);
        });
        // Waits until some dialog is active. The string names what was awaited if the wait fails.
        program.waitFor([] { return win16::user::activeDialog() != 0; }, "the dialog");
        program.then([&] {
            first = win16::user::activeDialog();
            // Only the third case enters a 0 and presses OK, so an error box opens over the dialog
            // and becomes top while first stays the dialog.
            if (!c.badField) return;
            SetDlgItemInt(first, c.badField, 0, FALSE);
            PostMessage(first, WM_COMMAND, IDOK, 0);
        });
        program.waitFor(
            [&] {
                HWND d = win16::user::activeDialog();
                return d && win16::user::widgetOf(d)->windowTitle() == c.caption;
            },
            c.caption);
        program.then([&] {
            top = win16::user::activeDialog();
            // The main window must be disabled while the modal window is up; the close request
            // sent next must then be dropped.
            EXPECT_FALSE(win16::user::widgetOf(hwnd)->isEnabled());
            win16::user::widgetOf(hwnd)->close();
            // A dialog disabled under its error box drops the request too.
            if (first != top) win16::user::widgetOf(first)->close();
        });
        // This is a separate step, so its checks see the state after the close requests above.
        program.then([&] {
            // Nothing happened: the same window is on top with the focus.
            EXPECT_EQ(win16::user::activeDialog(), top);
            EXPECT_TRUE(win16::user::windowExists(first));
            EXPECT_TRUE(win16::user::windowExists(hwnd));
            EXPECT_EQ(QApplication::activeWindow(), win16::user::widgetOf(top));
            // No HELP_QUIT line means the exit path never ran.
            EXPECT_TRUE(ProgramRun::journal("WinHelp").empty());
        });
        // The lambdas capture the addresses of top and first, because those are only filled in
        // when the earlier steps run. Escape goes to top first. When first equals top, that window
        // is already gone, so the second Escape is skipped.
        for (HWND *w : {&top, &first})
            program.then([w] {
                if (win16::user::windowExists(*w)) ui::typeKey(ui::focusOf(*w), Qt::Key_Escape);
            });
        program.waitFor([] { return win16::user::activeDialog() == 0; }, "every dialog to close");
        program.then([] { win16::user::widgetOf(hwnd)->close(); });
        EXPECT_EQ(program.run(), 0);
        // After the dialogs close, the same close box exits, and the help is quit exactly once.
        EXPECT_EQ(ProgramRun::journal("WinHelp"),
                  std::vector<std::string>{"WinHelp RULIVANE.HLP HELP_QUIT 0"});
    }
}

// No settings are written beforehand, so the program starts without a file. settings() then
// returns the file the exit wrote.
TEST(MainWindow, ExitWithoutASettingsFileWritesAllTheKeysInSectionOrder) {
    ProgramRun program;
    program.then([] { ProgramRun::command(104); });
    EXPECT_EQ(program.run(), 0);
    std::optional<std::string> text = program.settings();
    ASSERT_TRUE(text);
    std::vector<std::string> sections;
    int keys = 0;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // Drops a trailing carriage return so files with CRLF line ends are parsed the same way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A section line starts with '[' and is longer than 2 characters. Its name is the text
        // between the first and last character, so "[TYPE]" gives TYPE.
        if (line.size() > 2 && line.front() == '[')
            sections.push_back(line.substr(1, line.size() - 2));
        else if (line.find('=') != std::string::npos)
            ++keys;
    }
    // Every line containing '=' counts as a key, and 27 are expected across the four sections.
    EXPECT_EQ(keys, 27);
    EXPECT_EQ(sections, (std::vector<std::string>{"TYPE", "LINLOG", "POLAR", "OPTIONS"}));
}

// The paper is captured once at the maximised size and once after the window is restored and
// resized, then compared with the renderer's image at each size.
TEST(MainWindow, PaintsThePaperTheRendererRulesAtTwoSizes) {
    struct Case {
        const char *name;
        const char *settings;
    };
    const Case cases[] = {
        {"lin-log", "[TYPE]\nLINLOG=1\n[LINLOG]\nXLOG=1\nXLIN=0\n"},
        {"polar", "[TYPE]\nLINLOG=0\nPOLAR=1\n"},
        // Enough strokes to be ruled on a second thread as they are drawn.
        {"dense polar", "[TYPE]\nLINLOG=0\nPOLAR=1\n[POLAR]\nRMAJOR=999\nRMINOR=999\n"
                        "MMAJOR=999\nMMINOR=999\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun program;
        program.writeSettings(c.settings);
        ScratchDir scratch;
        // The same settings text goes into a scratch file so that renderPaper rules from exactly
        // what the program loaded.
        std::string settingsCopy = scratch / "paper.ini";
        writeBytes(settingsCopy, c.settings);
        std::vector<std::pair<QImage, QSize>> shots;
        program.then(
            [&] { shots.emplace_back(ProgramRun::clientPixels(), ProgramRun::client()->size()); });
        program.then([] {
            QWidget *frame = win16::user::widgetOf(hwnd);
            frame->showNormal();
            frame->resize(577, 411);
        });
        program.then([&] {
            shots.emplace_back(ProgramRun::clientPixels(), ProgramRun::client()->size());
            ProgramRun::command(104);
        });
        EXPECT_EQ(program.run(), 0);
        ASSERT_EQ(shots.size(), 2u);
        // The two sizes must differ, or the second comparison would only repeat the first.
        EXPECT_NE(shots[0].second, shots[1].second);
        EXPECT_EQ(shots[1].second.width(), 577);
        for (const auto &[shown, size] : shots) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
            QImage expected = renderPaper(settingsCopy, size.width(), size.height());
            std::string first;
            EXPECT_EQ(differences(shown, expected, first), 0) << first;
            // Not a blank page: the paper has lines.
            EXPECT_NE(shown,
                      QImage(size, QImage::Format_RGB32).convertToFormat(QImage::Format_RGB32));
        }
    }
}

TEST(MainWindow, ASecondCopyShowsTheDuplicateBoxAndEndsWithoutAWindow) {
    ProgramRun program;
    // Both start at values the expectations reject, so the test fails unless the message box hook
    // has run.
    HWND boxOwner = 1;
    int windowsShown = -1;
    win16::user::setMessageBoxHook([&](HWND box) {
        boxOwner = 0;
        windowsShown = 0;
        // Counts every visible top-level widget except the box itself, so any visible main window
        // makes the count nonzero.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != win16::user::widgetOf(box)) ++windowsShown;
        // Clicking OK lets the box return so that the second copy can end.
        ui::click(GetDlgItem(box, IDOK));
    });
    // hwnd is cleared so that the check after the run shows no main window was created.
    hwnd = 0;
    EXPECT_EQ(program.run(0x0200), 0);
    EXPECT_EQ(windowsShown, 0);
    EXPECT_EQ(boxOwner, 0);
    EXPECT_EQ(ProgramRun::journal(),
              std::vector<std::string>{
                  "MessageBox \"Duplicate Task\" \"Rulivane already runnning!\" 0x0010"});
    EXPECT_EQ(hwnd, 0);
    // The dialog library must be registered even though the program stops at the duplicate check.
    EXPECT_TRUE(win16::bwcc::isRegistered("bordlg")) << "the library is loaded before the check";
}

} // namespace
