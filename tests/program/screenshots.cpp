// rulivane-screenshots OUTDIR [SUFFIX]: runs the program in-process on the
// X server of $DISPLAY, opens each of its windows and dialogs in turn as a
// user would, and writes what the screen shows of each into OUTDIR as a
// PNG. With a suffix, only the dialogs, each as NAME-SUFFIX.png (under a
// window manager, their frames with them). scripts/screenshots runs it
// under Xvfb and makes the pictures small.
#include "support/cups_server.h"
#include "support/program_run.h"
#include "support/test_printer.h"

#include "res/resource.h"
#include "src/dialog.h"
#include "src/global.h"
#include "src/kinds.h"
#include "tools/rulivane-render/calibration_store.h"
#include "support/installed_printers.h"
#include "support/window_testing.h"
#include "win16/winhelp/help_engine.h"
#include "win16/winhelp/help_viewer.h"
#include "win16/winhelp/help_location.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <vector>

namespace {

QString outDir;
QString suffix;
std::vector<QString> written;
bool failed = false;

QWidget *top(HWND h) {
    return h ? win16::user::widgetOf(h) : nullptr;
}

bool shown(QWidget *w) {
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// A dialog as the user has it: shown, and under a window manager active
// (its caption in the active look).
bool ready(QWidget *w) {
    return shown(w) && (suffix.isEmpty() || w->isActiveWindow());
}

// What the screen shows of the area the windows cover.
void capture(const char *name, std::initializer_list<QWidget *> windows) {
    QRect area;
    for (QWidget *w : windows) {
        if (!w) continue;
        w->repaint();
        area |= w->frameGeometry();
    }
    QCoreApplication::processEvents();
    QScreen *screen = QGuiApplication::primaryScreen();
    QImage image = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    const QString file = QString::fromLatin1(name) + (suffix.isEmpty() ? "" : "-" + suffix);
    QString path = QDir(outDir).filePath(file + ".png");
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "rulivane-screenshots: cannot write %s\n", qPrintable(path));
        failed = true;
        return;
    }
    written.push_back(path);
}

HWND openDialog() {
    HWND h = win16::user::activeDialog();
    return ready(top(h)) ? h : 0;
}

// Opens the dialog of a command, shoots it, and leaves it with `close`.
void dialogShot(ProgramRun &run, WPARAM command, const char *name, WPARAM close = IDCANCEL) {
    run.then([command] { ProgramRun::command(command); })
        .waitFor([] { return openDialog() != 0; }, name)
        .then([name, close] {
            capture(name, {top(openDialog())});
            PostMessage(openDialog(), WM_COMMAND, close, 0);
        })
        .waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog to close");
}

// A menu of the bar, open over the main window.
void menuShot(ProgramRun &run, int menu, const char *name) {
    run.then([menu] {
           QMenuBar *bar = win16::user::menuBarOf(ProgramRun::window());
           bar->setActiveAction(bar->actions().at(menu));
       })
        .waitFor([] { return shown(QApplication::activePopupWidget()); }, name)
        .then([name] {
            QWidget *popup = QApplication::activePopupWidget();
            capture(name, {top(ProgramRun::window()), popup});
            popup->close();
        });
}

// The Printing dialog and the help viewer.
void moreShots(ProgramRun &run) {
    // The Printing dialog is up while a sheet prints: shown here by itself.
    run.then([] {
           HWND dlg =
               CreateDialog(hInstance, "PRINTING", hwnd, reinterpret_cast<DLGPROC>(PRINTDLGPROC));
           hDlgPrint = dlg;
       })
        .waitFor([] { return shown(top(hDlgPrint)); }, "the Printing dialog")
        .then([] {
            capture("printing-dialog", {top(hDlgPrint)});
            DestroyWindow(hDlgPrint);
            hDlgPrint = 0;
        });

    run.then([] { ProgramRun::command(901); })
        .waitFor(
            [] {
                auto *viewer = win16::winhelp::HelpEngine::instance().viewer();
                return shown(viewer);
            },
            "the help viewer")
        .then([] {
            auto *viewer = win16::winhelp::HelpEngine::instance().viewer();
            viewer->move(top(ProgramRun::window())->pos() + QPoint(40, 40));
        })
        .waitFor(
            [] {
                auto *viewer = win16::winhelp::HelpEngine::instance().viewer();
                return viewer->pos() == top(ProgramRun::window())->pos() + QPoint(40, 40);
            },
            "the viewer in place")
        .then([] {
            auto *viewer = win16::winhelp::HelpEngine::instance().viewer();
            capture("help-viewer", {viewer});
            // The topic on the renderer's kinds of paper, with their pictures.
            viewer->showTopic(QStringLiteral("more-papers"));
            capture("help-kinds", {viewer});
            // A kind's own topic, as its dialog's Help opens it.
            viewer->showTopic(QStringLiteral("kind-smith"));
            capture("help-smith", {viewer});
            win16::winhelp::HelpEngine::instance().quit();
        });
}

} // namespace

