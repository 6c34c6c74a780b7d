// Printing through a CUPS server of the test's own with PDF printers: the
// queues offered with what their drivers say, the sheet reaching the printer
// upright and turned, refused jobs, the printer's own settings reaching the
// job, and a hung server that cannot freeze the window.
#include "program/print_fixture.h"

#include "win16/commdlg/options_dialog.h"
#include "win16/commdlg/spooler.h"
#include "win16/user/control.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <thread>

namespace {

using namespace printing;
using win16::commdlg::pdfFilePrinter;

// ------------------------------------------------------------------ a CUPS server of our own

class CupsPrinting : public Printing {
  protected:
    // Each test gets a running CUPS server with two PDF-writing queues. RulTest is added with true
    // and RulOther with false, and the first test expects RulTest to be the default. Where the
    // server cannot be started, the test is skipped with the server's reason rather than failed.
    void SetUp() override {
        Printing::SetUp();
        if (!server.start()) GTEST_SKIP() << "cannot run a CUPS server here: " << server.whyNot();
        // The process is pointed at this server before any queue is added, so readPrinters and
        // every job in the tests reach it.
        server.useInThisProcess();
        // A failed add streams the server's own log, which is the only record of why lpadmin
        // refused.
        ASSERT_TRUE(server.addPrinter("RulTest", "Rulivane Test", out("RulTest.pdf"), true))
            << server.log();
        ASSERT_TRUE(server.addPrinter("RulOther", "Rulivane Other", out("RulOther.pdf"), false))
            << server.log();
    }
    // Teardown runs in the reverse order of SetUp. The server is stopped first, and then the
    // process is pointed at a socket under scratch that nothing serves. This keeps later tests
    // from listing any CUPS queues.
    void TearDown() override {
        server.stop();
        CupsServer::useNoServer(scratch / "no-cups.sock");
        Printing::TearDown();
    }
    // This is where a queue's PDF lands, under the server's directory in out/. The same path is
    // given to addPrinter and later read back by pdfInfo and rasterise.
    std::string out(const std::string &name) const { return server.directory() + "/out/" + name; }

    // There is one server per test: started in SetUp, stopped in TearDown, and stopped early by
    // tests that simulate its loss.
    CupsServer server;
};

// Queues are listed before the PDF File destination, and the default printer is not ready until it
// is readied. Its sizes, resolutions, sources and margins come from the queue's driver.
TEST_F(CupsPrinting, QueuesAreOfferedWithWhatTheirDriverSays) {
    win16::commdlg::PrinterList list = win16::commdlg::readPrinters({});
    std::vector<std::string> names;
    for (const auto &p : list.printers)
        names.push_back(p->name().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"RulOther", "RulTest", "PDF File"}));
    EXPECT_TRUE(list.problem.isEmpty()) << list.problem.toStdString();
    EXPECT_EQ(list.defaultPrinter->name(), "RulTest");
    EXPECT_EQ(list.defaultPrinter->description(), "Rulivane Test on RulTest");
    EXPECT_FALSE(list.defaultPrinter->ready()) << "what it can do is read when it is chosen";
    QString reason;
    // readied fills in what the printer can do. On failure it returns nothing and leaves the cause
    // in reason, which the assertion prints.
    auto printer = list.defaultPrinter->readied({}, reason);
    ASSERT_TRUE(printer) << reason.toStdString();
    EXPECT_EQ(printer->description(), "Rulivane Test on RulTest");
    QStringList sizes;
    for (const QPageSize &s : printer->pageSizes())
        sizes.append(s.key());
    // The test queue's driver offers these three sizes in this order, with A4 as its default.
    EXPECT_EQ(sizes, QStringList({"A4", "Letter", "A5"}));
    EXPECT_EQ(printer->defaultPageSize().key(), "A4");
    EXPECT_EQ(printer->resolutions(), QList<int>({150, 300, 600}));
    EXPECT_EQ(printer->defaultResolution(), 300);
    QStringList sources;
    for (const auto &s : printer->sources())
        sources.append(s.name);
    EXPECT_EQ(sources.size(), 3);
    EXPECT_FALSE(printer->defaultSource().isEmpty());
    // The printable margins on A4 are 18 points left and right and 36 points top and bottom. The
    // checks allow half a point either way.
    const QMarginsF m = printer->printableMargins(QPageSize(QPageSize::A4));
    EXPECT_NEAR(m.left(), 18, 0.5);
    EXPECT_NEAR(m.top(), 36, 0.5);
    EXPECT_NEAR(m.right(), 18, 0.5);
    EXPECT_NEAR(m.bottom(), 36, 0.5);

    // CUPS stops: its printers are simply gone, and that is no problem.
    server.stop();
    // The list is read again after the stop. Only the PDF File destination remains, it becomes the
    // default, and a missing server is not reported as a problem.
    list = win16::commdlg::readPrinters({});
    names.clear();
    for (const auto &p : list.printers)
        names.push_back(p->name().toStdString());
    EXPECT_EQ(names, std::vector<std::string>{"PDF File"});
    EXPECT_EQ(list.defaultPrinter->name(), "PDF File");
    EXPECT_TRUE(list.problem.isEmpty()) << list.problem.toStdString();
}

