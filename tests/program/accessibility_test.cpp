// What a screen reader is told, read through Qt's accessibility interfaces
// (which AT-SPI serves): the main window and its paper, and every dialog of
// the program with each control's role, name and checked state.
#include "support/cups_server.h"
#include "support/installed_printers.h"
#include "support/program_run.h"
#include "support/test_printer.h"
#include "support/window_testing.h"

#include "src/dialog.h"
#include "src/global.h"
#include "src/subs.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string roleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Window:
        return "window";
    case QAccessible::Dialog:
        return "dialog";
    case QAccessible::Graphic:
        return "graphic";
    case QAccessible::StaticText:
        return "text";
    case QAccessible::EditableText:
        return "edit";
    case QAccessible::Button:
        return "button";
    case QAccessible::RadioButton:
        return "radio";
    case QAccessible::CheckBox:
        return "check box";
    case QAccessible::Grouping:
        return "group";
    case QAccessible::Separator:
        return "separator";
    case QAccessible::ComboBox:
        return "drop-down list";
    case QAccessible::MenuBar:
        return "menu bar";
    default:
        return "role " + std::to_string(role);
    }
}

// One line per interface: role, name in quotes, then its states that a
// reader announces.
std::string describe(QAccessibleInterface *a) {
    std::string line =
        roleName(a->role()) + " \"" + a->text(QAccessible::Name).toStdString() + "\"";
    const QAccessible::State s = a->state();
    if (s.checkable) line += s.checked ? " checked" : " not checked";
    if (s.defaultButton) line += " default";
    if (s.disabled) line += " disabled";
    return line;
}

// The window's interface and its children's, in their order; children
// that are not shown are left out, as a reader leaves them.
std::vector<std::string> tree(QWidget *window) {
    std::vector<std::string> lines;
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window);
    if (!top) return {"no interface"};
    lines.push_back(describe(top));
    for (int i = 0; i < top->childCount(); ++i) {
        QAccessibleInterface *child = top->child(i);
        if (child && !child->state().invisible) lines.push_back("  " + describe(child));
    }
    return lines;
}

std::string joined(const std::vector<std::string> &lines) {
    std::string all;
    for (const std::string &l : lines)
        all += l + "\n";
    return all;
}

std::vector<std::string> dialogTree() {
    return tree(win16::user::widgetOf(win16::user::activeDialog()));
}

bool dialogShown(const char *caption) {
    HWND d = win16::user::activeDialog();
    return d && win16::user::widgetOf(d)->isVisible() &&
           win16::user::widgetOf(d)->windowTitle() == caption;
}

using Tree = std::vector<std::string>;

