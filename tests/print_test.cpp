// Printing a sheet and Print Setup, in-process: the program's Print and
// PrintSetup run with the real dialogs of the program's templates, driven
// as a user would, against printers of the test's own (no CUPS), the PDF
// file destination, and a CUPS server of the test's own with PDF printers.
#include "support/cups_server.h"
#include "support/scratch_dir.h"
#include "support/test_application.h"
#include "support/test_printer.h"
#include "support/ui_driver.h"

#include "src/dialog.h"
#include "src/draw.h"
#include "src/global.h"
#include "src/subs.h"
#include "win16/commdlg/file_prompt.h"
#include "win16/commdlg/options_dialog.h"
#include "support/installed_printers.h"
#include "win16/commdlg/printers.h"
#include "win16/commdlg/setup_dialog.h"
#include "win16/commdlg/spooler.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/printer_dc.h"
#include "support/journal_log.h"
#include "win16/rc/resources.h"
#include "win16/user/control.h"
#include "win16/user/dialog.h"
#include "win16/user/dialog_manager.h"
#include "support/window_testing.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using win16::commdlg::pdfFilePrinter;

// ------------------------------------------------------------------ the main window

// The dialog of that caption that is shown and has not ended (with
// whatever false: that is not destroyed yet), 0 if none.
HWND dialogCaptioned(const QString &caption, bool open = true) {
    // Every window is visited and the last matching dialog wins. A dialog being destroyed never
    // counts. With open false, an ended or hidden dialog still counts, which is how MainProc asks.
    HWND found = 0;
    win16::user::forEachWindow([&](win16::user::Window &w) {
        auto *d = dynamic_cast<win16::user::Dialog *>(&w);
        if (d && !d->destroying() && d->surface()->windowTitle() == caption &&
            (!open || (!d->ended() && d->surface()->isVisible())))
            found = d->handle();
    });
    return found;
}

// The program's own enabling and disabling of the main window, in order
// (the modal common dialogs disable their owner too, as every modal dialog
// does: that is left out).
std::vector<WPARAM> enables;
// WM_USER messages the main window received, and when it took the last.
int delivered = 0;
// Read by the hung-server test to show that messages were still taken halfway through the wait.
std::chrono::steady_clock::time_point lastDelivered;

// The window procedure of the test's main window, class PrintMain. It records WM_USER and
// WM_ENABLE and hands painting to the program's Paint.
LRESULT MainProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_USER:
        ++delivered;
        lastDelivered = std::chrono::steady_clock::now();
        return 0;
    case WM_ENABLE:
        // An enable change made while a Print or Print Setup dialog exists, even a hidden or ended
        // one, is left out. So a job that disables and then re-enables the window leaves enables
        // as {0, 1}.
        if (!dialogCaptioned("Print", false) && !dialogCaptioned("Print Setup", false))
            enables.push_back(wParam);
        return 0;
    case WM_PAINT:
        Paint(h);
        return 0;
    default:
        return DefWindowProc(h, message, wParam, lParam);
    }
}

// ------------------------------------------------------------------ what the user sees

QWidget *widgetOf(HWND hDlg, int id) {
    return win16::user::widgetOf(GetDlgItem(hDlg, id));
}
QString textOf(HWND hDlg, int id) {
    auto *c = win16::user::findWindowAs<win16::user::Control>(GetDlgItem(hDlg, id));
    // A missing control gives a placeholder naming its id, so a failed comparison says which
    // control was absent.
    return c ? c->text() : QStringLiteral("<no control %1>").arg(id);
}
QStringList entriesOf(HWND hDlg, int id) {
    // Empty when the control is not a combo box, so comparing lists fails visibly.
    QStringList out;
    if (auto *combo = qobject_cast<QComboBox *>(widgetOf(hDlg, id)))
        for (int i = 0; i < combo->count(); ++i)
            out.append(combo->itemText(i));
    return out;
}
bool enabled(HWND hDlg, int id) {
    return widgetOf(hDlg, id)->isEnabled();
}
bool visible(HWND hDlg, int id) {
    // isVisibleTo the dialog's own widget asks whether the control is meant to show, apart from
    // whether the dialog itself is on screen yet.
    return widgetOf(hDlg, id)->isVisibleTo(win16::user::widgetOf(hDlg));
}
bool checked(HWND hDlg, int id) {
    return IsDlgButtonChecked(hDlg, id) != 0;
}

// Picks an entry of a drop-down list as the user does.
void choose(HWND hDlg, int id, const QString &entry) {
    auto *combo = qobject_cast<QComboBox *>(widgetOf(hDlg, id));
    // A failed ASSERT here returns from choose only. The test goes on with the failure recorded.
    ASSERT_NE(combo, nullptr);
    const int i = combo->findText(entry);
    ASSERT_GE(i, 0) << entry.toStdString() << " is not offered";
    combo->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick.
    // Emitting it gives the dialog the notification a real choice would.
    emit combo->activated(i);
}

// The dialog with that caption, once it is shown and no dialog it opened
// is.
std::function<bool()> dialogShown(QString caption, HWND *out) {
    // caption and out are captured by value, because the lambda is polled by the Steps long after
    // dialogShown has returned.
    return [caption, out] {
        HWND h = dialogCaptioned(caption);
        // The Print dialog stays shown under a Print Setup opened from it. So waiting for "Print"
        // succeeds only once that set-up dialog has gone, and "the Print dialog again" steps act
        // only after returning to it.
        if (!h || (caption == "Print" && dialogCaptioned("Print Setup"))) return false;
        *out = h;
        return true;
    };
}

// ------------------------------------------------------------------ the page printed

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0; // points
};

PdfInfo pdfInfo(const QString &path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    PdfInfo info;
    // Waits at most 20 s. On a timeout, or on output without the lines, the fields stay 0 and the
    // callers' checks fail rather than hang.
    if (!p.waitForFinished(20000)) return info;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

QString writeTemp(const ScratchDir &dir, const std::string &name, const QByteArray &bytes) {
    // The path is joined under the scratch directory and returned as a QString for pdfInfo and
    // rasterise.
    const std::string path = dir / name;
    writeBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return QString::fromStdString(path);
}

// The first page at dpi, black and white, without smoothing.
QImage rasterise(const QString &pdf, int dpi) {
    QProcess p;
    const QString prefix = pdf + QStringLiteral(".page");
    // Grey output with anti-aliasing off for both text and vectors gives plain dark and light
    // pixels, comparable with the reference. -singlefile makes the file prefix.png, with no page
    // number.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
             QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
             QStringLiteral("no"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
             prefix});
    // A null image on timeout or failure; callers assert that it is not null.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The current paper as the window would show it at w x h.
QImage reference(int w, int h) {
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The PainterDc wraps the QPainter as a device-context handle, so DrawGraph paints into the
    // image through the same calls as into the window.
    HDC hdc = win16::gdi::addDeviceContext(std::make_unique<win16::gdi::PainterDc>(
        painter, QSize(w, h), win16::gdi::PainterDc::Surface::Raster));
    // DrawGraph takes the size as 16-bit values, so w and h must stay below 32768.
    DrawGraph(hdc, static_cast<int16_t>(w), static_cast<int16_t>(h));
    DeleteDC(hdc);
    return image;
}

// The share of the dark pixels of one image that have no dark pixel within
// one pixel in the other, either way round: 0 for the same ruling.
double mismatch(const QImage &a, QPoint offset, const QImage &b) {
    auto dark = [](const QImage &img, int x, int y) {
        // A coordinate outside the image counts as light, so offsets that reach past an edge need
        // no special case.
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() &&
               qGray(img.pixel(x, y)) < 128;
    };
    // The 3 by 3 neighbourhood forgives one-pixel rounding differences between pdftoppm's drawing
    // and QPainter's.
    auto near = [&](const QImage &img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dark(img, x + dx, y + dy)) return true;
        return false;
    };
    long darkPixels = 0, missing = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            // Pixel (x, y) of b matches (x, y) + offset in a. One pass counts both b's dark pixels
            // missing from a and a's dark pixels, inside b's area shifted, missing from b.
            if (dark(b, x, y)) {
                ++darkPixels;
                if (!near(a, x + offset.x(), y + offset.y())) ++missing;
            }
            if (dark(a, x + offset.x(), y + offset.y())) {
                ++darkPixels;
                if (!near(b, x, y)) ++missing;
            }
        }
    // With no dark pixel in either image the share is 1, so two blank images never pass. For
    // example, 1000 dark pixels of which 5 have no neighbour give 0.005, under the 0.01 the tests
    // allow.
    return darkPixels ? double(missing) / double(darkPixels) : 1.0;
}

// "PrintJob NAME "Rulivane" WxH pages=1" entries of the journal.
std::vector<std::string> printJobs() {
    std::vector<std::string> out;
    for (const std::string &line : win16::journal::entries())
        if (line.rfind("PrintJob ", 0) == 0) out.push_back(line);
    return out;
}

