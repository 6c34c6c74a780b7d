// The Print and Print Setup dialogs as the program runs them: what the Print
// dialog offers by its flags, the choices of Print Setup reaching the next
// job, Cancel keeping the earlier choice, and the options dialog laid out
// whole.
#include "win16/winhelp/help_engine.h"
#include "win16/winhelp/help_location.h"
#include "win16/winhelp/help_viewer.h"
#include "program/print_fixture.h"

#include "win16/commdlg/options_dialog.h"
#include "win16/commdlg/setup_dialog.h"
#include "win16/rc/resources.h"
#include "win16/user/control.h"
#include "win16/user/dialog.h"
#include "win16/user/dialog_manager.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

namespace {

using namespace printing;
using win16::commdlg::pdfFilePrinter;

// ------------------------------------------------------------------ the Print dialog

TEST_F(Printing, CancellingThePrintDialogPrintsNothing) {
    // Each way of closing the Print dialog without OK must leave no job, no disabled main window,
    // no printing dialog or DC, and no stored printer choice.
    struct Case {
        const char *how;
        std::function<void(HWND)> cancel;
    } cases[] = {
        {"Cancel button", [](HWND dlg) { ui::click(GetDlgItem(dlg, IDCANCEL)); }},
        {"Esc", [](HWND dlg) { ui::typeKey(ui::focusOf(dlg), Qt::Key_Escape); }},
        {"close box", [](HWND dlg) { win16::user::widgetOf(dlg)->close(); }},
    };
    // A default Laser test printer is installed once. Its jobs list is shared by all three cases
    // and must stay empty throughout.
    auto printer = install("Laser", true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        enables.clear();
        bUserAbort = 7; // Print must return before it touches this
        ui::Steps steps;
        HWND dlg = 0;
        // The steps wait for the dialog and then close it the case's way.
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

// In each case PrintDlg is called directly with the given Flags. The controls' states are read,
// and the dialog is cancelled. Print range, print-to-file and help follow the flags, while the
// printer, copies and quality shown come from the Laser test printer.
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
        // The trace shows the flag value of the failing case.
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
                // seen is filled as an aggregate, so the order of these reads must match the field
                // order of Seen.
                seen = {enabled(dlg, 1056), checked(dlg, 1056), enabled(dlg, 1057),
                        enabled(dlg, 1058), enabled(dlg, 1152), enabled(dlg, 1153),
                        visible(dlg, 1040), visible(dlg, 1038), enabled(dlg, 1024),
                        textOf(dlg, 1088),  textOf(dlg, 1154),  entriesOf(dlg, 1136),
                        textOf(dlg, 1136)};
            })
            .then([&] { ui::click(GetDlgItem(dlg, IDCANCEL)); });
        pd.Flags = c.flags;
        // Cancel makes PrintDlg return FALSE.
        EXPECT_FALSE(PrintDlg(&pd));
        // finished proves the reading step ran. Otherwise seen would still be all zero, and some
        // checks below would pass on it.
        EXPECT_TRUE(steps.finished());
        EXPECT_TRUE(seen.all && seen.allChecked);
        EXPECT_EQ(seen.selection, c.selection);
        EXPECT_EQ(seen.pages, c.pages);
        // The from and to fields are expected to be enabled exactly when the page-range button is.
        EXPECT_EQ(seen.from, c.pages);
        EXPECT_EQ(seen.to, c.pages);
        EXPECT_EQ(seen.printToFile, c.printToFile);
        EXPECT_EQ(seen.help, c.help);
        EXPECT_TRUE(seen.setup);
        EXPECT_EQ(seen.printer, "Default Printer (Laser on TEST:)");
        EXPECT_EQ(seen.copies, "1");
        // The quality list runs from the highest resolution down, and 300 dpi is preselected.
        EXPECT_EQ(seen.qualities, QStringList({"600 dpi", "300 dpi", "150 dpi"}));
        EXPECT_EQ(seen.quality, "300 dpi");
    }
}