// One run of the program, as a test of GoogleTest's so that the test
// support's application starts and ends as in the tests.
TEST(Screenshots, EveryWindowAndDialog) {
    QTemporaryDir scratch;
    ProgramRun run;
    // Printers of its own, so the pictures do not depend on the machine;
    // the default one with a description longer than the dialogs have room
    // for, as CUPS queues often have.
    CupsServer::useNoServer(scratch.filePath("no-cups.sock").toStdString());
    win16::commdlg::installPrinter(
        std::make_shared<TestPrinter>("Office_Laser",
                                      "Office Laser Printer with Duplex Unit and Large Capacity "
                                      "Tray, Second Floor on Office_Laser"),
        true);

    run.waitFor([] { return shown(top(ProgramRun::window())); }, "the main window");
    const bool everything = suffix.isEmpty();
    if (everything)
        run.then([] { top(ProgramRun::window())->resize(640, 480); })
            .waitFor([] { return top(ProgramRun::window())->size() == QSize(640, 480); },
                     "its size")
            .then([] { capture("main-window", {top(ProgramRun::window())}); });

    dialogShot(run, 105, "linlog-dialog");
    // A count of 0 is answered by the error box, over the dialog.
    run.then([] { ProgramRun::command(105); })
        .waitFor([] { return openDialog() != 0; }, "the Lin-Log dialog")
        .then([] {
            for (int field : {103, 104, 105, 106, 109, 110, 111, 112})
                SetDlgItemInt(openDialog(), field, 0, FALSE);
            PostMessage(openDialog(), WM_COMMAND, IDOK, 0);
        })
        .waitFor(
            [] {
                HWND box = win16::user::activeDialog();
                return win16::user::messageBoxInfo(box) && ready(top(box));
            },
            "the error box")
        .then([] {
            HWND box = win16::user::activeDialog();
            capture("error-box", {top(box)});
            PostMessage(box, WM_COMMAND, IDOK, 0);
        })
        .waitFor([] { return openDialog() && !win16::user::messageBoxInfo(openDialog()); },
                 "the box to close")
        .then([] { PostMessage(openDialog(), WM_COMMAND, IDCANCEL, 0); })
        .waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog to close");

    // Polar paper: OK in the Polar dialog switches to it.
    dialogShot(run, 106, "polar-dialog", IDOK);
    if (everything) {
        run.then([] { capture("main-window-polar", {top(ProgramRun::window())}); });
        // The engine's kinds: three dialogs with their preview, then hex
        // paper made the paper shown, and the Type menu open over it.
        dialogShot(run, IDM_KIND + FindKind("dot"), "dot-dialog");
        dialogShot(run, IDM_KIND + FindKind("smith"), "smith-dialog");
        dialogShot(run, IDM_KIND + FindKind("weibull"), "weibull-dialog");
        run.then([] { ProgramRun::command(IDM_KIND + FindKind("hex")); })
            .waitFor([] { return openDialog() != 0; }, "the Hex dialog")
            .then([] { PostMessage(openDialog(), WM_COMMAND, IDOK, 0); })
            .waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog to close")
            .then([] { capture("main-window-hex", {top(ProgramRun::window())}); });
        menuShot(run, 1, "type-menu");
        menuShot(run, 0, "file-menu");
        // The printer shown is calibrated: its dialog shows the correction.
        run.then([] {
            calibration::change(calibration::place().path, [](calibration::Corrections &c) {
                c.set("Office_Laser", {99.5, 100.4});
                return true;
            });
        });
        dialogShot(run, IDM_CALIBRATE, "calibrate-dialog");
    }

    dialogShot(run, 999, "about-dialog", IDOK);
    dialogShot(run, 101, "print-dialog");
    dialogShot(run, 102, "print-setup-dialog");
    if (everything) moreShots(run);
    run.then([] { ProgramRun::command(104); });

    run.run();
    EXPECT_FALSE(run.steps().timedOut());
    EXPECT_FALSE(failed);
    for (const QString &path : written)
        std::printf("%s\n", qPrintable(path));
}

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: rulivane-screenshots OUTDIR [SUFFIX]\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    if (argc == 3) suffix = QString::fromLocal8Bit(argv[2]);
    win16::winhelp::setHelpDirectory(QStringLiteral(RULIVANE_HELP_DIR));
    return RUN_ALL_TESTS();
}