QSize areaOf(const std::string &journalLine) {
    auto m = QRegularExpression(QStringLiteral(" (\\d+)x(\\d+) pages="))
                 .match(QString::fromStdString(journalLine));
    // Lines ending in "aborted" or "failed" carry no size and give an empty QSize, which matches
    // no expected area.
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// The printable area a test printer's job gets: the sheet less its margins,
// in whole dots.
QSize expectedArea(QSizeF sheetPoints, QMarginsF margins, int dpi) {
    // The area is truncated to whole dots. For example, a 792 by 612 point sheet with 36-point
    // sides and 18-point top and bottom at 300 dpi gives (792 − 72) × 300 / 72 = 3000 by (612 −
    // 36) × 300 / 72 = 2400.
    return QSize(int((sheetPoints.width() - margins.left() - margins.right()) * dpi / 72),
                 int((sheetPoints.height() - margins.top() - margins.bottom()) * dpi / 72));
}

// ------------------------------------------------------------------ the fixture

class Printing : public ::testing::Test {
  protected:
    void SetUp() override {
        testApplication();
        win16::user::resetForTests();
        win16::journal::enable(true);
        win16::journal::clear();
        // Printers installed by an earlier test would otherwise still be offered.
        win16::commdlg::removeInstalledPrinters();
        // The CUPS client is pointed at a socket in the scratch directory. The only destinations
        // are then those install adds and the PDF file, as WithoutPrintersThePdfFileIsOffered
        // shows.
        CupsServer::useNoServer(scratch / "no-cups.sock");
        enables.clear();
        ASSERT_NE(LoadLibrary("bwcc.dll"), 0);
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = MainProc;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "PrintMain";
        ASSERT_TRUE(RegisterClass(&wc));
        // hInstance, hwnd, pd, hDlgPrint and bUserAbort are the program's own globals. They are
        // set here as its start-up would set them.
        hInstance = 1;
        hwnd = CreateWindow("PrintMain", "Rulivane", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0,
                            hInstance, nullptr);
        ASSERT_NE(hwnd, 0);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        // The pump runs pending events so showing and the first paint finish before the test
        // begins.
        ui::pump();
        // Creating and showing the window can bring enable changes. Clearing after the pump leaves
        // enables to what the test itself causes.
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
        // Every message box is recorded in boxes and answered at once from inside the hook, so no
        // command under test ever waits on a user.
        win16::user::setMessageBoxHook([this](HWND box) {
            boxes.push_back(*win16::user::messageBoxInfo(box));
            // OK, or Yes where the box asks (replacing a file).
            ui::click(GetDlgItem(box, GetDlgItem(box, IDOK) ? IDOK : IDYES));
        });
    }
    void TearDown() override {
        // Undoes hooks a test may have set. A chunk or box hook capturing a finished test's locals
        // would otherwise run against memory that is gone.
        win16::gdi::PrinterDc::setChunkHook({});
        win16::user::setMessageBoxHook({});
        win16::user::resetForTests();
        win16::journal::enable(false);
        win16::commdlg::removeInstalledPrinters();
        hwnd = 0;
    }

    std::shared_ptr<TestPrinter> install(const QString &name, bool asDefault) {
        // The test keeps a shared_ptr, so it can set copies or refusal and read jobs after the
        // command.
        auto printer = std::make_shared<TestPrinter>(name);
        win16::commdlg::installPrinter(printer, asDefault);
        return printer;
    }

    // Runs Print (or PrintSetup) with the user's steps run as its loops wait.
    void run(void (*command)(), ui::Steps &steps) {
        // Print and PrintSetup return only when their modal loops end, and those loops run the
        // steps. If the command ends early the steps are unfinished; if a wait never comes true,
        // they time out.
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
        // The chain runs in order: Print Setup appears, its button 1024 opens the printer's
        // options, and inOptions must end that dialog. Then the chain waits until no dialog of
        // that caption remains, runs afterOptions, and presses the final button.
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
    std::vector<win16::user::MessageBoxInfo> boxes;
};

// ------------------------------------------------------------------ the Print dialog

TEST_F(Printing, CancellingThePrintDialogPrintsNothing) {
    struct Case {
        const char *how;
        std::function<void(HWND)> cancel;
    } cases[] = {
        {"Cancel button", [](HWND dlg) { ui::click(GetDlgItem(dlg, IDCANCEL)); }},
        {"Esc", [](HWND dlg) { ui::typeKey(ui::focusOf(dlg), Qt::Key_Escape); }},
        {"close box", [](HWND dlg) { win16::user::widgetOf(dlg)->close(); }},
    };
    auto printer = install("Laser", true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        enables.clear();
        // A job sets bUserAbort (the cancel test sees 1), so a value still 7 afterwards shows no
        // job began.
        bUserAbort = 7; // Print must return before it touches this
        ui::Steps steps;
        HWND dlg = 0;
        steps.waitFor(dialogShown("Print", &dlg), "the Print dialog").then([&] { c.cancel(dlg); });
        run(Print, steps);
        EXPECT_TRUE(printer->jobs.empty());
        EXPECT_TRUE(printJobs().empty());
        EXPECT_TRUE(enables.empty()) << "the main window was disabled";
        EXPECT_EQ(bUserAbort, 7);
        // hDlgPrint 0 means no Printing dialog was made, and pd.hDC 0 means no printer device
        // context was handed back.
        EXPECT_EQ(hDlgPrint, 0);
        EXPECT_EQ(pd.hDC, 0);
        EXPECT_EQ(pd.hDevMode, 0) << "Cancel stored a printer choice";
        // The main window must end enabled whichever way the dialog was dismissed.
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
    }
}

TEST_F(Printing, PrintDialogFollowsTheFlags) {
    // The second case shows page numbers, print to file and help, but no selection. The third
    // allows a selection but neither page numbers nor print to file.
    struct Case {
        DWORD flags;
        bool selection, pages, printToFile, help;
    } cases[] = {
        // The program's own flags: one whole sheet, no file, no help.
        {0x0014C10C, false, false, false, false},
        {PD_ENABLEPRINTTEMPLATE | PD_NOSELECTION | PD_SHOWHELP, false, true, true, true},
        {PD_ENABLEPRINTTEMPLATE | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE, true, false, false, false},
    };
    install("Laser", true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        struct Seen {
            bool all, allChecked, selection, pages, from, to, printToFile, help, setup;
            QString printer, copies;
            QStringList qualities;
            QString quality;
        } seen{};
        ui::Steps steps;
        HWND dlg = 0;
        steps.waitFor(dialogShown("Print", &dlg), "the Print dialog")
            .then([&] {
                // The fields are filled by position: 1056–1058 are the All, Selection and Pages
                // choices, 1152 and 1153 the from and to fields, 1040 print to file and 1038 help.
                // 1024 is the set-up button, 1088 the printer's description, 1154 copies and 1136
                // the quality list.
                seen = {enabled(dlg, 1056), checked(dlg, 1056), enabled(dlg, 1057),
                        enabled(dlg, 1058), enabled(dlg, 1152), enabled(dlg, 1153),
                        visible(dlg, 1040), visible(dlg, 1038), enabled(dlg, 1024),
                        textOf(dlg, 1088),  textOf(dlg, 1154),  entriesOf(dlg, 1136),
                        textOf(dlg, 1136)};
            })
            .then([&] { ui::click(GetDlgItem(dlg, IDCANCEL)); });
        pd.Flags = c.flags;
        // PrintDlg is called directly, without Print, so the flags and the template are tested
        // alone. The steps run in its loop, and Cancel makes it return false.
        EXPECT_FALSE(PrintDlg(&pd));
        EXPECT_TRUE(steps.finished());
        EXPECT_TRUE(seen.all && seen.allChecked);
        EXPECT_EQ(seen.selection, c.selection);
        EXPECT_EQ(seen.pages, c.pages);
        // The from and to fields are enabled exactly when the Pages choice is.
        EXPECT_EQ(seen.from, c.pages);
        EXPECT_EQ(seen.to, c.pages);
        EXPECT_EQ(seen.printToFile, c.printToFile);
        EXPECT_EQ(seen.help, c.help);
        EXPECT_TRUE(seen.setup);
        EXPECT_EQ(seen.printer, "Default Printer (Laser on TEST:)");
        EXPECT_EQ(seen.copies, "1");
        // The test printer offers three resolutions, with 300 dpi chosen at first.
        EXPECT_EQ(seen.qualities, QStringList({"600 dpi", "300 dpi", "150 dpi"}));
        EXPECT_EQ(seen.quality, "300 dpi");
    }
}

TEST_F(Printing, QualityAndCopiesReachTheJob) {
    auto printer = install("Laser", true);
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog")
        .then([&] { choose(dlg, 1136, "150 dpi"); })
        .then([&] {
            SetFocus(GetDlgItem(dlg, 1154));
            QWidget *copies = widgetOf(dlg, 1154);
            // End, then Backspace, removes the "1" the field starts with before 3 is typed.
            ui::typeKey(copies, Qt::Key_End);
            ui::typeKey(copies, Qt::Key_Backspace);
            ui::typeText(copies, "3");
        })
        .then([&] { ui::click(GetDlgItem(dlg, 1041)); })
        .then([&] { ui::click(GetDlgItem(dlg, IDOK)); });
    run(Print, steps);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(printer->jobs.size(), 1u);
    EXPECT_EQ(printer->jobs[0].options.dotsPerInch, 150);
    EXPECT_EQ(printer->jobs[0].options.copies, 3);
    EXPECT_TRUE(printer->jobs[0].options.collate);
    ASSERT_EQ(printJobs().size(), 1u);
    // The area is computed at 150 dpi, so the chosen quality sets the printer's resolution as well
    // as the job option.
    EXPECT_EQ(areaOf(printJobs()[0]),
              expectedArea(QPageSize(QPageSize::A4).size(QPageSize::Point), printer->margins, 150));
    // The program still sends one page; the copies are the printer's.
    EXPECT_EQ(pdfInfo(writeTemp(scratch, "job.pdf", printer->jobs[0].pdf)).pages, 1);
}

TEST_F(Printing, CopiesAreNotOfferedByAPrinterThatCannotMakeThem) {
    auto printer = install("Plotter", true);
    // A printer that cannot make copies itself has both the copies field and collate disabled.
    printer->copies = false;
    bool copiesEnabled = true, collateEnabled = true;
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog").then([&] {
        copiesEnabled = enabled(dlg, 1154);
        collateEnabled = enabled(dlg, 1041);
        ui::click(GetDlgItem(dlg, IDCANCEL));
    });
    run(Print, steps);
    EXPECT_FALSE(copiesEnabled);
    EXPECT_FALSE(collateEnabled);
}

