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
#include "win16/commdlg/printers.h"
#include "win16/commdlg/setup_dialog.h"
#include "win16/commdlg/spooler.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/printer_dc.h"
#include "win16/journal.h"
#include "win16/user/control.h"
#include "win16/user/dialog.h"
#include "win16/user/testing.h"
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
#include <QWidget>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using win16::commdlg::pdfFilePrinter;

// ------------------------------------------------------------------ the main window

// The dialog of that caption that is shown and has not ended (with
// whatever false: that is not destroyed yet), 0 if none.
HWND dialogCaptioned(const QString &caption, bool open = true) {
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

LRESULT MainProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ENABLE:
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
    return c ? c->text() : QStringLiteral("<no control %1>").arg(id);
}
QStringList entriesOf(HWND hDlg, int id) {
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
    return widgetOf(hDlg, id)->isVisibleTo(win16::user::widgetOf(hDlg));
}
bool checked(HWND hDlg, int id) {
    return IsDlgButtonChecked(hDlg, id) != 0;
}

// Picks an entry of a drop-down list as the user does.
void choose(HWND hDlg, int id, const QString &entry) {
    auto *combo = qobject_cast<QComboBox *>(widgetOf(hDlg, id));
    ASSERT_NE(combo, nullptr);
    const int i = combo->findText(entry);
    ASSERT_GE(i, 0) << entry.toStdString() << " is not offered";
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// The dialog with that caption, once it is shown and no dialog it opened
// is.
std::function<bool()> dialogShown(QString caption, HWND *out) {
    return [caption, out] {
        HWND h = dialogCaptioned(caption);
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
    const std::string path = dir / name;
    writeBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return QString::fromStdString(path);
}

// The first page at dpi, black and white, without smoothing.
QImage rasterise(const QString &pdf, int dpi) {
    QProcess p;
    const QString prefix = pdf + QStringLiteral(".page");
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
             QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
             QStringLiteral("no"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
             prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The current paper as the window would show it at w x h.
QImage reference(int w, int h) {
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    HDC hdc = win16::gdi::addDeviceContext(std::make_unique<win16::gdi::PainterDc>(
        painter, QSize(w, h), win16::gdi::PainterDc::Surface::Raster));
    DrawGraph(hdc, static_cast<int16_t>(w), static_cast<int16_t>(h));
    DeleteDC(hdc);
    return image;
}

// The share of the dark pixels of one image that have no dark pixel within
// one pixel in the other, either way round: 0 for the same ruling.
double mismatch(const QImage &a, QPoint offset, const QImage &b) {
    auto dark = [](const QImage &img, int x, int y) {
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() &&
               qGray(img.pixel(x, y)) < 128;
    };
    auto near = [&](const QImage &img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dark(img, x + dx, y + dy)) return true;
        return false;
    };
    long darkPixels = 0, missing = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            if (dark(b, x, y)) {
                ++darkPixels;
                if (!near(a, x + offset.x(), y + offset.y())) ++missing;
            }
            if (dark(a, x + offset.x(), y + offset.y())) {
                ++darkPixels;
                if (!near(b, x, y)) ++missing;
            }
        }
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
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// The printable area a test printer's job gets: the sheet less its margins,
// in whole dots.
QSize expectedArea(QSizeF sheetPoints, QMarginsF margins, int dpi) {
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
        win16::commdlg::removeInstalledPrinters();
        CupsServer::useNoServer(scratch / "no-cups.sock");
        enables.clear();
        ASSERT_NE(LoadLibrary("bwcc.dll"), 0);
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
            ui::click(GetDlgItem(box, IDOK));
        });
    }
    void TearDown() override {
        win16::gdi::PrinterDc::setChunkHook({});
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
        bUserAbort = 7; // Print must return before it touches this
        ui::Steps steps;
        HWND dlg = 0;
        steps.waitFor(dialogShown("Print", &dlg), "the Print dialog").then([&] { c.cancel(dlg); });
        run(Print, steps);
        EXPECT_TRUE(printer->jobs.empty());
        EXPECT_TRUE(printJobs().empty());
        EXPECT_TRUE(enables.empty()) << "the main window was disabled";
        EXPECT_EQ(bUserAbort, 7);
        EXPECT_EQ(hDlgPrint, 0);
        EXPECT_EQ(pd.hDC, 0);
        EXPECT_EQ(pd.hDevMode, 0) << "Cancel stored a printer choice";
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
    }
}