// The paper is a graphic named after it, whatever the settings file holds,
// and its name follows the paper a dialog makes current.
TEST(Accessibility, ThePaperIsAGraphicNamedAfterThePaper) {
    struct Case {
        const char *settings, *name;
    };
    const Case cases[] = {
        {"", "Lin-log paper, 10 by 8 major divisions"},
        {"[LINLOG]\nXLOG=1\nXLIN=0\nYLOG=1\nYLIN=0\nXCYCLE=3\nYCYCLE=2\n",
         "Lin-log paper, 3 by 2 cycles"},
        {"[LINLOG]\nXLOG=1\nXLIN=0\nXCYCLE=1\nYMAJOR=12\n",
         "Lin-log paper, 1 cycle by 12 major divisions"},
        {"[TYPE]\nLINLOG=0\nPOLAR=1\n",
         "Polar paper, 10 major divisions of circles by 36 major divisions of radials"},
        {"[TYPE]\nLINLOG=0\n[POLAR]\nMLOG=1\nMLIN=0\nMCYCLES=3\nRMAJOR=1\n",
         "Polar paper, 3 cycles of circles by 1 major division of radials"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        ProgramRun program;
        program.writeSettings(c.settings);
        Tree shown;
        program.then([&] {
            shown = tree(win16::user::widgetOf(hwnd));
            ProgramRun::command(104);
        });
        EXPECT_EQ(program.run(), 0);
        EXPECT_EQ(joined(shown),
                  joined({"window \"Rulivane - Generates Blank Graph Paper\"",
                          "  graphic \"" + std::string(c.name) + "\"", "  menu bar \"\""}));
    }

    ProgramRun program;
    std::string before, after;
    const auto paperName = [] {
        return QAccessible::queryAccessibleInterface(ProgramRun::client())
            ->text(QAccessible::Name)
            .toStdString();
    };
    program.then([&] {
        before = paperName();
        ProgramRun::command(106);
    });
    program.waitFor([] { return dialogShown("Polar Parameters"); }, "the Polar dialog")
        .then([] { PostMessage(win16::user::activeDialog(), WM_COMMAND, IDOK, 0); })
        .waitFor([] { return !win16::user::activeDialog(); }, "the dialog closed")
        .then([&] {
            after = paperName();
            ProgramRun::command(104);
        });
    EXPECT_EQ(program.run(), 0);
    EXPECT_EQ(before, "Lin-log paper, 10 by 8 major divisions");
    EXPECT_EQ(after, "Polar paper, 10 major divisions of circles by 36 major divisions of radials");
}

const Tree kLinLog = {
    "dialog \"Lin-Log Parameters\"",
    "  group \"Display Long Axis\"",
    "  text \"Display Long Axis\"",
    "  radio \"Logarithmic\" not checked",
    "  radio \"Linear\" checked",
    "  text \"Number of Cycles:\"",
    "  edit \"Number of Cycles:\" disabled",
    "  text \"Divisions/Cycle + 1:\"",
    "  edit \"Divisions/Cycle + 1:\" disabled",
    "  text \"Major Divisions:\"",
    "  edit \"Major Divisions:\"",
    "  text \"Minor/Major:\"",
    "  edit \"Minor/Major:\"",
    "  group \"Display Short Axis\"",
    "  text \"Display Short Axis\"",
    "  radio \"Logarithmic\" not checked",
    "  radio \"Linear\" checked",
    "  text \"Number of Cycles:\"",
    "  edit \"Number of Cycles:\" disabled",
    "  text \"Divisions/Cycle + 1:\"",
    "  edit \"Divisions/Cycle + 1:\" disabled",
    "  text \"Major Divisions:\"",
    "  edit \"Major Divisions:\"",
    "  text \"Minor/Major:\"",
    "  edit \"Minor/Major:\"",
    "  button \"OK\" default",
    "  button \"Cancel\"",
    "  button \"Help\"",
    "  graphic \"\"",
    "  graphic \"\"",
    "  button \"Polar\"",
    "  text \"Change to:\"",
    "  group \"Change to:\"",
};

const Tree kPolar = {
    "dialog \"Polar Parameters\"",
    "  group \"Radials\"",
    "  text \"Radials\"",
    "  radio \"Logarithmic\" not checked",
    "  radio \"Linear\" checked",
    "  text \"Number of Cycles:\"",
    "  edit \"Number of Cycles:\" disabled",
    "  text \"Divisions/Cycle + 1:\"",
    "  edit \"Divisions/Cycle + 1:\" disabled",
    "  text \"Major Divisions:\"",
    "  edit \"Major Divisions:\"",
    "  text \"Minor/Major:\"",
    "  edit \"Minor/Major:\"",
    "  group \"Markers\"",
    "  text \"Markers\"",
    "  radio \"Logarithmic\" not checked",
    "  radio \"Linear\" checked",
    "  text \"Number of Cycles:\"",
    "  edit \"Number of Cycles:\" disabled",
    "  text \"Divisions/Cycle + 1:\"",
    "  edit \"Divisions/Cycle + 1:\" disabled",
    "  text \"Major Divisions:\"",
    "  edit \"Major Divisions:\"",
    "  text \"Minor/Major:\"",
    "  edit \"Minor/Major:\"",
    "  button \"OK\" default",
    "  button \"Cancel\"",
    "  button \"Help\"",
    "  graphic \"\"",
    "  graphic \"\"",
    "  button \"Lin-Log\"",
    "  text \"Change to:\"",
    "  group \"Change to:\"",
};

const Tree kAbout = {
    "dialog \"About RULIVANE\"",
    "  graphic \"\"",
    "  graphic \"\"",
    "  button \"OK\" default",
    "  group \"Rulivane, Graph Paper Generator, V01.00\"",
    "  text \"Rulivane, version 1.00\"",
    "  text \"Rules blank graph paper to fill\"",
    "  text \"the window and one printed sheet:\"",
    "  text \"lin-log paper, each axis linear or\"",
    "  text \"logarithmic, and polar paper.\"",
    "  text \"For help press F1 or use Help.\"",
    "  graphic \"\"",
    "  text \"Rulivane, Graph Paper Generator, V01.00\"",
};

const Tree kPrint = {
    "dialog \"Print\"",
    "  text \"Default Printer (Office Laser on the second floor)\"",
    "  group \"Printer\"",
    "  group \"Print Range\"",
    "  radio \"All\" checked",
    "  radio \"Selection\" not checked disabled",
    "  radio \"Pages\" not checked disabled",
    "  text \"From:\" disabled",
    "  edit \"From:\" disabled",
    "  text \"To:\" disabled",
    "  edit \"To:\" disabled",
    "  text \"Print Quality:\"",
    "  drop-down list \"300 dpi\"",
    "  text \"Copies:\"",
    "  edit \"Copies:\"",
    "  check box \"Collate Copies\" not checked",
    "  button \"OK\" default",
    "  button \"Cancel\"",
    "  button \"Setup...\"",
    "  group \"\"",
};

const Tree kPrintSetup = {
    "dialog \"Print Setup\"",
    "  group \"Printer\"",
    "  radio \"Default Printer\" checked",
    "  text \"(Office Laser on the second floor)\"",
    "  radio \"Specific Printer:\" not checked",
    "  drop-down list \"Office Laser on the second floor\"",
    "  group \"Orientation\"",
    "  graphic \"\"",
    "  radio \"Portrait\" checked",
    "  radio \"Landscape\" not checked",
    "  group \"Paper\"",
    "  text \"Size:\"",
    "  drop-down list \"A4\"",
    "  text \"Source:\"",
    "  drop-down list \"Upper Tray\"",
    "  button \"OK\" default",
    "  button \"Cancel\"",
    "  button \"Options...\" disabled",
};

// Every dialog of the program, as a reader walks it: the dialog by its
// caption (the Printing dialog, which shows none, by the program's name),
// each control with its role, its name (an edit field's from the text
// before it; no '&'), and whether it is checked, the default or greyed. A
// drop-down list is named by its choice: on this desktop its label reaches
// the reader as a relation.
TEST(Accessibility, EveryDialogTellsEachControlsRoleAndName) {
    QTemporaryDir scratch;
    CupsServer::useNoServer(scratch.filePath("no-cups.sock").toStdString());
    win16::commdlg::installPrinter(
        std::make_shared<TestPrinter>("Office Laser", "Office Laser on the second floor"), true);
    ProgramRun program;
    std::vector<std::pair<Tree, Tree>> seen; // what was shown, what was expected
    std::string clickedRadios;
    const auto look = [&](int command, const char *caption, const Tree &expected) {
        program.then([command] { ProgramRun::command(command); })
            .waitFor([caption] { return dialogShown(caption); }, caption)
            .then([&seen, &expected] {
                seen.emplace_back(dialogTree(), expected);
                PostMessage(win16::user::activeDialog(), WM_COMMAND, IDCANCEL, 0);
            })
            .waitFor([] { return !win16::user::activeDialog(); }, "the dialog closed");
    };
    look(IDM_LINLOG, "Lin-Log Parameters", kLinLog);
    look(IDM_POLAR, "Polar Parameters", kPolar);
    look(IDM_ABOUT, "About RULIVANE", kAbout);
    look(IDM_PRINT, "Print", kPrint);
    look(IDM_PRINTSETUP, "Print Setup", kPrintSetup);

    // A click reaches the reader as the radio buttons' new states.
    program.then([] { ProgramRun::command(IDM_LINLOG); })
        .waitFor([] { return dialogShown("Lin-Log Parameters"); }, "the Lin-Log dialog")
        .then([&] {
            HWND dlg = win16::user::activeDialog();
            ui::click(GetDlgItem(dlg, IDC_XLOG));
            for (int16_t id : {IDC_XLOG, IDC_XLIN})
                clickedRadios += describe(QAccessible::queryAccessibleInterface(
                                     win16::user::widgetOf(GetDlgItem(dlg, id)))) +
                                 "\n";
            PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        })
        .waitFor([] { return !win16::user::activeDialog(); }, "the dialog closed");

    program.then([&] {
        const std::string app = QGuiApplication::applicationDisplayName().toStdString();
        HWND printing =
            CreateDialog(hInstance, "PRINTING", hwnd, reinterpret_cast<DLGPROC>(PRINTDLGPROC));
        seen.emplace_back(tree(win16::user::widgetOf(printing)),
                          Tree{"dialog \"" + app + "\"", "  group \"Graph Paper Generator\"",
                               "  text \"Printing Graph Paper\"", "  button \"Cancel\" default",
                               "  text \"Graph Paper Generator\"", "  separator \"\"",
                               "  separator \"\"", "  separator \"\"", "  separator \"\"",
                               "  separator \"\"", "  graphic \"\""});
        DestroyWindow(printing);

        win16::user::setMessageBoxHook([&](HWND box) {
            seen.emplace_back(tree(win16::user::widgetOf(box)),
                              Tree{"dialog \"Data value error!\"", "  graphic \"\"",
                                   "  text \"Number of Cycles, Major Divisions and Minor/Major "
                                   "must be greater than 0.\nDivisions/Cycle+1 must be greater "
                                   "then 1.\"",
                                   "  button \"OK\" default"});
            PostMessage(box, WM_COMMAND, IDOK, 0);
        });
        ValueError(hwnd);
        win16::user::setMessageBoxHook({});
        ProgramRun::command(IDM_EXIT);
    });
    EXPECT_EQ(program.run(), 0);
    EXPECT_FALSE(program.steps().timedOut());
    ASSERT_EQ(seen.size(), 7u);
    for (const auto &[shown, expected] : seen)
        EXPECT_EQ(joined(shown), joined(expected));
    EXPECT_EQ(clickedRadios, "radio \"Logarithmic\" checked\nradio \"Linear\" not checked\n");
}

} // namespace