// ------------------------------------------------------------------ the job

TEST_F(Printing, OneSheetFillsThePrintableArea) {
    auto printer = install("Laser", true);
    struct During {
        bool windowDisabled = false, printingShown = false;
    } during;
    // The hook runs after each chunk of strokes while the page is drawn. It samples the state
    // mid-job: the main window disabled and the Printing dialog visible.
    win16::gdi::PrinterDc::setChunkHook([&](std::size_t, std::size_t) {
        during.windowDisabled = !win16::user::widgetOf(hwnd)->isEnabled();
        during.printingShown = hDlgPrint && win16::user::widgetOf(hDlgPrint)->isVisible();
    });
    // The page must fill the printable area with both kinds of ruling, lin-log first, then polar.
    for (int16_t linLog : {1, 0}) {
        SCOPED_TRACE(linLog ? "lin-log" : "polar");
        LinLog = linLog;
        printer->jobs.clear();
        win16::journal::clear();
        enables.clear();
        during = {};
        printWithOk();

        ASSERT_EQ(printer->jobs.size(), 1u);
        EXPECT_EQ(printer->jobs[0].title, "Rulivane");
        EXPECT_TRUE(during.windowDisabled);
        EXPECT_TRUE(during.printingShown);
        // Exactly one disable before the page and one enable after it, in that order.
        EXPECT_EQ(enables, (std::vector<WPARAM>{0, 1}));
        EXPECT_FALSE(win16::user::windowExists(hDlgPrint)) << "the Printing dialog is still there";

        const QSize area =
            expectedArea(QPageSize(QPageSize::A4).size(QPageSize::Point), printer->margins, 300);
        // The journal line holds the printer's name, the quoted title, the printable area in dots
        // at 300 dpi, and the page count.
        ASSERT_EQ(printJobs(), std::vector<std::string>{
                                   "PrintJob Laser \"Rulivane\" " + std::to_string(area.width()) +
                                   "x" + std::to_string(area.height()) + " pages=1"});
        const QString pdf = writeTemp(scratch, "sheet.pdf", printer->jobs[0].pdf);
        const PdfInfo info = pdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        // The PDF page is the whole A4 sheet, 595.3 by 841.9 points, while the drawing covers only
        // the printable area within it.
        EXPECT_NEAR(info.width, 595.3, 0.5);
        EXPECT_NEAR(info.height, 841.9, 0.5);
        // The ruling on the sheet is the window's at the printable size,
        // from the printable area's corner.
        const QImage page = rasterise(pdf, 300);
        ASSERT_FALSE(page.isNull());
        // The offset (75, 150) at 300 dpi is 18 points across and 36 down: the printable area's
        // corner on the page. The reference, drawn at the area's size, must line up with it.
        EXPECT_LT(mismatch(page, QPoint(75, 150), reference(area.width(), area.height())), 0.01);
    }
}

TEST_F(Printing, CancelDuringThePageAbandonsTheJob) {
    struct Case {
        const char *how;
        std::function<void(HWND)> cancel;
    } cases[] = {
        {"Cancel button", [](HWND dlg) { ui::click(GetDlgItem(dlg, IDCANCEL)); }},
        {"Esc", [](HWND dlg) { ui::typeKey(ui::focusOf(dlg), Qt::Key_Escape); }},
        {"Enter", [](HWND dlg) { ui::typeKey(ui::focusOf(dlg), Qt::Key_Return); }},
    };
    auto printer = install("Laser", true);
    // A long page: many chunks of strokes.
    LinLog = 1;
    X_Major = 80;
    X_Minor = 10;
    Y_Major = 60;
    Y_Minor = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        enables.clear();
        win16::journal::clear();
        std::vector<std::size_t> chunks;
        std::size_t total = 0;
        // Each call records the count drawn so far. The cancel comes on the second call, so the
        // job is mid-page when it arrives.
        win16::gdi::PrinterDc::setChunkHook([&](std::size_t drawn, std::size_t all) {
            chunks.push_back(drawn);
            total = all;
            if (chunks.size() == 2) c.cancel(hDlgPrint);
        });
        printWithOk();
        win16::gdi::PrinterDc::setChunkHook({});

        // More than four chunks' worth of strokes means the page would have gone on well past the
        // second chunk. Stopping at exactly two shows the cancel was honoured.
        ASSERT_GT(total, 4 * win16::gdi::PrinterDc::kStrokesPerChunk);
        // The abort procedure ran between the chunks: nothing more was drawn
        // once it had seen the cancel.
        EXPECT_EQ(chunks.size(), 2u);
        EXPECT_TRUE(printer->jobs.empty());
        EXPECT_EQ(printJobs(), std::vector<std::string>{"PrintJob Laser \"Rulivane\" aborted"});
        // The cancel sets bUserAbort to 1, and Print leaves hDlgPrint at 0 once the Printing
        // dialog is gone.
        EXPECT_EQ(bUserAbort, 1);
        EXPECT_EQ(hDlgPrint, 0);
        EXPECT_EQ(enables, (std::vector<WPARAM>{0, 1})) << "the window is enabled once";
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(Printing, ACloseRequestDuringThePageIsDroppedAndTheJobCompletes) {
    auto printer = install("Laser", true);
    bool closedAsked = false, printingShown = false;
    win16::gdi::PrinterDc::setChunkHook([&](std::size_t, std::size_t) {
        // Only the first chunk asks the main window to close. The job must ignore the request
        // rather than let the window go mid-page.
        if (closedAsked) return;
        closedAsked = true;
        win16::user::widgetOf(hwnd)->close();
        printingShown = hDlgPrint && win16::user::widgetOf(hDlgPrint)->isVisible();
    });
    printWithOk();
    win16::gdi::PrinterDc::setChunkHook({});
    EXPECT_TRUE(closedAsked);
    EXPECT_TRUE(printingShown);
    ASSERT_TRUE(win16::user::windowExists(hwnd)) << "the window went during the page";
    EXPECT_EQ(printer->jobs.size(), 1u);
    EXPECT_EQ(enables, (std::vector<WPARAM>{0, 1}));
    // Enabled again, the close box closes.
    win16::user::widgetOf(hwnd)->close();
    // The pump lets the second close request be handled, now that nothing holds the window.
    ui::pump();
    EXPECT_FALSE(win16::user::windowExists(hwnd));
}

TEST_F(Printing, ARefusedJobIsReportedByTheSpooler) {
    auto printer = install("Laser", true);
    // The test printer refuses the job with this text. The spooler's box must show it with the
    // job's title.
    printer->refusal = "The printer is out of paper.";
    printWithOk();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
    EXPECT_NE(boxes[0].text.find("\"Rulivane\""), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("The printer is out of paper."), std::string::npos);
    EXPECT_EQ(boxes[0].style, UINT(MB_OK | MB_ICONHAND));
    EXPECT_EQ(printJobs(), std::vector<std::string>{"PrintJob Laser \"Rulivane\" failed"});
    // The program's own steps ran to the end.
    EXPECT_EQ(enables, (std::vector<WPARAM>{0, 1}));
    EXPECT_FALSE(win16::user::windowExists(hDlgPrint));
}

// ------------------------------------------------------------------ Print Setup

TEST_F(Printing, PrintSetupBeforeAnyPrintStartsFromTheDefaultPrinter) {
    // Laser is listed first but Inkjet is the default, so Print Setup must start from Inkjet
    // rather than the first entry.
    install("Laser", false);
    install("Inkjet", true);
    struct {
        bool useDefault, specific, portrait;
        QString description, listed, size;
        QStringList printers, sources;
    } seen{};
    printSetup(
        [&](HWND dlg) {
            // The fields are filled by position: 1058 default printer, 1059 specific printer, 1056
            // portrait, 1088 description. 1136 is the printer list, 1137 the paper size and 1138
            // the source list.
            seen = {checked(dlg, 1058),   checked(dlg, 1059),  checked(dlg, 1056),
                    textOf(dlg, 1088),    textOf(dlg, 1136),   textOf(dlg, 1137),
                    entriesOf(dlg, 1136), entriesOf(dlg, 1138)};
        },
        IDCANCEL);
    EXPECT_TRUE(seen.useDefault);
    EXPECT_FALSE(seen.specific);
    EXPECT_TRUE(seen.portrait);
    EXPECT_EQ(seen.description, "(Inkjet on TEST:)");
    EXPECT_EQ(seen.listed, "Inkjet on TEST:");
    EXPECT_EQ(seen.printers,
              QStringList({"Laser on TEST:", "Inkjet on TEST:", "PDF File on FILE:"}));
    EXPECT_EQ(seen.size, "A4");
    EXPECT_EQ(seen.sources, QStringList({"Upper Tray", "Manual Feed"}));
    // Cancelling Print Setup stores no device handles in pd.
    EXPECT_EQ(pd.hDevMode, 0);
    EXPECT_EQ(pd.hDevNames, 0);
    EXPECT_EQ(pd.Flags, DWORD(0x804C));
}

TEST_F(Printing, PrintSetupChoiceReachesTheNextPrint) {
    auto laser = install("Laser", true);
    auto inkjet = install("Inkjet", false);
    printSetup(
        [](HWND dlg) {
            // The choices are Inkjet, landscape (1057), and Letter by Qt's own name for it.
            choose(dlg, 1136, "Inkjet on TEST:");
            ui::click(GetDlgItem(dlg, 1057));
            choose(dlg, 1137, QPageSize(QPageSize::Letter).name());
        },
        IDOK);
    // OK stores the choice as handles in pd, which the next Print reads.
    EXPECT_NE(pd.hDevNames, 0);
    EXPECT_NE(pd.hDevMode, 0);

    QString shown;
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog").then([&] {
        shown = textOf(dlg, 1088);
        ui::click(GetDlgItem(dlg, IDOK));
    });
    run(Print, steps);
    // A specific printer is shown without the "Default Printer" prefix.
    EXPECT_EQ(shown, "Inkjet on TEST:");
    EXPECT_TRUE(laser->jobs.empty());
    ASSERT_EQ(inkjet->jobs.size(), 1u);
    EXPECT_EQ(inkjet->jobs[0].options.orientation, QPageLayout::Landscape);
    ASSERT_EQ(printJobs().size(), 1u);
    // DrawGraph had a page wider than high: Letter turned.
    const QSizeF letter = QPageSize(QPageSize::Letter).size(QPageSize::Point);
    // The margins turn with the sheet: 36 points left and right, 18 top and bottom. expectedArea
    // then gives 3000 by 2400 dots at 300 dpi.
    const QMarginsF turned(36, 18, 36, 18);
    EXPECT_EQ(areaOf(printJobs()[0]), expectedArea(letter.transposed(), turned, 300));
    const PdfInfo info = pdfInfo(writeTemp(scratch, "landscape.pdf", inkjet->jobs[0].pdf));
    EXPECT_EQ(info.pages, 1);
    // The job's PDF page is Letter turned: 792 by 612 points.
    EXPECT_NEAR(info.width, 792, 0.5);
    EXPECT_NEAR(info.height, 612, 0.5);
}