TEST_F(Printing, PrintDialogFollowsTheFlags) {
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
                seen = {enabled(dlg, 1056), checked(dlg, 1056), enabled(dlg, 1057),
                        enabled(dlg, 1058), enabled(dlg, 1152), enabled(dlg, 1153),
                        visible(dlg, 1040), visible(dlg, 1038), enabled(dlg, 1024),
                        textOf(dlg, 1088),  textOf(dlg, 1154),  entriesOf(dlg, 1136),
                        textOf(dlg, 1136)};
            })
            .then([&] { ui::click(GetDlgItem(dlg, IDCANCEL)); });
        pd.Flags = c.flags;
        EXPECT_FALSE(PrintDlg(&pd));
        EXPECT_TRUE(steps.finished());
        EXPECT_TRUE(seen.all && seen.allChecked);
        EXPECT_EQ(seen.selection, c.selection);
        EXPECT_EQ(seen.pages, c.pages);
        EXPECT_EQ(seen.from, c.pages);
        EXPECT_EQ(seen.to, c.pages);
        EXPECT_EQ(seen.printToFile, c.printToFile);
        EXPECT_EQ(seen.help, c.help);
        EXPECT_TRUE(seen.setup);
        EXPECT_EQ(seen.printer, "Default Printer (Laser on TEST:)");
        EXPECT_EQ(seen.copies, "1");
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
    EXPECT_EQ(areaOf(printJobs()[0]),
              expectedArea(QPageSize(QPageSize::A4).size(QPageSize::Point), printer->margins, 150));
    // The program still sends one page; the copies are the printer's.
    EXPECT_EQ(pdfInfo(writeTemp(scratch, "job.pdf", printer->jobs[0].pdf)).pages, 1);
}

TEST_F(Printing, CopiesAreNotOfferedByAPrinterThatCannotMakeThem) {
    auto printer = install("Plotter", true);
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
    win16::gdi::PrinterDc::setChunkHook([&](std::size_t, std::size_t) {
        during.windowDisabled = !win16::user::widgetOf(hwnd)->isEnabled();
        during.printingShown = hDlgPrint && win16::user::widgetOf(hDlgPrint)->isVisible();
    });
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
        EXPECT_EQ(enables, (std::vector<WPARAM>{0, 1}));
        EXPECT_FALSE(win16::user::windowExists(hDlgPrint)) << "the Printing dialog is still there";

        const QSize area =
            expectedArea(QPageSize(QPageSize::A4).size(QPageSize::Point), printer->margins, 300);
        ASSERT_EQ(printJobs(), std::vector<std::string>{
                                   "PrintJob Laser \"Rulivane\" " + std::to_string(area.width()) +
                                   "x" + std::to_string(area.height()) + " pages=1"});
        const QString pdf = writeTemp(scratch, "sheet.pdf", printer->jobs[0].pdf);
        const PdfInfo info = pdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, 595.3, 0.5);
        EXPECT_NEAR(info.height, 841.9, 0.5);
        // The ruling on the sheet is the window's at the printable size,
        // from the printable area's corner.
        const QImage page = rasterise(pdf, 300);
        ASSERT_FALSE(page.isNull());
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
        win16::gdi::PrinterDc::setChunkHook([&](std::size_t drawn, std::size_t all) {
            chunks.push_back(drawn);
            total = all;
            if (chunks.size() == 2) c.cancel(hDlgPrint);
        });
        printWithOk();
        win16::gdi::PrinterDc::setChunkHook({});

        ASSERT_GT(total, 4 * win16::gdi::PrinterDc::kStrokesPerChunk);
        // The abort procedure ran between the chunks: nothing more was drawn
        // once it had seen the cancel.
        EXPECT_EQ(chunks.size(), 2u);
        EXPECT_TRUE(printer->jobs.empty());
        EXPECT_EQ(printJobs(), std::vector<std::string>{"PrintJob Laser \"Rulivane\" aborted"});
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
    ui::pump();
    EXPECT_FALSE(win16::user::windowExists(hwnd));
}

