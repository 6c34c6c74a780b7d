// The program's Print and Print Setup run in-process, with the real dialogs
// of the program's templates driven as a user would: a main window of the
// test's own, what its dialogs show, the page a job printed, and the
// fixture the printing tests share.
#pragma once

#include "support/cups_server.h"
#include "support/gdi_watch_hooks.h"
#include "support/installed_printers.h"
#include "support/journal_log.h"
#include "support/scratch_dir.h"
#include "support/test_application.h"
#include "support/test_printer.h"
#include "support/ui_driver.h"
#include "support/window_testing.h"

#include "src/dialog.h"
#include "src/global.h"
#include "src/subs.h"
#include "win16/commdlg/printers.h"
#include "win16/gdi/printer_dc.h"
#include "support/watch_hooks.h"
#include "win16/bwcc/bwcc.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMarginsF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace printing {

// ------------------------------------------------------------------ the main window

// The program's own enabling and disabling of the main window, in order
// (the modal common dialogs disable their owner too, as every modal dialog
// does: that is left out).
extern std::vector<WPARAM> enables;
// WM_USER messages the main window received, and when it took the last;
// the paints it had.
extern int delivered;
extern std::chrono::steady_clock::time_point lastDelivered;
extern int paints;
// The key messages the main window received.
extern std::vector<UINT> inputMessages;

LRESULT MainProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog of that caption that is shown and has not ended (with
// whatever false: that is not destroyed yet), 0 if none.
HWND dialogCaptioned(const QString &caption, bool open = true);
// The dialog with that caption, once it is shown and no dialog it opened
// is.
std::function<bool()> dialogShown(QString caption, HWND *out);

// ------------------------------------------------------------------ what the user sees

QWidget *widgetOf(HWND hDlg, int id);
QString textOf(HWND hDlg, int id);
QStringList entriesOf(HWND hDlg, int id);
bool enabled(HWND hDlg, int id);
bool visible(HWND hDlg, int id);
bool checked(HWND hDlg, int id);
// Picks an entry of a drop-down list as the user does.
void choose(HWND hDlg, int id, const QString &entry);
// Whether the PDF file destination's file dialog is shown.
bool fileDialogShown();
// Answers that file dialog with a path (empty: Cancel).
void answerFileDialog(const QString &path);

// ------------------------------------------------------------------ the page printed

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0; // points
};
PdfInfo pdfInfo(const QString &path);
QString writeTemp(const ScratchDir &dir, const std::string &name, const QByteArray &bytes);
// The first page at dpi, black and white, without smoothing.
QImage rasterise(const QString &pdf, int dpi);
// The current paper as the window would show it at w x h.
QImage reference(int w, int h);
// The share of the dark pixels of one image that have no dark pixel within
// one pixel in the other, either way round: 0 for the same ruling.
double mismatch(const QImage &a, QPoint offset, const QImage &b);
// "PrintJob NAME "Rulivane" WxH pages=1" entries of the journal.
std::vector<std::string> printJobs();
QSize areaOf(const std::string &journalLine);
// The printable area a test printer's job gets: the sheet less its margins,
// in whole dots.
QSize expectedArea(QSizeF sheetPoints, QMarginsF margins, int dpi);

// ------------------------------------------------------------------ the fixture

class Printing : public ::testing::Test {
  protected:
    void SetUp() override {
        testApplication();
        win16::user::resetForTests();
        win16::journal::enable(true);
        win16::journal::clear();
        win16::commdlg::removeInstalledPrinters();
        CupsServer::useNoServer(scratch / "no-cups.sock");
        enables.clear();
        win16::bwcc::installLibrary(); // as the process entry does
        ASSERT_GE(LoadLibrary("bwcc.dll"), 32);
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = MainProc;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "PrintMain";
        ASSERT_TRUE(RegisterClass(&wc));
        hInstance = 1;
        hwnd = CreateWindow("PrintMain", "Rulivane", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0,
                            hInstance, nullptr);
        ASSERT_NE(hwnd, 0);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        ui::pump();
        enables.clear();
        SetBuiltinDefaults();
        // As the main window's creation prepares it.
        std::memset(&pd, 0, sizeof pd);
        pd.hwndOwner = hwnd;
        pd.lStructSize = 52;
        pd.lpPrintTemplateName = "ZUM_PRINT";
        pd.lpSetupTemplateName = "ZUM_SETUP";
        pd.hInstance = hInstance;
        hDlgPrint = 0;
        bUserAbort = 0;
        win16::user::setMessageBoxHook([this](HWND box) {
            boxes.push_back(*win16::user::messageBoxInfo(box));
            boxedAt = std::chrono::steady_clock::now();
            paintsAtBox = paints;
            // OK, or Yes where the box asks (replacing a file).
            ui::click(GetDlgItem(box, GetDlgItem(box, IDOK) ? IDOK : IDYES));
        });
    }
    void TearDown() override {
        win16::gdi::setChunkHook({});
        win16::user::setMessageBoxHook({});
        win16::user::resetForTests();
        win16::journal::enable(false);
        win16::commdlg::removeInstalledPrinters();
        hwnd = 0;
    }

    std::shared_ptr<TestPrinter> install(const QString &name, bool asDefault) {
        auto printer = std::make_shared<TestPrinter>(name);
        win16::commdlg::installPrinter(printer, asDefault);
        return printer;
    }

    // Runs Print (or PrintSetup) with the user's steps run as its loops wait.
    void run(void (*command)(), ui::Steps &steps) {
        command();
        EXPECT_TRUE(steps.finished()) << "the command ended before every step ran";
        EXPECT_FALSE(steps.timedOut());
    }

    // Print, pressing OK in the Print dialog.
    void printWithOk() {
        ui::Steps steps;
        HWND dlg = 0;
        steps.waitFor(dialogShown("Print", &dlg), "the Print dialog").then([&] {
            ui::click(GetDlgItem(dlg, IDOK));
        });
        run(Print, steps);
    }

    // Print Setup: the given steps inside the set-up dialog, then the button.
    void printSetup(const std::function<void(HWND)> &choices, int button) {
        ui::Steps steps;
        HWND dlg = 0;
        steps.waitFor(dialogShown("Print Setup", &dlg), "the Print Setup dialog")
            .then([&] { choices(dlg); })
            .then([&] { ui::click(GetDlgItem(dlg, button)); });
        run(PrintSetup, steps);
    }

    // Print Setup with its Options...: inOptions acts in the options
    // dialog of that caption and ends it, then afterOptions in Print Setup,
    // then the button.
    void setupWithOptions(const QString &caption, const std::function<void(HWND)> &inOptions,
                          const std::function<void(HWND)> &afterOptions, int button) {
        ui::Steps steps;
        HWND setup = 0, options = 0;
        steps.waitFor(dialogShown("Print Setup", &setup), "the Print Setup dialog")
            .then([&] { ui::click(GetDlgItem(setup, 1024)); })
            .waitFor(dialogShown(caption, &options), "the printer's options")
            .then([&] { inOptions(options); })
            .waitFor([&] { return !dialogCaptioned(caption); }, "the options closed")
            .then([&] { afterOptions(setup); })
            .then([&] { ui::click(GetDlgItem(setup, button)); });
        run(PrintSetup, steps);
    }

    ScratchDir scratch;
    // The message boxes shown, when the last came and how many times the
    // window had been painted by then.
    std::vector<win16::user::MessageBoxInfo> boxes;
    std::chrono::steady_clock::time_point boxedAt;
    int paintsAtBox = -1;
};

} // namespace printing