// Two jobs are printed. The first is portrait on the default queue; the second is landscape on
// RulOther, chosen in Print Setup. Each job is checked three ways: the journal's drawing area, the
// PDF's page size in points, and a 300 dpi rendering compared against the reference drawing.
TEST_F(CupsPrinting, TheSheetReachesTheCupsPrinterUprightAndTurned) {
    // Portrait on the default printer.
    printWithOk();
    // waitForJobs holds the test until the server has finished with the job, so the PDF exists
    // before it is read.
    ASSERT_TRUE(server.waitForJobs()) << server.log();
    ASSERT_EQ(printJobs().size(), 1u);
    const QSize upright = areaOf(printJobs()[0]);
    const QString portraitPdf = QString::fromStdString(out("RulTest.pdf"));
    PdfInfo info = pdfInfo(portraitPdf);
    EXPECT_EQ(info.pages, 1);
    // 595.3 by 841.9 points is A4 upright.
    EXPECT_NEAR(info.width, 595.3, 0.5);
    EXPECT_NEAR(info.height, 841.9, 0.5);
    EXPECT_LT(upright.width(), upright.height());
    QImage page = rasterise(portraitPdf, 300);
    ASSERT_FALSE(page.isNull());
    // The drawing is expected at the printable area's top-left corner. At 300 dpi, the 18-point
    // margin is 18 × 300 / 72 = 75 pixels across, and the 36-point margin is 150 pixels down. Less
    // than 1% of the pixels may differ.
    EXPECT_LT(mismatch(page, QPoint(75, 150), reference(upright.width(), upright.height())), 0.01);

    // Landscape on the other printer, chosen in Print Setup.
    printSetup(
        [](HWND dlg) {
            // The printer is chosen by its entry in the list 1136, and then 1057 is clicked, which
            // gives this job its landscape orientation.
            choose(dlg, 1136, "Rulivane Other on RulOther");
            ui::click(GetDlgItem(dlg, 1057));
        },
        IDOK);
    // The journal is emptied so that the only entry it holds afterwards is the landscape job.
    win16::journal::clear();
    printWithOk();
    ASSERT_TRUE(server.waitForJobs()) << server.log();
    ASSERT_EQ(printJobs().size(), 1u);
    // rfind with position 0 succeeds only at the start, so this checks that the entry begins with
    // the RulOther job.
    EXPECT_EQ(printJobs()[0].rfind("PrintJob RulOther ", 0), 0u) << printJobs()[0];
    const QSize turned = areaOf(printJobs()[0]);
    EXPECT_GT(turned.width(), turned.height());
    const QString landscapePdf = QString::fromStdString(out("RulOther.pdf"));
    info = pdfInfo(landscapePdf);
    EXPECT_EQ(info.pages, 1);
    // The PDF page itself is turned: 841.9 points wide and 595.3 points high.
    EXPECT_NEAR(info.width, 841.9, 0.5);
    EXPECT_NEAR(info.height, 595.3, 0.5);
    page = rasterise(landscapePdf, 300);
    ASSERT_FALSE(page.isNull());
    // Turned, the sheet's 36-point margins are left and right.
    EXPECT_LT(mismatch(page, QPoint(150, 75), reference(turned.width(), turned.height())), 0.01);
}