TEST_F(Printing, ARefusedJobIsReportedByTheSpooler) {
    auto printer = install("Laser", true);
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
    install("Laser", false);
    install("Inkjet", true);
    struct {
        bool useDefault, specific, portrait;
        QString description, listed, size;
        QStringList printers, sources;
    } seen{};
    printSetup(
        [&](HWND dlg) {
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
    EXPECT_EQ(pd.hDevMode, 0);
    EXPECT_EQ(pd.hDevNames, 0);
    EXPECT_EQ(pd.Flags, DWORD(0x804C));
}

TEST_F(Printing, PrintSetupChoiceReachesTheNextPrint) {
    auto laser = install("Laser", true);
    auto inkjet = install("Inkjet", false);
    printSetup(
        [](HWND dlg) {
            choose(dlg, 1136, "Inkjet on TEST:");
            ui::click(GetDlgItem(dlg, 1057));
            choose(dlg, 1137, QPageSize(QPageSize::Letter).name());
        },
        IDOK);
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
    EXPECT_EQ(shown, "Inkjet on TEST:");
    EXPECT_TRUE(laser->jobs.empty());
    ASSERT_EQ(inkjet->jobs.size(), 1u);
    EXPECT_EQ(inkjet->jobs[0].options.orientation, QPageLayout::Landscape);
    ASSERT_EQ(printJobs().size(), 1u);
    // DrawGraph had a page wider than high: Letter turned.
    const QSizeF letter = QPageSize(QPageSize::Letter).size(QPageSize::Point);
    const QMarginsF turned(36, 18, 36, 18);
    EXPECT_EQ(areaOf(printJobs()[0]), expectedArea(letter.transposed(), turned, 300));
    const PdfInfo info = pdfInfo(writeTemp(scratch, "landscape.pdf", inkjet->jobs[0].pdf));
    EXPECT_EQ(info.pages, 1);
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
    const HGLOBAL devMode = pd.hDevMode, devNames = pd.hDevNames;

    // Print Setup changed back, then cancelled.
    printSetup(
        [](HWND dlg) {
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
                EXPECT_EQ(textOf(print, 1088), "Default Printer (Laser on TEST:)");
                ui::click(GetDlgItem(print, IDCANCEL));
            });
        run(Print, steps);
    }
    EXPECT_EQ(pd.hDevMode, devMode);
    EXPECT_EQ(pd.hDevNames, devNames);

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

// ------------------------------------------------------------------ the PDF file destination

// Answers the file dialog with a path (empty: Cancel).
void answerFileDialog(const QString &path) {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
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
        EXPECT_EQ(job.rfind("PrintJob PDF File \"Rulivane\" ", 0), 0u) << job;
        if (c.written) {
            EXPECT_NE(job.find(" pages=1"), std::string::npos) << job;
            const PdfInfo info = pdfInfo(path);
            const QSizeF sheet = pdfFilePrinter()->defaultPageSize().size(QPageSize::Point);
            EXPECT_EQ(info.pages, 1);
            EXPECT_NEAR(info.width, sheet.width(), 0.5);
            EXPECT_NEAR(info.height, sheet.height(), 0.5);
        } else {
            EXPECT_NE(job.find(c.outcome), std::string::npos) << job;
            if (!path.isEmpty()) {
                EXPECT_FALSE(QFile::exists(path));
            }
        }
        EXPECT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box && !boxes.empty()) {
            EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
            EXPECT_NE(boxes[0].text.find(QDir::toNativeSeparators(path).toStdString()),
                      std::string::npos);
        }
        EXPECT_FALSE(win16::user::windowExists(hDlgPrint));
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
    }
}

// ------------------------------------------------------------------ a CUPS server of our own

class CupsPrinting : public Printing {
  protected:
    void SetUp() override {
        Printing::SetUp();
        if (!server.start()) GTEST_SKIP() << "cannot run a CUPS server here: " << server.whyNot();
        server.useInThisProcess();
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
    std::vector<std::string> names;
    for (const auto &p : win16::commdlg::availablePrinters())
        names.push_back(p->name().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"RulOther", "RulTest", "PDF File"}));
    auto printer = win16::commdlg::defaultPrinter();
    EXPECT_EQ(printer->name(), "RulTest");
    EXPECT_EQ(printer->description(), "Rulivane Test on RulTest");
    QStringList sizes;
    for (const QPageSize &s : printer->pageSizes())
        sizes.append(s.key());
    EXPECT_EQ(sizes, QStringList({"A4", "Letter", "A5"}));
    EXPECT_EQ(printer->resolutions(), QList<int>({150, 300, 600}));
    EXPECT_EQ(printer->defaultResolution(), 300);
    QStringList sources;
    for (const auto &s : printer->sources())
        sources.append(s.name);
    EXPECT_EQ(sources.size(), 3);
    EXPECT_FALSE(printer->defaultSource().isEmpty());
    const QMarginsF m = printer->printableMargins(QPageSize(QPageSize::A4));
    EXPECT_NEAR(m.left(), 18, 0.5);
    EXPECT_NEAR(m.top(), 36, 0.5);

    // CUPS stops: its printers are simply gone.
    server.stop();
    names.clear();
    for (const auto &p : win16::commdlg::availablePrinters())
        names.push_back(p->name().toStdString());
    EXPECT_EQ(names, std::vector<std::string>{"PDF File"});
    EXPECT_EQ(win16::commdlg::defaultPrinter()->name(), "PDF File");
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

TEST_F(CupsPrinting, OptionsTakeQtsPageSetup) {
    auto pageSetup = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == win16::commdlg::kPageSetupDialogName && w->isVisible())
                return static_cast<QDialog *>(w);
        return static_cast<QDialog *>(nullptr);
    };
    bool landscapeAfter = false;
    QString sizeAfter;
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print Setup", &dlg), "the Print Setup dialog")
        .then([&] { ui::click(GetDlgItem(dlg, 1024)); })
        .waitFor([&] { return pageSetup() != nullptr; }, "Qt's page set-up")
        .then([&] {
            QDialog *qt = pageSetup();
            auto *landscape = qt->findChild<QRadioButton *>("landscape");
            auto *sizes = qt->findChild<QComboBox *>("pageSizeCombo");
            ASSERT_TRUE(landscape && sizes);
            landscape->click();
            sizes->setCurrentIndex(sizes->findText("US Letter"));
            qt->accept();
        })
        .then([&] {
            landscapeAfter = checked(dlg, 1057);
            sizeAfter = textOf(dlg, 1137);
            ui::click(GetDlgItem(dlg, IDCANCEL));
        });
    run(PrintSetup, steps);
    EXPECT_TRUE(landscapeAfter);
    EXPECT_EQ(sizeAfter, "US Letter"); // the driver's name for it
}

} // namespace