TEST_F(Printing, CancelKeepsTheEarlierChoice) {
    auto laser = install("Laser", true);
    auto inkjet = install("Inkjet", false);
    printSetup(
        [](HWND dlg) {
            choose(dlg, 1136, "Inkjet on TEST:");
            ui::click(GetDlgItem(dlg, 1057));
        },
        IDOK);
    // The handles are kept to compare later. Identical handles mean that neither of the two
    // cancelled paths below stored anything.
    const HGLOBAL devMode = pd.hDevMode, devNames = pd.hDevNames;

    // Print Setup changed back, then cancelled.
    printSetup(
        [](HWND dlg) {
            // 1058 returns to the default printer and 1056 to portrait; then Cancel discards both.
            ui::click(GetDlgItem(dlg, 1058));
            ui::click(GetDlgItem(dlg, 1056));
        },
        IDCANCEL);
    // The Print dialog's Setup... changed back and accepted, then the Print
    // dialog cancelled.
    {
        ui::Steps steps;
        HWND print = 0, setup = 0;
        steps.waitFor(dialogShown("Print", &print), "the Print dialog")
            .then([&] { ui::click(GetDlgItem(print, 1024)); })
            .waitFor(dialogShown("Print Setup", &setup), "the set-up dialog")
            .then([&] {
                ui::click(GetDlgItem(setup, 1058));
                ui::click(GetDlgItem(setup, 1056));
                ui::click(GetDlgItem(setup, IDOK));
            })
            .waitFor(dialogShown("Print", &print), "the Print dialog again")
            .then([&] {
                // The Print dialog reflects the set-up accepted from it while it is open, even
                // though it is cancelled afterwards.
                EXPECT_EQ(textOf(print, 1088), "Default Printer (Laser on TEST:)");
                ui::click(GetDlgItem(print, IDCANCEL));
            });
        run(Print, steps);
    }
    // Cancelling the Print dialog also discards what its own Setup accepted.
    EXPECT_EQ(pd.hDevMode, devMode);
    EXPECT_EQ(pd.hDevNames, devNames);

    // The next job still follows the first, accepted choice: Inkjet, landscape.
    printWithOk();
    EXPECT_TRUE(laser->jobs.empty());
    ASSERT_EQ(inkjet->jobs.size(), 1u);
    EXPECT_EQ(inkjet->jobs[0].options.orientation, QPageLayout::Landscape);
}

TEST_F(Printing, SetupFromThePrintDialogChangesThisJob) {
    auto laser = install("Laser", true);
    auto inkjet = install("Inkjet", false);
    ui::Steps steps;
    HWND print = 0, setup = 0;
    steps.waitFor(dialogShown("Print", &print), "the Print dialog")
        .then([&] { ui::click(GetDlgItem(print, 1024)); })
        .waitFor(dialogShown("Print Setup", &setup), "the set-up dialog")
        .then([&] {
            // 1059 picks a specific printer before Inkjet is chosen from the list.
            ui::click(GetDlgItem(setup, 1059));
            choose(setup, 1136, "Inkjet on TEST:");
            ui::click(GetDlgItem(setup, IDOK));
        })
        .waitFor(dialogShown("Print", &print), "the Print dialog again")
        .then([&] { ui::click(GetDlgItem(print, IDOK)); });
    run(Print, steps);
    EXPECT_TRUE(laser->jobs.empty());
    EXPECT_EQ(inkjet->jobs.size(), 1u);
}

// ------------------------------------------------------------------ the options dialog's layout

// Options as a printer gives them: count options in the named groups, in
// turn, each with the given choices.
std::vector<win16::commdlg::PrinterOption>
someOptions(int count, QStringList groups, QStringList choices, const QString &label = "Setting") {
    std::vector<win16::commdlg::PrinterOption> list;
    for (int i = 0; i < count; ++i) {
        win16::commdlg::PrinterOption o;
        o.key = QString("Option%1").arg(i);
        o.text = QString("%1 %2").arg(label).arg(i);
        // Groups are assigned in turn by i × groups / count. Three options over two groups get
        // indices 0, 0, 1; thirty over three get ten each.
        o.group = groups[i * groups.size() / count];
        for (const QString &c : choices)
            o.choices.append({c.toUpper(), c});
        o.defaultChoice = o.choices.first().key;
        list.push_back(o);
    }
    return list;
}

