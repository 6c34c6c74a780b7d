// A printed job: one sheet filling the printable area, Cancel and a close
// request during the page, a job the printer refuses, and the PDF file
// destination writing the chosen file or saying what it cannot write.
#include "program/print_fixture.h"

#include "win16/commdlg/file_prompt.h"
#include "win16/commdlg/spooler.h"
#include "win16/gdi/painter_dc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using namespace printing;
using win16::commdlg::pdfFilePrinter;

// ------------------------------------------------------------------ the job

TEST_F(Printing, OneSheetFillsThePrintableArea) {
    auto printer = install("Laser", true);
    struct During {
        bool windowDisabled = false, printingShown = false;
    } during;
    // The chunk hook runs while the page is being drawn, so it samples the window and the Printing
    // dialog mid-job; each chunk overwrites the previous sample.
    win16::gdi::setChunkHook([&](std::size_t, std::size_t) {
        during.windowDisabled = !win16::user::widgetOf(hwnd)->isEnabled();
        during.printingShown = hDlgPrint && win16::user::widgetOf(hDlgPrint)->isVisible();
    });
    // Both the lin-log (1) and polar (0) rulings are printed, each pass starting from a cleared
    // printer, journal and enables list.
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
        // {0, 1}: the program disabled the main window once for the job and enabled it once
        // afterwards.
        EXPECT_EQ(enables, (std::vector<WPARAM>{0, 1}));
        EXPECT_FALSE(win16::user::windowExists(hDlgPrint)) << "the Printing dialog is still there";

        // A4 less the test printer's margins in whole dots at 300 dpi, the same figure the journal
        // line must carry.
        const QSize area =
            expectedArea(QPageSize(QPageSize::A4).size(QPageSize::Point), printer->margins, 300);
        ASSERT_EQ(printJobs(), std::vector<std::string>{
                                   "PrintJob Laser \"Rulivane\" " + std::to_string(area.width()) +
                                   "x" + std::to_string(area.height()) + " pages=1"});
        const QString pdf = writeTemp(scratch, "sheet.pdf", printer->jobs[0].pdf);
        const PdfInfo info = pdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        // 595.3 x 841.9 points is the whole A4 sheet, margins included, not the printable area.
        EXPECT_NEAR(info.width, 595.3, 0.5);
        EXPECT_NEAR(info.height, 841.9, 0.5);
        // The ruling on the sheet is the window's at the printable size,
        // from the printable area's corner.
        const QImage page = rasterise(pdf, 300);
        ASSERT_FALSE(page.isNull());
        // At 300 dpi, 75 and 150 dots are 18 and 36 points; under 1% of the dark pixels may lack a
        // partner within one pixel.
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
        // Records each chunk's count of strokes drawn and the total, and cancels in the Printing
        // dialog of the job under way as the second chunk is reported.
        win16::gdi::setChunkHook([&](std::size_t drawn, std::size_t all) {
            chunks.push_back(drawn);
            total = all;
            if (chunks.size() == 2) c.cancel(hDlgPrint);
        });
        printWithOk();
        win16::gdi::setChunkHook({});

        // More than four chunks' worth of strokes means the page would have gone on well past the
        // second chunk had the cancel not stopped it.
        ASSERT_GT(total, 4 * win16::gdi::PrinterDc::kStrokesPerChunk);
        // The abort procedure ran between the chunks: nothing more was drawn
        // once it had seen the cancel.
        EXPECT_EQ(chunks.size(), 2u);
        EXPECT_TRUE(printer->jobs.empty());
        EXPECT_EQ(printJobs(), std::vector<std::string>{"PrintJob Laser \"Rulivane\" aborted"});
        // bUserAbort set and hDlgPrint back to 0 show that the program's abort path ran and
        // removed its dialog.
        EXPECT_EQ(bUserAbort, 1);
        EXPECT_EQ(hDlgPrint, 0);
        EXPECT_EQ(enables, (std::vector<WPARAM>{0, 1})) << "the window is enabled once";
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(Printing, ACloseRequestDuringThePageIsDroppedAndTheJobCompletes) {
    auto printer = install("Laser", true);
    bool closedAsked = false, printingShown = false;
    // Only the first chunk asks to close, through the main window's widget as the close box would.
    win16::gdi::setChunkHook([&](std::size_t, std::size_t) {
        if (closedAsked) return;
        closedAsked = true;
        win16::user::widgetOf(hwnd)->close();
        // Sampled after close() returns, so it shows the Printing dialog outlived the request as
        // well as the window.
        printingShown = hDlgPrint && win16::user::widgetOf(hDlgPrint)->isVisible();
    });
    printWithOk();
    win16::gdi::setChunkHook({});
    EXPECT_TRUE(closedAsked);
    EXPECT_TRUE(printingShown);
    ASSERT_TRUE(win16::user::windowExists(hwnd)) << "the window went during the page";
    EXPECT_EQ(printer->jobs.size(), 1u);
    EXPECT_EQ(enables, (std::vector<WPARAM>{0, 1}));
    // Enabled again, the close box closes.
    win16::user::widgetOf(hwnd)->close();
    // The pump lets the close go through before the window is looked up.
    ui::pump();
    EXPECT_FALSE(win16::user::windowExists(hwnd));
}

TEST_F(Printing, ARefusedJobIsReportedByTheSpooler) {
    auto printer = install("Laser", true);
    // The test printer refuses the job with this text, which the spooler's box must quote along
    // with the job's title.
    printer->refusal = "The printer is out of paper.";
    printWithOk();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
    EXPECT_NE(boxes[0].text.find("\"Rulivane\""), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("The printer is out of paper."), std::string::npos);
    // MB_ICONHAND marks the box as an error; the fixture's message-box hook has already pressed
    // its OK.
    EXPECT_EQ(boxes[0].style, UINT(MB_OK | MB_ICONHAND));
    EXPECT_EQ(printJobs(), std::vector<std::string>{"PrintJob Laser \"Rulivane\" failed"});
    // The program's own steps ran to the end.
    EXPECT_EQ(enables, (std::vector<WPARAM>{0, 1}));
    EXPECT_FALSE(win16::user::windowExists(hDlgPrint));
}

// ------------------------------------------------------------------ the PDF file destination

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
    // outcome is checked only for unwritten cases; a written file is checked by its page count and
    // sheet size instead.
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
        // The prefix test ignores the rest of the line, which differs between the cases.
        EXPECT_EQ(job.rfind("PrintJob PDF File \"Rulivane\" ", 0), 0u) << job;
        if (c.written) {
            EXPECT_NE(job.find(" pages=1"), std::string::npos) << job;
            const PdfInfo info = pdfInfo(path);
            // The written sheet is compared with the PDF destination's own default page size in
            // points.
            const QSizeF sheet = pdfFilePrinter()->defaultPageSize().size(QPageSize::Point);
            EXPECT_EQ(info.pages, 1);
            EXPECT_NEAR(info.width, sheet.width(), 0.5);
            EXPECT_NEAR(info.height, sheet.height(), 0.5);
        } else {
            EXPECT_NE(job.find(c.outcome), std::string::npos) << job;
            if (!path.isEmpty()) {
                // A cancelled or failed write must leave no file at the path.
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

// A private tmpfs of `kilobytes` at `dir`, filled to the last block, in a
// mount namespace of this thread's own; false when the machine cannot.
bool mountFullDisk(const std::string &dir, int kilobytes) {
    // Only root can unshare a mount namespace and mount; other users get false before anything
    // changes.
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
    // Making every mount under / private keeps the tmpfs mounted below from propagating out of
    // this namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    ::mkdir(dir.c_str(), 0700);
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) != 0) return false;
    int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // Zero blocks of 4 KiB are written until a write fails; the disk counts as full only when that
    // failure is ENOSPC, and a failed open leaves open's errno, which gives false.
    char block[4096] = {};
    while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {
    }
    if (fd >= 0) ::close(fd);
    return errno == ENOSPC;
}

std::string modeOf(const std::string &path) {
    struct stat st {};
    // lstat does not follow links, so a link is reported as a link whatever it points to; a path
    // with nothing at it gives "none".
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
    // As root the scratch directory gets two character devices, null and full-dev.pdf, and
    // to-null.pdf, a link to null.
    if (root) {
        ASSERT_EQ(::mknod((scratch / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(::mknod((scratch / "full-dev.pdf").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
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
        // The full-disk case mounts a 64 KiB tmpfs at scratch/full; fullDisk is set only here and
        // later decides whether to check and unmount it.
        if (c.file.rfind("full/", 0) == 0 && !(fullDisk = mountFullDisk(scratch / "full", 64))) {
            std::printf("not run as no tmpfs can be mounted here: %s\n", c.what);
            continue;
        }
        boxes.clear();
        const std::string path = scratch / c.file;
        // Checking the path's state before the job makes the check after it meaningful.
        ASSERT_EQ(modeOf(path), c.before);
        ui::Steps steps;
        HWND dlg = 0;
        steps.waitFor(dialogShown("Print", &dlg), "the Print dialog")
            .then([&] { ui::click(GetDlgItem(dlg, IDOK)); })
            .waitFor(fileDialogShown, "the file name")
            .then([&] { answerFileDialog(QString::fromStdString(path)); });
        run(Print, steps);
        std::vector<std::string> spooler;
        // Only boxes with the spooler's caption count; the hook has already answered every box.
        for (const auto &box : boxes)
            if (box.caption == win16::commdlg::kSpoolerCaption) spooler.push_back(box.text);
        if (c.reason) {
            ASSERT_EQ(spooler.size(), 1u);
            EXPECT_NE(spooler[0].find(path), std::string::npos) << spooler[0];
            EXPECT_NE(spooler[0].find(c.reason), std::string::npos) << spooler[0];
        } else {
            // The streamed message reads spooler[0] only when the expectation fails, that is when
            // spooler is not empty.
            EXPECT_TRUE(spooler.empty()) << spooler[0];
        }
        EXPECT_EQ(modeOf(path), c.after);
        if (root) {
            // The device behind to-null.pdf must still be a device after every case.
            EXPECT_EQ(modeOf(scratch / "null"), "device");
        }
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
    }
    if (fullDisk) {
        // Only filler may remain in the tmpfs, so a failed write left no partial file; MNT_DETACH
        // unmounts it even while busy.
        QStringList left =
            QDir(QString::fromStdString(scratch / "full")).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, QStringList{QStringLiteral("filler")});
        ::umount2((scratch / "full").c_str(), MNT_DETACH);
    }
}

} // namespace