// In each case the server refuses the job: in one, the queue stops accepting before Print; in the
// other, the queue is deleted while the Print dialog is open, after the list was read. Each case
// expects one spooler message box naming the printer, one failed job in the journal, and the main
// window enabled again.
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
        // The boxes and the journal belong to the fixture and outlive a case, so they are cleared
        // so that the counts below cover this case alone.
        boxes.clear();
        win16::journal::clear();
        c.before();
        ui::Steps steps;
        HWND dlg = 0;
        // The steps wait for the Print dialog, run the case's disruption, and then press OK so the
        // job is attempted.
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
        // A failed job must still give the main window back.
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
    }
}

// ------------------------------------------------------------------ the printer's own settings

const QString kTestOptions = "Rulivane Test on RulTest";
// These are the captions the options dialog takes for each CUPS queue, the same text as the
// queue's entry in the printer list.
const QString kOtherOptions = "Rulivane Other on RulOther";

// The drop-down list of the option labelled so, 0 if there is none.
int optionList(HWND dlg, const QString &label) {
    // Labels are numbered upward from kFirstOptionLabel, and the loop stops at the first id with
    // no control. A label's list sits at the same offset from kFirstOptionList. For example, if
    // "Color Mode:" is kFirstOptionLabel + 1, its list is kFirstOptionList + 1. Mnemonic
    // ampersands are removed before comparing.
    for (int i = 0; GetDlgItem(dlg, win16::commdlg::kFirstOptionLabel + i); ++i)
        if (textOf(dlg, win16::commdlg::kFirstOptionLabel + i).remove('&') == label + ":")
            return win16::commdlg::kFirstOptionList + i;
    // A result of 0 means no label matched. The options test uses this to tell that an option is
    // not offered at all.
    return 0;
}

// In the options dialog: two-sided printing set to `sides`, then the button.
std::function<void(HWND)> twoSided(const char *sides, int button = IDOK) {
    // sides and button are captured by value, because the returned function runs later, during the
    // dialog.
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
    // The test PPD is copied line by line, omitting one option's block from its "*OpenUI *name"
    // line to its "*CloseUI: *name" line.
    std::ifstream in(CupsServer::testPpd());
    const std::string path = dir / ("without-" + option + ".ppd");
    std::ofstream out(path);
    bool skipping = false;
    for (std::string line; std::getline(in, line);) {
        // skipping is set before the line is written and cleared after it, so both the OpenUI and
        // CloseUI lines are left out along with everything between them.
        if (line.rfind("*OpenUI *" + option, 0) == 0) skipping = true;
        if (!skipping) out << line << '\n';
        if (line.rfind("*CloseUI: *" + option, 0) == 0) skipping = false;
    }
    // The output stream is closed as the function returns, so the file is complete by the time the
    // caller gives it to lpadmin.
    return path;
}