TEST_F(Printing, TheOptionsDialogIsLaidOutWhole) {
    struct Case {
        const char *what;
        std::vector<win16::commdlg::PrinterOption> options;
        bool entriesWhole; // beyond a width, a list shows the start of long entries
    } cases[] = {
        {"none", {}, true},
        {"two groups", someOptions(3, {"Basic Settings", "Print Economy"}, {"Off", "Long Edge"}),
         true},
        {"long labels and entries",
         someOptions(2, {"A Group With A Rather Long Name Indeed"}, {"On", "Sheets From Tray 4"},
                     "Output Bin For Finished Sheets"),
         true},
        {"entries too long for a list", someOptions(1, {"General"}, {"Off", QString(80, 'W')}),
         false},
        {"many options", someOptions(30, {"One", "Two", "Three"}, {"Off", "On"}), true},
    };
    // ZUM_SETUP supplies the class and font that optionsTemplate must copy into the options dialog
    // it builds.
    const win16::rc::DialogTemplate *look = win16::rc::findDialog("ZUM_SETUP");
    ASSERT_NE(look, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const win16::rc::DialogTemplate t =
            win16::commdlg::optionsTemplate(*look, "Test Printer", c.options);
        EXPECT_EQ(t.className, look->className);
        EXPECT_EQ(t.fontName, look->fontName);
        EXPECT_EQ(t.fontSize, look->fontSize);
        EXPECT_LE(t.cy, 260) << "too tall: the groups take more columns";
        HWND dlg = win16::user::createDialogIndirect(
            t, hwnd, [](HWND, UINT m, WPARAM, LPARAM) -> BOOL { return m == WM_INITDIALOG; }, 0,
            false);
        ASSERT_NE(dlg, 0);
        QWidget *surface = win16::user::widgetOf(dlg);
        // A drop-down list's template height is its dropped list's; closed
        // it takes 12 dialog units.
        const int closed = win16::user::dialogUnitsToPixels(
                               win16::user::dialogBaseUnits(surface->font()), 0, 0, 0, 12)
                               .height();
        auto boxOf = [&](int id) {
            QWidget *w = widgetOf(dlg, id);
            QRect box = w->geometry();
            // A combo box's geometry is its dropped list's, so its height is replaced by the
            // closed height before overlap tests.
            if (qobject_cast<QComboBox *>(w)) box.setHeight(closed);
            return box;
        };
        struct Placed {
            int id;
            QRect box;
        };
        std::vector<Placed> placed; // all but the frames
        for (const win16::rc::ControlTemplate &ct : t.controls) {
            QWidget *w = widgetOf(dlg, ct.id);
            ASSERT_NE(w, nullptr) << ct.id;
            EXPECT_TRUE(surface->rect().contains(boxOf(ct.id))) << ct.id << " outside";
            const QFontMetrics fm(w->font());
            const QString text = QString::fromStdString(ct.text).remove('&');
            // Ids from kFirstGroup on are group frames. They enclose other controls, so they stay
            // out of the overlap check, but their titles must fit with 8 pixels to spare.
            if (ct.id >= win16::commdlg::kFirstGroup) {
                EXPECT_GE(w->width(), fm.horizontalAdvance(text) + 8) << text.toStdString();
                continue;
            }
            placed.push_back({ct.id, boxOf(ct.id)});
            if (ct.className == "STATIC") {
                // A static label must show its whole text, with & marks removed since they only
                // mark the mnemonic.
                EXPECT_LE(fm.horizontalAdvance(text), w->width()) << text.toStdString();
            }
        }
        // Every pair of non-frame controls is tested, so thirty options' labels and lists are all
        // checked against each other.
        for (std::size_t a = 0; a < placed.size(); ++a)
            for (std::size_t b = a + 1; b < placed.size(); ++b)
                EXPECT_FALSE(placed[a].box.intersects(placed[b].box))
                    << placed[a].id << " overlaps " << placed[b].id;
        QStringList groups;
        for (std::size_t i = 0; i < c.options.size(); ++i) {
            const win16::commdlg::PrinterOption &o = c.options[i];
            // Groups are numbered in order of first appearance, and group k's frame has id
            // kFirstGroup + k.
            if (!groups.contains(o.group)) groups.append(o.group);
            // Option i's list and label have ids counted from their own first ids, so both follow
            // the option's place in the list.
            const int list = win16::commdlg::kFirstOptionList + int(i);
            const int label = win16::commdlg::kFirstOptionLabel + int(i);
            QWidget *frame = widgetOf(dlg, win16::commdlg::kFirstGroup + groups.indexOf(o.group));
            EXPECT_EQ(textOf(dlg, label).remove('&'), o.text + ":");
            EXPECT_TRUE(frame->geometry().contains(boxOf(label)));
            EXPECT_TRUE(frame->geometry().contains(boxOf(list)));
            // The list to the right of its label, on its line.
            EXPECT_GT(widgetOf(dlg, list)->x(), widgetOf(dlg, label)->geometry().right());
            if (c.entriesWhole) {
                const QFontMetrics fm(widgetOf(dlg, list)->font());
                for (const auto &choice : o.choices)
                    EXPECT_LE(fm.horizontalAdvance(choice.text) + 20, widgetOf(dlg, list)->width())
                        << choice.text.toStdString();
            }
        }
        DestroyWindow(dlg);
    }
}

// ------------------------------------------------------------------ the PDF file destination

// Answers the file dialog with a path (empty: Cancel).
void answerFileDialog(const QString &path) {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        // Only a visible file dialog bearing the destination's object name is answered.
        if (!dialog || dialog->objectName() != win16::commdlg::kPdfFileDialogName ||
            !dialog->isVisible())
            continue;
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            // The name typed in, then Save.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
            static_cast<QDialog *>(dialog)->accept();
        }
    }
}
bool fileDialogShown() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == win16::commdlg::kPdfFileDialogName && w->isVisible()) return true;
    return false;
}

TEST_F(Printing, WithoutPrintersThePdfFileIsOffered) {
    // No installed printer and no CUPS.
    QStringList printers;
    QString description;
    printSetup(
        [&](HWND dlg) {
            printers = entriesOf(dlg, 1136);
            description = textOf(dlg, 1088);
        },
        IDCANCEL);
    EXPECT_EQ(printers, QStringList{"PDF File on FILE:"});
    EXPECT_EQ(description, "(PDF File on FILE:)");
}

TEST_F(Printing, ThePdfFileDestinationWritesTheChosenFile) {
    struct Case {
        const char *what;
        std::string file; // relative to the scratch directory; empty: Cancel
        bool written;
        const char *outcome; // the journal's ending
        bool box;
    } cases[] = {
        {"a new file", "sheet.pdf", true, "x", false},
        {"cancelled", "", false, "aborted", false},
        {"a folder that is not there", "missing/sheet.pdf", false, "failed", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        win16::journal::clear();
        boxes.clear();
        // An empty file name stands for Cancel in the file dialog.
        const QString path = c.file.empty() ? QString() : QString::fromStdString(scratch / c.file);
        bool asked = false;
        ui::Steps steps;
        HWND dlg = 0;
        steps.waitFor(dialogShown("Print", &dlg), "the Print dialog")
            .then([&] { ui::click(GetDlgItem(dlg, IDOK)); })
            .waitFor(fileDialogShown, "the file name")
            .then([&] {
                asked = hDlgPrint != 0; // asked once the job has started
                answerFileDialog(path);
            });
        run(Print, steps);
        EXPECT_TRUE(asked);
        ASSERT_EQ(printJobs().size(), 1u);
        const std::string job = printJobs()[0];
        // Each case leaves one journal line, naming the PDF File destination and the title.
        EXPECT_EQ(job.rfind("PrintJob PDF File \"Rulivane\" ", 0), 0u) << job;
        if (c.written) {
            EXPECT_NE(job.find(" pages=1"), std::string::npos) << job;
            const PdfInfo info = pdfInfo(path);
            // The page must be the destination's default sheet size in points.
            const QSizeF sheet = pdfFilePrinter()->defaultPageSize().size(QPageSize::Point);
            EXPECT_EQ(info.pages, 1);
            EXPECT_NEAR(info.width, sheet.width(), 0.5);
            EXPECT_NEAR(info.height, sheet.height(), 0.5);
        } else {
            EXPECT_NE(job.find(c.outcome), std::string::npos) << job;
            // A failed or cancelled write must not leave a file at the path.
            if (!path.isEmpty()) {
                EXPECT_FALSE(QFile::exists(path));
            }
        }
        EXPECT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box && !boxes.empty()) {
            EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
            // The box names the path in the platform's native separators.
            EXPECT_NE(boxes[0].text.find(QDir::toNativeSeparators(path).toStdString()),
                      std::string::npos);
        }
        EXPECT_FALSE(win16::user::windowExists(hDlgPrint));
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
    }
}

// A private tmpfs of `kilobytes` at `dir`, filled to the last block, in a
// mount namespace of this thread's own; false when the machine cannot.
bool mountFullDisk(const std::string &dir, int kilobytes) {
    // Without root, or without a new mount namespace, the function gives false and the case is
    // skipped.
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
    // All mounts are made private, recursively, so the tmpfs mounted below is never seen outside
    // this namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    ::mkdir(dir.c_str(), 0700);
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) != 0) return false;
    int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    char block[4096] = {};
    // 4 KiB blocks are written until a write fails. Only ENOSPC, a full disk, counts as success.
    while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {
    }
    if (fd >= 0) ::close(fd);
    return errno == ENOSPC;
}

std::string modeOf(const std::string &path) {
    struct stat st {};
    // lstat reports a symbolic link as a link rather than following it.
    if (::lstat(path.c_str(), &st) != 0) return "none";
    return S_ISCHR(st.st_mode)   ? "device"
           : S_ISLNK(st.st_mode) ? "link"
           : S_ISREG(st.st_mode) ? "file"
           : S_ISDIR(st.st_mode) ? "folder"
                                 : "other";
}