// In the Print dialog, 150 dpi is chosen, 3 copies are typed, and 1041 is clicked. The job is
// expected to carry 150 dpi, 3 copies and collation, with the drawing area computed at 150 dpi.
TEST_F(Printing, QualityAndCopiesReachTheJob) {
    auto printer = install("Laser", true);
    ui::Steps steps;
    HWND dlg = 0;
    steps.waitFor(dialogShown("Print", &dlg), "the Print dialog")
        .then([&] { choose(dlg, 1136, "150 dpi"); })
        .then([&] {
            SetFocus(GetDlgItem(dlg, 1154));
            QWidget *copies = widgetOf(dlg, 1154);
            // End then Backspace removes the single "1" the copies field starts with, so the typed
            // 3 stands alone.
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
    // The drawing area is expected to be A4 less the printer's margins, at the chosen 150 dpi.
    EXPECT_EQ(areaOf(printJobs()[0]),
              expectedArea(QPageSize(QPageSize::A4).size(QPageSize::Point), printer->margins, 150));
    // The program still sends one page; the copies are the printer's.
    EXPECT_EQ(pdfInfo(writeTemp(scratch, "job.pdf", printer->jobs[0].pdf)).pages, 1);
}

// For a printer that cannot make copies, both the copies field and 1041 are disabled.
TEST_F(Printing, CopiesAreNotOfferedByAPrinterThatCannotMakeThem) {
    auto printer = install("Plotter", true);
    printer->copies = false;
    // Both start true, so the checks fail if the step never ran.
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

// ------------------------------------------------------------------ Print Setup

TEST_F(Printing, PrintSetupBeforeAnyPrintStartsFromTheDefaultPrinter) {
    // Inkjet is installed as the default after Laser. Print Setup is opened before any Print and
    // cancelled; it must start from Inkjet and store nothing.
    install("Laser", false);
    install("Inkjet", true);
    struct {
        bool useDefault, specific, portrait;
        QString description, listed, size;
        QStringList printers, sources;
    } seen{};
    printSetup(
        [&](HWND dlg) {
            // seen is filled as an aggregate, in the field order of the anonymous struct.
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
    // Printers appear in install order, with the PDF File destination last.
    EXPECT_EQ(seen.printers,
              QStringList({"Laser on TEST:", "Inkjet on TEST:", "PDF File on FILE:"}));
    EXPECT_EQ(seen.size, "A4");
    EXPECT_EQ(seen.sources, QStringList({"Upper Tray", "Manual Feed"}));
    EXPECT_EQ(pd.hDevMode, 0);
    EXPECT_EQ(pd.hDevNames, 0);
    // After a cancelled Print Setup the flags read exactly this value, and both handles stay 0.
    EXPECT_EQ(pd.Flags, DWORD(0x804C));
}

// Print Setup chooses Inkjet, landscape and Letter. The next Print must show Inkjet and send a
// turned Letter page to it alone.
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
    // QMarginsF takes left, top, right, bottom, so the turned sheet has 36-point margins left and
    // right.
    const QMarginsF turned(36, 18, 36, 18);
    EXPECT_EQ(areaOf(printJobs()[0]), expectedArea(letter.transposed(), turned, 300));
    const PdfInfo info = pdfInfo(writeTemp(scratch, "landscape.pdf", inkjet->jobs[0].pdf));
    EXPECT_EQ(info.pages, 1);
    // Letter is 612 by 792 points; turned, the PDF page is 792 wide and 612 high.
    EXPECT_NEAR(info.width, 792, 0.5);
    EXPECT_NEAR(info.height, 612, 0.5);
}

// Inkjet landscape is stored first. Two later changes back to the default printer are abandoned,
// once by cancelling Print Setup and once by cancelling the Print dialog after an accepted Setup.
// The stored handles and the next job must still be the first choice.
TEST_F(Printing, CancelKeepsTheEarlierChoice) {
    auto laser = install("Laser", true);
    auto inkjet = install("Inkjet", false);
    printSetup(
        [](HWND dlg) {
            choose(dlg, 1136, "Inkjet on TEST:");
            ui::click(GetDlgItem(dlg, 1057));
        },
        IDOK);
    // The handle values are kept, so the checks below compare identity and not just content.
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
                // Within this showing, the Print dialog reflects the accepted Setup before it is
                // cancelled.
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

// With no Print Setup beforehand, choosing Inkjet through the Print dialog's Setup sends this job
// to Inkjet.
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

// ------------------------------------------------------------------ the options dialog's layout

// Options as a printer gives them: count options in the named groups, in
// turn, each with the given choices.
std::vector<win16::commdlg::PrinterOption>
someOptions(int count, QStringList groups, QStringList choices, const QString &label = "Setting") {
    // Option i gets key "Option<i>" and text "<label> <i>". Each choice's key is its text in upper
    // case, and the first choice is the default.
    std::vector<win16::commdlg::PrinterOption> list;
    for (int i = 0; i < count; ++i) {
        win16::commdlg::PrinterOption o;
        o.key = QString("Option%1").arg(i);
        o.text = QString("%1 %2").arg(label).arg(i);
        // This spreads options evenly over the groups in order. With 3 options and 2 groups, i =
        // 0, 1, 2 gives indices 0, 2/3 = 0 and 4/3 = 1.
        o.group = groups[i * groups.size() / count];
        for (const QString &c : choices)
            o.choices.append({c.toUpper(), c});
        o.defaultChoice = o.choices.first().key;
        list.push_back(o);
    }
    return list;
}

// F1 in Print, Print Setup and the printer's Options opens the program's
// help (the file named after the program) at the topic named after the
// dialog, with the dialog left open.
TEST_F(Printing, F1InTheDialogsOpensTheirHelpTopics) {
    using win16::winhelp::HelpEngine;
    // setHelpDirectory returns the previous directory, so it can be put back after the run.
    const QString savedHelp =
        win16::winhelp::setHelpDirectory(QStringLiteral(RULIVANE_SOURCE_DIR "/res/help"));
    const QString savedName = QCoreApplication::applicationName();
    // The help file is found by the application's name, so it is set for the test and restored
    // afterwards.
    QCoreApplication::setApplicationName(QStringLiteral("Rulivane"));
    auto laser = install("Laser", true);
    // The Laser printer is given two settings so that its Options button is enabled and the third
    // dialog can be reached.
    laser->settings = someOptions(2, {"General"}, {"Off", "On"});
    std::vector<std::string> topics;
    const auto f1 = [](HWND dlg) { PostMessage(dlg, WM_KEYDOWN, VK_F1, 0); };
    const auto helpShown = [] { return HelpEngine::instance().viewer() != nullptr; };
    // Each visit records the help window's title and whether the dialog stayed open. The help is
    // then quit, so the next helpShown waits for a fresh viewer.
    const auto note = [&](HWND dlg) {
        topics.push_back(HelpEngine::instance().viewer()->windowTitle().toStdString() +
                         (win16::user::widgetOf(dlg)->isVisible() ? "" : " (the dialog closed)"));
        HelpEngine::instance().quit();
    };
    ui::Steps steps;
    HWND print = 0, setup = 0, options = 0;
    steps.waitFor(dialogShown("Print", &print), "the Print dialog")
        .then([&] { f1(print); })
        .waitFor(helpShown, "help for Print")
        .then([&] {
            note(print);
            ui::click(GetDlgItem(print, 1024));
        })
        .waitFor(dialogShown("Print Setup", &setup), "the set-up dialog")
        .then([&] { f1(setup); })
        .waitFor(helpShown, "help for Print Setup")
        .then([&] {
            note(setup);
            ui::click(GetDlgItem(setup, 1024));
        })
        .waitFor(dialogShown("Laser on TEST:", &options), "the Options dialog")
        .then([&] { f1(options); })
        .waitFor(helpShown, "help for Options")
        .then([&] {
            note(options);
            ui::click(GetDlgItem(options, IDCANCEL));
        })
        .waitFor(dialogShown("Print Setup", &setup), "the set-up dialog again")
        .then([&] { ui::click(GetDlgItem(setup, IDCANCEL)); })
        .waitFor(dialogShown("Print", &print), "the Print dialog again")
        .then([&] { ui::click(GetDlgItem(print, IDCANCEL)); });
    run(Print, steps);
    // The name and directory are restored before the checks, so later tests see the originals.
    QCoreApplication::setApplicationName(savedName);
    win16::winhelp::setHelpDirectory(savedHelp);
    // The options dialog's F1 is expected to open the same topic as Print Setup.
    EXPECT_EQ(topics, (std::vector<std::string>{"Rulivane Help - Print (File Menu)",
                                                "Rulivane Help - Print Setup (File Menu)",
                                                "Rulivane Help - Print Setup (File Menu)"}));
    EXPECT_TRUE(laser->jobs.empty());
}

// An options dialog is built from the ZUM_SETUP template for several sets of options. It must keep
// that template's class and font, stay at or under 260 units tall, and keep every control inside
// the dialog and clear of the others. Each label and list must sit inside its group's frame, with
// the list right of its label, and each choice must fit its list where entries are expected whole.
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
        // The dialog procedure answers TRUE only to WM_INITDIALOG and ignores everything else.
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
            // A drop-down list is measured at its closed height. Its template height includes the
            // dropped list, which would overlap the controls below it.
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
            // Ids at or above kFirstGroup are group frames. They must be wide enough for their
            // title plus 8 pixels, and they are left out of the overlap check because they enclose
            // other controls.
            if (ct.id >= win16::commdlg::kFirstGroup) {
                EXPECT_GE(w->width(), fm.horizontalAdvance(text) + 8) << text.toStdString();
                continue;
            }
            placed.push_back({ct.id, boxOf(ct.id)});
            if (ct.className == "STATIC") {
                EXPECT_LE(fm.horizontalAdvance(text), w->width()) << text.toStdString();
            }
        }
        // Every pair of controls other than frames is checked once, so an overlap names both ids.
        for (std::size_t a = 0; a < placed.size(); ++a)
            for (std::size_t b = a + 1; b < placed.size(); ++b)
                EXPECT_FALSE(placed[a].box.intersects(placed[b].box))
                    << placed[a].id << " overlaps " << placed[b].id;
        QStringList groups;
        for (std::size_t i = 0; i < c.options.size(); ++i) {
            const win16::commdlg::PrinterOption &o = c.options[i];
            if (!groups.contains(o.group)) groups.append(o.group);
            const int list = win16::commdlg::kFirstOptionList + int(i);
            const int label = win16::commdlg::kFirstOptionLabel + int(i);
            // Groups are collected in first-seen order, which matches the frame ids. In "many
            // options", for example, One, Two and Three are kFirstGroup, kFirstGroup + 1 and
            // kFirstGroup + 2.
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
        // Each case's dialog is destroyed before the next one is built.
        DestroyWindow(dlg);
    }
}

} // namespace