// Options from Print Setup shows the queue's own settings at their defaults, in the setup dialog's
// font and button class. Long Edge and Grayscale are chosen, the next Print Setup shows them
// again, and the job carries them, while an option left at its default is not sent.
TEST_F(CupsPrinting, OptionsShowThePrintersSettingsAndTheChoiceReachesTheJob) {
    // installed starts true, and sameFont and sameButtons start false. If look never runs, the
    // checks after run therefore fail instead of passing on defaults.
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
        // An option absent from the dialog gives 0. Duplex Unit describes the printer's hardware,
        // not a job, so it is expected to be missing.
        seen.installed = optionList(options, "Duplex Unit") != 0;
        seen.duplexNow = textOf(options, duplex);
        seen.colorNow = textOf(options, color);
        // The options dialog is expected to take the setup dialog's font, and at 231 the same
        // class for its OK button.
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
            // The options are read and then cancelled, and Print Setup is cancelled too, so this
            // look changes nothing that is stored.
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
    // The driver's keys for the choices are expected here: Long Edge is sent as DuplexNoTumble and
    // Grayscale as Gray.
    EXPECT_EQ(valueOf(job, "Duplex"), "DuplexNoTumble") << where;
    EXPECT_EQ(valueOf(job, "ColorModel"), "Gray") << where;
    EXPECT_EQ(valueOf(job, "TonerSave"), "<none>") << "a default was sent as a choice";
    EXPECT_EQ(valueOf(job, "job-state"), "completed");
}

// Long Edge is chosen in each case, and then Options or Print Setup is left in a different way. In
// none of them may the choice reach the job: the setting is either dropped or belongs to a printer
// that is no longer chosen.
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
        // pd is cleared and refilled as the fixture's Print expects, so no printer or settings
        // from an earlier case carry into this one.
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
        // The queue is identified by the "/printers/<name>" part of the job's printer URI.
        EXPECT_NE(valueOf(job, "job-printer-uri").find("/printers/" + c.printer), std::string::npos)
            << valueOf(job, "job-printer-uri");
        EXPECT_EQ(valueOf(job, "Duplex"), "<none>");
    }
}