// The file the destination writes under faults: the job is reported with
// the file's name and the reason, nothing is left behind, and what is no
// regular file is never replaced. (A folder never gets this far: the file
// dialog opens it.)
TEST_F(Printing, ThePdfFileDestinationReportsWhatItCannotWrite) {
    const bool root = ::geteuid() == 0;
    if (root) {
        // The device nodes and the link need root to make, so they exist only when running as
        // root.
        ASSERT_EQ(::mknod((scratch / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(::mknod((scratch / "full-dev.pdf").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        // The link target is relative, so to-null.pdf points at the null node beside it.
        ASSERT_EQ(::symlink("null", (scratch / "to-null.pdf").c_str()), 0);
    }
    struct Case {
        const char *what;
        std::string file;           // relative to the scratch directory
        const char *reason;         // in the spooler's box; null: written
        const char *before, *after; // what is at the path, before and after
        bool needsRoot;
    } cases[] = {
        {"a link to a device", "to-null.pdf", nullptr, "link", "link", true},
        {"a device that fails each write", "full-dev.pdf", "No space left on device", "device",
         "device", true},
        {"a full disk", "full/sheet.pdf", "No space left on device", "none", "none", true},
    };
    bool fullDisk = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root) {
            std::printf("not run as no root here: %s\n", c.what);
            continue;
        }
        // fullDisk is set only when the mount succeeded, so the clean-up below unmounts only then.
        if (c.file.rfind("full/", 0) == 0 && !(fullDisk = mountFullDisk(scratch / "full", 64))) {
            std::printf("not run as no tmpfs can be mounted here: %s\n", c.what);
            continue;
        }
        boxes.clear();
        const std::string path = scratch / c.file;
        // The path must be in the expected state before printing, or the case proves nothing.
        ASSERT_EQ(modeOf(path), c.before);
        ui::Steps steps;
        HWND dlg = 0;
        steps.waitFor(dialogShown("Print", &dlg), "the Print dialog")
            .then([&] { ui::click(GetDlgItem(dlg, IDOK)); })
            .waitFor(fileDialogShown, "the file name")
            .then([&] { answerFileDialog(QString::fromStdString(path)); });
        run(Print, steps);
        std::vector<std::string> spooler;
        for (const auto &box : boxes)
            if (box.caption == win16::commdlg::kSpoolerCaption) spooler.push_back(box.text);
        if (c.reason) {
            ASSERT_EQ(spooler.size(), 1u);
            EXPECT_NE(spooler[0].find(path), std::string::npos) << spooler[0];
            EXPECT_NE(spooler[0].find(c.reason), std::string::npos) << spooler[0];
        } else {
            EXPECT_TRUE(spooler.empty()) << spooler[0];
        }
        EXPECT_EQ(modeOf(path), c.after);
        if (root) {
            // The node behind the link must still be a device: the destination never replaces it.
            EXPECT_EQ(modeOf(scratch / "null"), "device");
        }
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
    }
    if (fullDisk) {
        QStringList left =
            QDir(QString::fromStdString(scratch / "full")).entryList(QDir::Files | QDir::Hidden);
        // After the full-disk case, the filler is the only file left, so no partial PDF remains.
        EXPECT_EQ(left, QStringList{QStringLiteral("filler")});
        ::umount2((scratch / "full").c_str(), MNT_DETACH);
    }
}

// ------------------------------------------------------------------ a CUPS server of our own

class CupsPrinting : public Printing {
  protected:
    void SetUp() override {
        Printing::SetUp();
        // GTEST_SKIP in SetUp skips the test body, and TearDown still runs.
        if (!server.start()) GTEST_SKIP() << "cannot run a CUPS server here: " << server.whyNot();
        server.useInThisProcess();
        // Two queues write their PDFs into the server's out folder; RulTest is the default.
        ASSERT_TRUE(server.addPrinter("RulTest", "Rulivane Test", out("RulTest.pdf"), true))
            << server.log();
        ASSERT_TRUE(server.addPrinter("RulOther", "Rulivane Other", out("RulOther.pdf"), false))
            << server.log();
    }
    void TearDown() override {
        server.stop();
        CupsServer::useNoServer(scratch / "no-cups.sock");
        Printing::TearDown();
    }
    std::string out(const std::string &name) const { return server.directory() + "/out/" + name; }

    CupsServer server;
};

TEST_F(CupsPrinting, QueuesAreOfferedWithWhatTheirDriverSays) {
    win16::commdlg::PrinterList list = win16::commdlg::readPrinters({});
    std::vector<std::string> names;
    for (const auto &p : list.printers)
        names.push_back(p->name().toStdString());
    // The CUPS queues come in name order, with the PDF File destination last.
    EXPECT_EQ(names, (std::vector<std::string>{"RulOther", "RulTest", "PDF File"}));
    EXPECT_TRUE(list.problem.isEmpty()) << list.problem.toStdString();
    EXPECT_EQ(list.defaultPrinter->name(), "RulTest");
    EXPECT_EQ(list.defaultPrinter->description(), "Rulivane Test on RulTest");
    // A listed printer is not ready yet. readied reads its capabilities from the server, and on
    // failure gives null and sets reason.
    EXPECT_FALSE(list.defaultPrinter->ready()) << "what it can do is read when it is chosen";
    QString reason;
    auto printer = list.defaultPrinter->readied({}, reason);
    ASSERT_TRUE(printer) << reason.toStdString();
    EXPECT_EQ(printer->description(), "Rulivane Test on RulTest");
    QStringList sizes;
    for (const QPageSize &s : printer->pageSizes())
        sizes.append(s.key());
    EXPECT_EQ(sizes, QStringList({"A4", "Letter", "A5"}));
    EXPECT_EQ(printer->defaultPageSize().key(), "A4");
    EXPECT_EQ(printer->resolutions(), QList<int>({150, 300, 600}));
    EXPECT_EQ(printer->defaultResolution(), 300);
    QStringList sources;
    for (const auto &s : printer->sources())
        sources.append(s.name);
    EXPECT_EQ(sources.size(), 3);
    EXPECT_FALSE(printer->defaultSource().isEmpty());
    // These A4 margins, 18 points left and right and 36 top and bottom, are the offset (75, 150)
    // used at 300 dpi.
    const QMarginsF m = printer->printableMargins(QPageSize(QPageSize::A4));
    EXPECT_NEAR(m.left(), 18, 0.5);
    EXPECT_NEAR(m.top(), 36, 0.5);
    EXPECT_NEAR(m.right(), 18, 0.5);
    EXPECT_NEAR(m.bottom(), 36, 0.5);

    // CUPS stops: its printers are simply gone, and that is no problem.
    server.stop();
    list = win16::commdlg::readPrinters({});
    names.clear();
    for (const auto &p : list.printers)
        names.push_back(p->name().toStdString());
    EXPECT_EQ(names, std::vector<std::string>{"PDF File"});
    EXPECT_EQ(list.defaultPrinter->name(), "PDF File");
    EXPECT_TRUE(list.problem.isEmpty()) << list.problem.toStdString();
}

TEST_F(CupsPrinting, TheSheetReachesTheCupsPrinterUprightAndTurned) {
    // Portrait on the default printer.
    printWithOk();
    ASSERT_TRUE(server.waitForJobs()) << server.log();
    ASSERT_EQ(printJobs().size(), 1u);
    const QSize upright = areaOf(printJobs()[0]);
    const QString portraitPdf = QString::fromStdString(out("RulTest.pdf"));
    PdfInfo info = pdfInfo(portraitPdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 595.3, 0.5);
    EXPECT_NEAR(info.height, 841.9, 0.5);
    EXPECT_LT(upright.width(), upright.height());
    QImage page = rasterise(portraitPdf, 300);
    ASSERT_FALSE(page.isNull());
    // 75 is 18 × 300 / 72 and 150 is 36 × 300 / 72: the printable area's corner on the portrait
    // page.
    EXPECT_LT(mismatch(page, QPoint(75, 150), reference(upright.width(), upright.height())), 0.01);

    // Landscape on the other printer, chosen in Print Setup.
    printSetup(
        [](HWND dlg) {
            choose(dlg, 1136, "Rulivane Other on RulOther");
            ui::click(GetDlgItem(dlg, 1057));
        },
        IDOK);
    win16::journal::clear();
    printWithOk();
    ASSERT_TRUE(server.waitForJobs()) << server.log();
    ASSERT_EQ(printJobs().size(), 1u);
    EXPECT_EQ(printJobs()[0].rfind("PrintJob RulOther ", 0), 0u) << printJobs()[0];
    const QSize turned = areaOf(printJobs()[0]);
    EXPECT_GT(turned.width(), turned.height());
    const QString landscapePdf = QString::fromStdString(out("RulOther.pdf"));
    info = pdfInfo(landscapePdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 841.9, 0.5);
    EXPECT_NEAR(info.height, 595.3, 0.5);
    page = rasterise(landscapePdf, 300);
    ASSERT_FALSE(page.isNull());
    // Turned, the sheet's 36-point margins are left and right.
    EXPECT_LT(mismatch(page, QPoint(150, 75), reference(turned.width(), turned.height())), 0.01);
}

TEST_F(CupsPrinting, JobsCupsRefusesAreReported) {
    struct Case {
        const char *what;
        std::function<void()> before;   // before Print
        std::function<void()> inDialog; // while the Print dialog is open
    } cases[] = {
        {"not accepting jobs",
         [&] {
             // In the first case the queue refuses new jobs before Print begins. In the second it
             // is deleted while the Print dialog is open.
             server.run({"cupsreject", "RulTest"});
         },
         [] {}},
        {"the printer vanished", [] {},
         [&] {
             server.run({"lpadmin", "-x", "RulTest"});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        win16::journal::clear();
        c.before();
        ui::Steps steps;
        HWND dlg = 0;
        steps.waitFor(dialogShown("Print", &dlg), "the Print dialog").then([&] {
            c.inDialog();
            ui::click(GetDlgItem(dlg, IDOK));
        });
        run(Print, steps);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
        EXPECT_NE(boxes[0].text.find("on Rulivane Test on RulTest"), std::string::npos)
            << boxes[0].text;
        EXPECT_EQ(printJobs(), std::vector<std::string>{"PrintJob RulTest \"Rulivane\" failed"});
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
    }
}

// ------------------------------------------------------------------ the printer's own settings

const QString kTestOptions = "Rulivane Test on RulTest";
const QString kOtherOptions = "Rulivane Other on RulOther";

// The drop-down list of the option labelled so, 0 if there is none.
int optionList(HWND dlg, const QString &label) {
    // Label ids run consecutively from kFirstOptionLabel, and the loop stops at the first id with
    // no control.
    for (int i = 0; GetDlgItem(dlg, win16::commdlg::kFirstOptionLabel + i); ++i)
        if (textOf(dlg, win16::commdlg::kFirstOptionLabel + i).remove('&') == label + ":")
            return win16::commdlg::kFirstOptionList + i;
    return 0;
}

// In the options dialog: two-sided printing set to `sides`, then the button.
std::function<void(HWND)> twoSided(const char *sides, int button = IDOK) {
    return [sides, button](HWND options) {
        choose(options, optionList(options, "2-Sided Printing"), sides);
        ui::click(GetDlgItem(options, button));
    };
}

// The last job the server took.
CupsServer::Attributes lastJob(const CupsServer &server) {
    const std::vector<CupsServer::Attributes> jobs = server.jobs();
    return jobs.empty() ? CupsServer::Attributes{} : jobs.back();
}
std::string valueOf(const CupsServer::Attributes &job, const std::string &name) {
    auto it = job.find(name);
    return it == job.end() ? std::string("<none>") : it->second;
}

// The test printer's PPD less one of its options.
std::string ppdWithout(const ScratchDir &dir, const std::string &option) {
    std::ifstream in(CupsServer::testPpd());
    const std::string path = dir / ("without-" + option + ".ppd");
    std::ofstream out(path);
    bool skipping = false;
    for (std::string line; std::getline(in, line);) {
        // Lines from the option's *OpenUI through its *CloseUI are dropped.
        if (line.rfind("*OpenUI *" + option, 0) == 0) skipping = true;
        if (!skipping) out << line << '\n';
        // skipping is cleared only after the write check, so the *CloseUI line itself is dropped
        // too.
        if (line.rfind("*CloseUI: *" + option, 0) == 0) skipping = false;
    }
    return path;
}

TEST_F(CupsPrinting, OptionsShowThePrintersSettingsAndTheChoiceReachesTheJob) {
    struct Seen {
        QStringList duplex, color, toner;
        QString duplexNow, colorNow;
        bool sameFont = false, sameButtons = false, installed = true;
    } first, again;
    auto look = [](HWND options, HWND setup, Seen &seen) {
        const int duplex = optionList(options, "2-Sided Printing");
        const int color = optionList(options, "Color Mode");
        seen.duplex = entriesOf(options, duplex);
        seen.color = entriesOf(options, color);
        seen.toner = entriesOf(options, optionList(options, "Toner Saving"));
        seen.installed = optionList(options, "Duplex Unit") != 0;
        seen.duplexNow = textOf(options, duplex);
        seen.colorNow = textOf(options, color);
        // The options dialog must use Print Setup's font and the same class of buttons.
        seen.sameFont =
            win16::user::widgetOf(options)->font() == win16::user::widgetOf(setup)->font();
        seen.sameButtons = widgetOf(options, IDOK)->metaObject()->className() ==
                           QString(widgetOf(setup, IDOK)->metaObject()->className());
    };
    ui::Steps steps;
    HWND setup = 0, options = 0;
    steps.waitFor(dialogShown("Print Setup", &setup), "the Print Setup dialog")
        .then([&] {
            EXPECT_TRUE(enabled(setup, 1024));
            ui::click(GetDlgItem(setup, 1024));
        })
        .waitFor(dialogShown(kTestOptions, &options), "the printer's options")
        .then([&] {
            look(options, setup, first);
            choose(options, optionList(options, "2-Sided Printing"), "Long Edge");
            choose(options, optionList(options, "Color Mode"), "Grayscale");
            ui::click(GetDlgItem(options, IDOK));
        })
        .waitFor([&] { return !dialogCaptioned(kTestOptions); }, "the options closed")
        .then([&] { ui::click(GetDlgItem(setup, IDOK)); });
    run(PrintSetup, steps);
    EXPECT_EQ(first.duplex, QStringList({"Off", "Long Edge", "Short Edge"}));
    EXPECT_EQ(first.color, QStringList({"Color", "Grayscale"}));
    EXPECT_EQ(first.toner, QStringList({"On", "Off"}));
    EXPECT_FALSE(first.installed) << "what is fitted to the printer is no job's setting";
    EXPECT_EQ(first.duplexNow, "Off");
    EXPECT_EQ(first.colorNow, "Color");
    EXPECT_TRUE(first.sameFont);
    EXPECT_TRUE(first.sameButtons);

    // The next Print Setup shows the choice kept in pd.
    setupWithOptions(
        kTestOptions,
        [&](HWND shown) {
            again.duplexNow = textOf(shown, optionList(shown, "2-Sided Printing"));
            again.colorNow = textOf(shown, optionList(shown, "Color Mode"));
            ui::click(GetDlgItem(shown, IDCANCEL));
        },
        [](HWND) {}, IDCANCEL);
    EXPECT_EQ(again.duplexNow, "Long Edge");
    EXPECT_EQ(again.colorNow, "Grayscale");

    printWithOk();
    ASSERT_TRUE(server.waitForJobs()) << server.log();
    EXPECT_TRUE(boxes.empty());
    const CupsServer::Attributes job = lastJob(server);
    // Where the job went and how many there are, should the choices be missing.
    const std::string where =
        valueOf(job, "job-printer-uri") + ", " + std::to_string(server.jobs().size()) + " job(s)";
    // The choices arrive as the PPD's values: Long Edge becomes DuplexNoTumble and Grayscale
    // becomes Gray.
    EXPECT_EQ(valueOf(job, "Duplex"), "DuplexNoTumble") << where;
    EXPECT_EQ(valueOf(job, "ColorModel"), "Gray") << where;
    EXPECT_EQ(valueOf(job, "TonerSave"), "<none>") << "a default was sent as a choice";
    EXPECT_EQ(valueOf(job, "job-state"), "completed");
}

TEST_F(CupsPrinting, ChoicesStayWithTheAcceptedDialogAndTheirPrinter) {
    // Long edge on the default printer, then each way of leaving it.
    struct Case {
        const char *what;
        int optionsButton;
        std::function<void(HWND)> afterOptions;
        int setupButton;
        std::string printer; // where the job goes
    } cases[] = {
        {"Cancel in the options", IDCANCEL, [](HWND) {}, IDOK, "RulTest"},
        {"Cancel in Print Setup", IDOK, [](HWND) {}, IDCANCEL, "RulTest"},
        {"another printer chosen", IDOK,
         [](HWND setup) { choose(setup, 1136, "Rulivane Other on RulOther"); }, IDOK, "RulOther"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // pd is reset for each case, so an earlier case's accepted choice cannot carry over.
        std::memset(&pd, 0, sizeof pd);
        pd.hwndOwner = hwnd;
        pd.lpPrintTemplateName = "ZUM_PRINT";
        pd.lpSetupTemplateName = "ZUM_SETUP";
        pd.hInstance = hInstance;
        setupWithOptions(kTestOptions, twoSided("Long Edge", c.optionsButton), c.afterOptions,
                         c.setupButton);
        printWithOk();
        ASSERT_TRUE(server.waitForJobs()) << server.log();
        const CupsServer::Attributes job = lastJob(server);
        // The job's printer URI shows which queue took the job.
        EXPECT_NE(valueOf(job, "job-printer-uri").find("/printers/" + c.printer), std::string::npos)
            << valueOf(job, "job-printer-uri");
        // Long Edge never arrives: cancelled in the options, cancelled in Print Setup, or left
        // behind on RulTest when another printer was chosen.
        EXPECT_EQ(valueOf(job, "Duplex"), "<none>");
    }
}

TEST_F(CupsPrinting, TheOptionsFollowThePrinterChosen) {
    // RulOther defaults to Gray, so its options show Grayscale while RulTest's show Color.
    ASSERT_TRUE(server.run({"lpadmin", "-p", "RulOther", "-o", "ColorModel=Gray"}));
    // A queue without a PPD: what its IPP attributes offer, here nothing.
    ASSERT_TRUE(server.run({"lpadmin", "-p", "RulRaw", "-E", "-v", "file:///dev/null", "-m", "raw",
                            "-D", "Rulivane Raw"}));
    install("Laser", false);
    struct Seen {
        QString caption, color;
        bool optionsEnabled = false, lists = false;
    };
    std::vector<Seen> seen;
    ui::Steps steps;
    HWND setup = 0, options = 0;
    // open appends steps: choose the entry, record whether 1024 is enabled, and open the options
    // if it is. With a caption, it then reads them, cancels and waits until they close. entry and
    // caption are copied, since the steps run after open returns.
    auto open = [&](const QString &entry, const QString &caption) {
        steps.then([&, entry] { choose(setup, 1136, entry); }).then([&] {
            seen.push_back({});
            seen.back().optionsEnabled = enabled(setup, 1024);
            if (seen.back().optionsEnabled) ui::click(GetDlgItem(setup, 1024));
        });
        if (caption.isEmpty()) return;
        steps.waitFor(dialogShown(caption, &options), "the options")
            .then([&, caption] {
                seen.back().caption = caption;
                seen.back().color = textOf(options, optionList(options, "Color Mode"));
                seen.back().lists = GetDlgItem(options, win16::commdlg::kFirstOptionList) != 0;
                ui::click(GetDlgItem(options, IDCANCEL));
            })
            .waitFor([caption] { return !dialogCaptioned(caption); }, "the options closed");
    };
    // The setup handle must be known before the steps added by open use it.
    steps.waitFor(dialogShown("Print Setup", &setup), "the Print Setup dialog");
    open("Rulivane Other on RulOther", kOtherOptions);
    open("Rulivane Test on RulTest", kTestOptions);
    open("Rulivane Raw on RulRaw", "Rulivane Raw on RulRaw");
    // The test printer and the PDF file have no options of their own. An empty caption adds no
    // wait.
    open("Laser on TEST:", {});
    open("PDF File on FILE:", {});
    steps.then([&] { ui::click(GetDlgItem(setup, IDCANCEL)); });
    run(PrintSetup, steps);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].caption, kOtherOptions);
    EXPECT_EQ(seen[0].color, "Grayscale");
    EXPECT_EQ(seen[1].caption, kTestOptions);
    EXPECT_EQ(seen[1].color, "Color");
    EXPECT_EQ(seen[2].caption, "Rulivane Raw on RulRaw");
    // The raw queue's options dialog opens, but it holds no lists.
    EXPECT_FALSE(seen[2].lists);
    EXPECT_FALSE(seen[3].optionsEnabled) << "a printer without settings of its own";
    EXPECT_FALSE(seen[4].optionsEnabled) << "the PDF file destination";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CupsPrinting, APrinterGoneSinceSetupIsNamedAndNothingMovesUnseen) {
    printSetup([](HWND dlg) { choose(dlg, 1136, "Rulivane Other on RulOther"); }, IDOK);
    ASSERT_TRUE(server.run({"lpadmin", "-x", "RulOther"}));
    QString shown;
    std::size_t boxesBefore = 99;
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog").then([&] {
        boxesBefore = boxes.size();
        shown = textOf(dlg, 1088);
        ui::click(GetDlgItem(dlg, IDCANCEL));
    });
    run(Print, steps);
    // The box warning that RulOther is gone appears before the Print dialog does.
    EXPECT_EQ(boxesBefore, 1u) << "the box comes before the Print dialog";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
    EXPECT_NE(boxes[0].text.find("RulOther"), std::string::npos) << boxes[0].text;
    // The box also names the printer used instead, which the Print dialog then shows.
    EXPECT_NE(boxes[0].text.find("Rulivane Test on RulTest"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(shown, "Rulivane Test on RulTest");
    EXPECT_TRUE(server.jobs().empty());
}

TEST_F(CupsPrinting, SettingsThatCannotBeHadAreReportedAndNothingIsSent) {
    // The options cannot be read: the server has gone.
    bool optionsShown = false;
    printSetup(
        [&](HWND dlg) {
            // The server stops inside the dialog, just before Options asks it for settings.
            server.stop();
            ui::click(GetDlgItem(dlg, 1024));
            optionsShown = dialogCaptioned(kTestOptions) != 0;
        },
        IDCANCEL);
    EXPECT_FALSE(optionsShown);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
    EXPECT_NE(boxes[0].text.find("The settings of Rulivane Test on RulTest cannot be read"),
              std::string::npos)
        << boxes[0].text;
    // Nothing is stored when the settings cannot be read.
    EXPECT_EQ(pd.hDevMode, 0);
}

TEST_F(CupsPrinting, AChoiceThePrinterNoLongerOffersSendsNothing) {
    setupWithOptions(
        kTestOptions, twoSided("Short Edge"), [](HWND) {}, IDOK);
    // The queue's driver changes: no two-sided printing any more.
    ASSERT_TRUE(server.run({"lpadmin", "-p", "RulTest", "-P", ppdWithout(scratch, "Duplex")}));
    printWithOk();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Rulivane Test on RulTest"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("Duplex"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(printJobs(), std::vector<std::string>{"PrintJob RulTest \"Rulivane\" failed"});
    // The job is refused before anything reaches the server.
    EXPECT_TRUE(server.jobs().empty());
}

// A server that takes the connection and then never answers: the window
// goes on taking its messages, Cancel in the Printing dialog ends the
// hand-off at once, and without it the job is reported, as one whose fate
// is not known, within the silence limit and a second. Once the server
// answers again, a cancelled job does not print.
TEST_F(CupsPrinting, AHungServerCannotFreezeTheWindow) {
    using Clock = std::chrono::steady_clock;
    // silence.limit() is 1.5 s here, the bound the report time is checked against.
    const win16::commdlg::ShortSilence silence(std::chrono::milliseconds(1500));
    struct Case {
        const char *what;
        bool cancel;
        bool choices; // the job checks its settings with the server first
    } cases[] = {
        {"left to fail", false, false},
        {"cancelled", true, false},
        {"left to fail, with settings of the printer's own", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool cancel = c.cancel;
        // In this case the job carries printer settings, so it asks the server about them first.
        if (c.choices)
            setupWithOptions(
                kTestOptions, twoSided("Long Edge"), [](HWND) {}, IDOK);
        boxes.clear();
        win16::journal::clear();
        delivered = 0;
        bool paused = false, cancelled = false;
        int ticks = 0;
        Clock::time_point pausedAt, reportedAt;
        win16::gdi::PrinterDc::setChunkHook([&](std::size_t drawn, std::size_t total) {
            // The server is paused once the whole page has been drawn, so it hangs at the
            // hand-off.
            if (drawn == total && !paused) {
                server.pause();
                paused = true;
                pausedAt = Clock::now();
            }
        });
        // The box's time is recorded to measure how long the report took after the pause.
        win16::user::setMessageBoxHook([&](HWND box) {
            reportedAt = Clock::now();
            boxes.push_back(*win16::user::messageBoxInfo(box));
            ui::click(GetDlgItem(box, IDOK));
        });
        // Input meanwhile: a message posted to the main window now and then.
        QTimer input;
        // Every 50 ms after the pause, a WM_USER is posted to the main window. In the cancel case
        // the third tick, about 150 ms in, presses Cancel in the Printing dialog.
        QObject::connect(&input, &QTimer::timeout, [&] {
            if (!paused) return;
            PostMessage(hwnd, WM_USER, 0, 0);
            if (cancel && !cancelled && ++ticks == 3 && hDlgPrint) {
                ui::click(GetDlgItem(hDlgPrint, IDCANCEL));
                cancelled = true;
            }
        });
        input.start(50);
        // A cancelled job waits on a stopped queue, so that it is seen to
        // be cancelled rather than printed.
        if (cancel) {
            // With the queue stopped, a cancelled job stays in it and shows as canceled rather
            // than printing.
            ASSERT_TRUE(server.run({"cupsdisable", "RulTest"}));
        }
        // Jobs from earlier cases come first in the server's list and are dropped by this count
        // below.
        const std::size_t jobsBefore = server.jobs().size();
        Clock::time_point cancelledAt;
        // Connected after the first slot, this one records the time on the first tick that finds
        // cancelled set.
        QObject::connect(&input, &QTimer::timeout, [&] {
            if (cancelled && cancelledAt == Clock::time_point()) cancelledAt = Clock::now();
        });
        printWithOk();
        const Clock::time_point returnedAt = Clock::now();
        input.stop();
        win16::gdi::PrinterDc::setChunkHook({});
        // Resumed, the server can answer. The loop polls up to 200 × 50 ms = 10 s for the new job
        // to show as canceled, then restarts the queue.
        server.resume();
        std::vector<CupsServer::Attributes> jobs;
        if (cancel) {
            // The job the server makes of the document once it answers
            // again is cancelled.
            for (int i = 0; i < 200; ++i) {
                jobs = server.jobs();
                if (jobs.size() > jobsBefore && valueOf(jobs.back(), "job-state") == "canceled")
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            ASSERT_TRUE(server.run({"cupsenable", "RulTest"}));
        }
        ASSERT_TRUE(server.waitForJobs()) << server.log();
        jobs = server.jobs();
        jobs.erase(jobs.begin(), jobs.begin() + std::min(jobsBefore, jobs.size()));

        ASSERT_TRUE(paused);
        EXPECT_GT(delivered, 0) << "the window took no message while the server hung";
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
        EXPECT_FALSE(win16::user::windowExists(hDlgPrint));
        if (cancel) {
            EXPECT_TRUE(cancelled);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(printJobs(),
                      std::vector<std::string>{"PrintJob RulTest \"Rulivane\" aborted"});
            // Print must return within 500 ms of the Cancel.
            EXPECT_LT(returnedAt - cancelledAt, std::chrono::milliseconds(500));
            for (const CupsServer::Attributes &job : jobs)
                EXPECT_EQ(valueOf(job, "job-state"), "canceled");
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
            EXPECT_NE(boxes[0].text.find("on Rulivane Test on RulTest"), std::string::npos)
                << boxes[0].text;
            EXPECT_NE(boxes[0].text.find("did not answer"), std::string::npos) << boxes[0].text;
            EXPECT_NE(boxes[0].text.find("not known"), std::string::npos) << boxes[0].text;
            EXPECT_EQ(boxes[0].text.find("Success"), std::string::npos) << boxes[0].text;
            // The report must come within the limit plus a second of the pause: 2.5 s here.
            EXPECT_LT(reportedAt - pausedAt, silence.limit() + std::chrono::seconds(1));
            // Still taking messages halfway through the wait.
            EXPECT_GT(lastDelivered - pausedAt, silence.limit() / 2);
            EXPECT_EQ(printJobs(),
                      std::vector<std::string>{"PrintJob RulTest \"Rulivane\" failed"});
        }
    }
}

} // namespace