// RulOther's default colour is set to Gray, a raw queue without a PPD is added, and a non-default
// Laser test printer is installed. The printers are then chosen one after another in a single
// Print Setup, and the test records what each one's options offer.
TEST_F(CupsPrinting, TheOptionsFollowThePrinterChosen) {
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
    auto open = [&](const QString &entry, const QString &caption) {
        // entry is captured by value because open's parameter is gone by the time run executes the
        // steps. seen, setup and options live in the test, so they are captured by reference.
        steps.then([&, entry] { choose(setup, 1136, entry); }).then([&] {
            seen.push_back({});
            seen.back().optionsEnabled = enabled(setup, 1024);
            if (seen.back().optionsEnabled) ui::click(GetDlgItem(setup, 1024));
        });
        // An empty caption marks a printer whose Options button is expected to be disabled, so no
        // options dialog is awaited.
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
    steps.waitFor(dialogShown("Print Setup", &setup), "the Print Setup dialog");
    open("Rulivane Other on RulOther", kOtherOptions);
    open("Rulivane Test on RulTest", kTestOptions);
    open("Rulivane Raw on RulRaw", "Rulivane Raw on RulRaw");
    open("Laser on TEST:", {});
    open("PDF File on FILE:", {});
    steps.then([&] { ui::click(GetDlgItem(setup, IDCANCEL)); });
    run(PrintSetup, steps);
    // There is one entry per open call, in the order the printers were chosen.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].caption, kOtherOptions);
    // RulOther shows Grayscale because lpadmin made Gray its queue default at the start of the
    // test.
    EXPECT_EQ(seen[0].color, "Grayscale");
    EXPECT_EQ(seen[1].caption, kTestOptions);
    EXPECT_EQ(seen[1].color, "Color");
    EXPECT_EQ(seen[2].caption, "Rulivane Raw on RulRaw");
    // The raw queue still opens an options dialog, but with no option lists.
    EXPECT_FALSE(seen[2].lists);
    EXPECT_FALSE(seen[3].optionsEnabled) << "a printer without settings of its own";
    EXPECT_FALSE(seen[4].optionsEnabled) << "the PDF file destination";
    EXPECT_TRUE(boxes.empty());
}

// Print Setup chooses RulOther, and then the queue is deleted. Print must report the lost printer
// before its dialog appears, fall back to RulTest and show it, and send nothing once cancelled.
TEST_F(CupsPrinting, APrinterGoneSinceSetupIsNamedAndNothingMovesUnseen) {
    printSetup([](HWND dlg) { choose(dlg, 1136, "Rulivane Other on RulOther"); }, IDOK);
    ASSERT_TRUE(server.run({"lpadmin", "-x", "RulOther"}));
    QString shown;
    // 99 cannot equal the expected count, so the check fails if the step never ran.
    std::size_t boxesBefore = 99;
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog").then([&] {
        boxesBefore = boxes.size();
        shown = textOf(dlg, 1088);
        ui::click(GetDlgItem(dlg, IDCANCEL));
    });
    run(Print, steps);
    EXPECT_EQ(boxesBefore, 1u) << "the box comes before the Print dialog";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
    EXPECT_NE(boxes[0].text.find("RulOther"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("Rulivane Test on RulTest"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(shown, "Rulivane Test on RulTest");
    EXPECT_TRUE(server.jobs().empty());
}

// The server is stopped while Print Setup is open, and then Options is pressed. The settings
// cannot be read, so a spooler message box reports it, no options dialog opens, and the cancelled
// setup stores no device mode.
TEST_F(CupsPrinting, SettingsThatCannotBeHadAreReportedAndNothingIsSent) {
    // The options cannot be read: the server has gone.
    bool optionsShown = false;
    printSetup(
        [&](HWND dlg) {
            server.stop();
            ui::click(GetDlgItem(dlg, 1024));
            // The options dialog's caption is looked for straight after the click.
            optionsShown = dialogCaptioned(kTestOptions) != 0;
        },
        IDCANCEL);
    EXPECT_FALSE(optionsShown);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
    EXPECT_NE(boxes[0].text.find("The settings of Rulivane Test on RulTest cannot be read"),
              std::string::npos)
        << boxes[0].text;
    EXPECT_EQ(pd.hDevMode, 0);
}

// Short Edge is stored for RulTest, and then the queue's driver is replaced with one lacking the
// Duplex option. Printing must name the printer and the setting, record a failed job, and send
// nothing to the server.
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
    EXPECT_TRUE(server.jobs().empty());
}

// A server that takes the connection and then never answers: the window
// goes on taking its messages, Cancel in the Printing dialog ends the
// hand-off at once (long before a silence limit of a minute), and without
// it the job is reported, as one whose fate is not known, after the silence
// limit rather than the print system's own minute. A job cancelled after
// the server had the document is told at once to be one that may still
// print; once the server answers again, it is cancelled and does not.
TEST_F(CupsPrinting, AHungServerCannotFreezeTheWindow) {
    using Clock = std::chrono::steady_clock;
    // choices runs the job with a stored setting, so the hand-off first checks the settings with
    // the server and the hang can strike there.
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
        // Cancel is to end the wait itself, not to outlast a short limit.
        const win16::commdlg::ShortSilence silence(cancel ? std::chrono::milliseconds(60000)
                                                          : std::chrono::milliseconds(1500));
        // Settings for the choices case are stored before any hooks are set.
        if (c.choices)
            setupWithOptions(
                kTestOptions, twoSided("Long Edge"), [](HWND) {}, IDOK);
        boxes.clear();
        win16::journal::clear();
        // delivered counts the messages the main window receives. It is reset so that this case's
        // count shows the window was still served during the hang.
        delivered = 0;
        bool paused = false, cancelled = false;
        int ticks = 0;
        Clock::time_point pausedAt, reportedAt;
        // The chunk hook sees drawing progress. When the last chunk is drawn, the server is paused
        // once and the time is noted, so the hang begins at the hand-off, after drawing.
        win16::gdi::setChunkHook([&](std::size_t drawn, std::size_t total) {
            if (drawn == total && !paused) {
                server.pause();
                paused = true;
                pausedAt = Clock::now();
            }
        });
        // Each message box is recorded with its time and then dismissed with OK, so the print run
        // is not held up by it.
        win16::user::setMessageBoxHook([&](HWND box) {
            reportedAt = Clock::now();
            boxes.push_back(*win16::user::messageBoxInfo(box));
            ui::click(GetDlgItem(box, IDOK));
        });
        // Input meanwhile: a message posted to the main window now and then.
        QTimer input;
        // Nothing is posted before the pause. Once the server is paused, each 50 ms tick posts
        // WM_USER. In the cancel case, the third tick after the pause presses Cancel in the
        // printing dialog, about 150 ms into the hang.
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
            // The queue is disabled so that the job the server makes of the document waits there,
            // and is seen as cancelled instead of printed.
            ASSERT_TRUE(server.run({"cupsdisable", "RulTest"}));
        }
        // The jobs of earlier cases are counted so that only this case's jobs are judged later.
        const std::size_t jobsBefore = server.jobs().size();
        Clock::time_point cancelledAt;
        // This slot is connected after the one that presses Cancel, so on the same timeout Qt runs
        // it second. cancelledAt is therefore the tick of the click.
        QObject::connect(&input, &QTimer::timeout, [&] {
            if (cancelled && cancelledAt == Clock::time_point()) cancelledAt = Clock::now();
        });
        printWithOk();
        const Clock::time_point returnedAt = Clock::now();
        input.stop();
        // The hook is cleared before the server resumes, so no later drawing pauses the server
        // again.
        win16::gdi::setChunkHook({});
        server.resume();
        std::vector<CupsServer::Attributes> jobs;
        if (cancel) {
            // The job the server makes of the document once it answers
            // again is cancelled.
            for (int i = 0; i < 200; ++i) {
                // The test polls up to 200 times, 50 ms apart, about 10 s, for a new job that has
                // reached the canceled state.
                jobs = server.jobs();
                if (jobs.size() > jobsBefore && valueOf(jobs.back(), "job-state") == "canceled")
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // The queue is enabled again for the cases that follow.
            ASSERT_TRUE(server.run({"cupsenable", "RulTest"}));
        }
        ASSERT_TRUE(server.waitForJobs()) << server.log();
        jobs = server.jobs();
        // Earlier cases' jobs are dropped. min keeps the erase within the list if it holds fewer
        // jobs than before.
        jobs.erase(jobs.begin(), jobs.begin() + std::min(jobsBefore, jobs.size()));

        ASSERT_TRUE(paused);
        EXPECT_GT(delivered, 0) << "the window took no message while the server hung";
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
        // The printing dialog must be gone once Print returns.
        EXPECT_FALSE(win16::user::windowExists(hDlgPrint));
        if (cancel) {
            EXPECT_TRUE(cancelled);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, win16::commdlg::kSpoolerCaption);
            EXPECT_NE(boxes[0].text.find("\"Rulivane\" may still be printed on Rulivane Test on "
                                         "RulTest"),
                      std::string::npos)
                << boxes[0].text;
            // With the 60 s limit, both the report and Print's return must come within 30 s of the
            // Cancel click.
            EXPECT_LT(reportedAt - cancelledAt, silence.limit() / 2);
            EXPECT_EQ(printJobs(),
                      std::vector<std::string>{"PrintJob RulTest \"Rulivane\" aborted"});
            EXPECT_LT(returnedAt - cancelledAt, silence.limit() / 2);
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
            // With the 1.5 s limit, the failure must be reported within 21.5 s of the pause.
            EXPECT_LT(reportedAt - pausedAt, silence.limit() + std::chrono::seconds(20));
            // Still taking messages halfway through the wait.
            EXPECT_GT(lastDelivered - pausedAt, silence.limit() / 2);
            EXPECT_EQ(printJobs(),
                      std::vector<std::string>{"PrintJob RulTest \"Rulivane\" failed"});
        }
    }
}

} // namespace
