// What a screen reader is told, read through Qt's accessibility interfaces
// (which AT-SPI serves): the main window and its paper, and every dialog of
// the program with each control's role, name and checked state.
#include "support/cups_server.h"
#include "support/installed_printers.h"
#include "support/program_run.h"
#include "support/test_printer.h"
#include "support/window_testing.h"

#include "win16/user/dialog.h"
#include "win16/winhelp/help_engine.h"
#include "win16/winhelp/help_location.h"
#include "win16/winhelp/help_viewer.h"

#include "src/dialog.h"
#include "src/global.h"
#include "src/subs.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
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
    case QAccessible::AlertMessage:
        return "alert";
    case QAccessible::MenuItem:
        return "menu item";
    default:
        return "role " + std::to_string(role);
    }
}

// One line per interface: role, name in quotes, then its states that a
// reader announces.
std::string describe(QAccessibleInterface *a) {
    std::string line =
        roleName(a->role()) + " \"" + a->text(QAccessible::Name).toStdString() + "\"";
    // A list's choice is its value.
    if (a->role() == QAccessible::ComboBox)
        line += " = \"" + a->text(QAccessible::Value).toStdString() + "\"";
    const QAccessible::State s = a->state();
    if (s.checkable) line += s.checked ? " checked" : " not checked";
    if (s.defaultButton) line += " default";
    if (s.disabled) line += " disabled";
    return line;
}

// An interface and its children's, in their order, each level two spaces
// further in; children that are not shown are left out, as a reader leaves
// them. Each child names its parent back.
void walk(QAccessibleInterface *a, const std::string &indent, std::vector<std::string> &lines) {
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface *child = a->child(i);
        if (!child || child->state().invisible) continue;
        std::string line = indent + describe(child);
        if (child->parent() != a) line += " (its parent is another)";
        lines.push_back(line);
        walk(child, indent + "  ", lines);
    }
}

std::vector<std::string> tree(QWidget *window) {
    std::vector<std::string> lines;
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window);
    if (!top) return {"no interface"};
    lines.push_back(describe(top));
    walk(top, "  ", lines);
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

// The shown dialog of that caption (the last made has not always the
// highest handle); 0 for none.
HWND shownDialog(const char *caption) {
    HWND found = 0;
    win16::user::forEachWindow([&](win16::user::Window &w) {
        auto *d = dynamic_cast<win16::user::Dialog *>(&w);
        if (d && !d->ended() && d->surface()->isVisible() && d->surface()->windowTitle() == caption)
            found = d->handle();
    });
    return found;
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
                          "  graphic \"" + std::string(c.name) + "\"", "  menu bar \"\"",
                          "    menu item \"File\"", "    menu item \"Type\"",
                          "    menu item \"Parameters...\"", "    menu item \"Help\""}));
    }

    // The name says what the window rules at its size: an axis whose
    // divisions outnumber its pixels is ruled as one line, and said so.
    struct Small {
        const char *settings;
        QSize size;
        const char *name;
    };
    const Small small[] = {
        {"[LINLOG]\nXMAJOR=200\n", QSize(577, 411),
         "Lin-log paper, 8 major divisions down; the window is too narrow to rule 200 major "
         "divisions across"},
        {"[LINLOG]\nYMAJOR=50\n", QSize(577, 411),
         "Lin-log paper, 10 major divisions across; the window is too low to rule 50 major "
         "divisions down"},
        {"[LINLOG]\nXMAJOR=200\nYLIN=0\nYLOG=1\nYCYCLE=500\n", QSize(577, 411),
         "Lin-log paper; the window is too small to rule 200 major divisions across and 500 "
         "cycles down"},
        {"[LINLOG]\nXMAJOR=50\n", QSize(577, 411), "Lin-log paper, 50 by 8 major divisions"},
        {"[TYPE]\nLINLOG=0\n[POLAR]\nMMAJOR=300\n", QSize(577, 411),
         "Polar paper, 36 major divisions of radials; the window is too small to rule 300 major "
         "divisions of circles"},
    };
    for (const Small &c : small) {
        SCOPED_TRACE(c.settings);
        ProgramRun program;
        program.writeSettings(c.settings);
        std::string name;
        QSize size;
        program.then([&] {
            QWidget *frame = win16::user::widgetOf(hwnd);
            frame->showNormal();
            frame->resize(c.size);
        });
        program.then([&] {
            size = ProgramRun::client()->size();
            name = QAccessible::queryAccessibleInterface(ProgramRun::client())
                       ->text(QAccessible::Name)
                       .toStdString();
            ProgramRun::command(104);
        });
        EXPECT_EQ(program.run(), 0);
        EXPECT_EQ(name, c.name) << size.width() << "x" << size.height();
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

// Each axis's controls are its panel's children, so that a reader says
// which axis a field belongs to.
Tree axisPanel(const std::string &title) {
    return {"  group \"" + title + "\"",
            "    text \"" + title + "\"",
            "    radio \"Logarithmic\" not checked",
            "    radio \"Linear\" checked",
            "    text \"Number of Cycles:\"",
            "    edit \"Number of Cycles:\" disabled",
            "    text \"Divisions/Cycle + 1:\"",
            "    edit \"Divisions/Cycle + 1:\" disabled",
            "    text \"Major Divisions:\"",
            "    edit \"Major Divisions:\"",
            "    text \"Minor/Major:\"",
            "    edit \"Minor/Major:\""};
}

// A parameter dialog: its caption, its two axes' panels, the other kind's
// button.
Tree parameterDialog(const std::string &caption, const std::string &first,
                     const std::string &second, const std::string &other) {
    Tree tree{"dialog \"" + caption + "\""};
    for (const std::string &title : {first, second}) {
        const Tree panel = axisPanel(title);
        tree.insert(tree.end(), panel.begin(), panel.end());
    }
    const Tree rest = {"  button \"OK\" default",
                       "  button \"Cancel\"",
                       "  button \"Help\"",
                       "  graphic \"\"",
                       "  graphic \"\"",
                       "  group \"Change to:\"",
                       "    button \"" + other + "\"",
                       "    text \"Change to:\""};
    tree.insert(tree.end(), rest.begin(), rest.end());
    return tree;
}

const Tree kLinLog =
    parameterDialog("Lin-Log Parameters", "Display Long Axis", "Display Short Axis", "Polar");
const Tree kPolar = parameterDialog("Polar Parameters", "Radials", "Markers", "Lin-Log");

const Tree kAbout = {
    "dialog \"About RULIVANE\"",
    "  button \"OK\" default",
    "  group \"Rulivane, Graph Paper Generator, V01.00\"",
    "    graphic \"\"",
    "    graphic \"\"",
    "    text \"Rulivane, version 1.00\"",
    "    text \"Rules blank graph paper to fill\"",
    "    text \"the window and one printed sheet:\"",
    "    text \"lin-log paper, each axis linear or\"",
    "    text \"logarithmic, and polar paper.\"",
    "    text \"For help press F1 or use Help.\"",
    "    text \"Rulivane, Graph Paper Generator, V01.00\"",
    "  graphic \"\"",
};

const Tree kPrint = {
    "dialog \"Print\"",
    "  group \"Printer\"",
    "    text \"Default Printer (Office Laser on the second floor)\"",
    "  group \"Print Range\"",
    "    radio \"All\" checked",
    "    radio \"Selection\" not checked disabled",
    "    radio \"Pages\" not checked disabled",
    "    text \"From:\" disabled",
    "    edit \"From:\" disabled",
    "    text \"To:\" disabled",
    "    edit \"To:\" disabled",
    "  button \"OK\" default",
    "  button \"Cancel\"",
    "  button \"Setup...\"",
    "  group \"\"",
    "    text \"Print Quality:\"",
    "    drop-down list \"Print Quality:\" = \"300 dpi\"",
    "    text \"Copies:\"",
    "    edit \"Copies:\"",
    "    check box \"Collate Copies\" not checked",
};

// A drop-down list is named by its label (the text before it, or the
// radio button that introduces it); its choice is its value.
const Tree kPrintSetup = {
    "dialog \"Print Setup\"",
    "  group \"Printer\"",
    "    radio \"Default Printer\" checked",
    "    text \"(Office Laser on the second floor)\"",
    "    radio \"Specific Printer:\" not checked",
    "    drop-down list \"Specific Printer:\" = \"Office Laser on the second floor\"",
    "  group \"Orientation\"",
    "    graphic \"\"",
    "    radio \"Portrait\" checked",
    "    radio \"Landscape\" not checked",
    "  group \"Paper\"",
    "    text \"Size:\"",
    "    drop-down list \"Size:\" = \"A4\"",
    "    text \"Source:\"",
    "    drop-down list \"Source:\" = \"Upper Tray\"",
    "  button \"OK\" default",
    "  button \"Cancel\"",
    "  button \"Options...\"",
};

// A printer with two settings of its own, both at "Off".
std::shared_ptr<TestPrinter> officeLaser() {
    auto printer =
        std::make_shared<TestPrinter>("Office Laser", "Office Laser on the second floor");
    using Option = win16::commdlg::PrinterOption;
    printer->settings = {
        Option{"Duplex", "Two-Sided", "General", {{"None", "Off"}, {"Long", "Long Edge"}}, "None"},
        Option{"TonerSave", "Toner Saving", "General", {{"False", "Off"}, {"True", "On"}}, "False"},
    };
    return printer;
}

const Tree kOptions = {
    "dialog \"Office Laser on the second floor\"",
    "  group \"General\"",
    "    text \"Two-Sided:\"",
    "    drop-down list \"Two-Sided:\" = \"Off\"",
    "    text \"Toner Saving:\"",
    "    drop-down list \"Toner Saving:\" = \"Off\"",
    "  button \"OK\" default",
    "  button \"Cancel\"",
};

// Every dialog of the program, as a reader walks it: the dialog by its
// caption (the Printing dialog, which shows none, by the program's name; a
// message box is an alert), each control with its role, its name (a
// field's its label's; no '&'), a drop-down list's choice as its value,
// and whether it is checked, the default or greyed; the controls on a
// panel or in a group box as its children.
TEST(Accessibility, EveryDialogTellsEachControlsRoleAndName) {
    QTemporaryDir scratch;
    CupsServer::useNoServer(scratch.filePath("no-cups.sock").toStdString());
    win16::commdlg::installPrinter(officeLaser(), true);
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
    // Options... of Print Setup.
    program.then([] { ProgramRun::command(IDM_PRINTSETUP); })
        .waitFor([] { return dialogShown("Print Setup"); }, "Print Setup")
        .then([] { PostMessage(win16::user::activeDialog(), WM_COMMAND, 1024, 0); })
        .waitFor([] { return shownDialog("Office Laser on the second floor") != 0; },
                 "the Options dialog")
        .then([&] {
            HWND options = shownDialog("Office Laser on the second floor");
            seen.emplace_back(tree(win16::user::widgetOf(options)), kOptions);
            PostMessage(options, WM_COMMAND, IDCANCEL, 0);
        })
        .waitFor([] { return !shownDialog("Office Laser on the second floor"); },
                 "back in Print Setup")
        .then([] { PostMessage(win16::user::activeDialog(), WM_COMMAND, IDCANCEL, 0); })
        .waitFor([] { return !win16::user::activeDialog(); }, "the dialog closed");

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
                               "    text \"Printing Graph Paper\"", "    button \"Cancel\" default",
                               "    text \"Graph Paper Generator\"", "    separator \"\"",
                               "    separator \"\"", "    separator \"\"", "    separator \"\"",
                               "    separator \"\"", "    graphic \"\""});
        DestroyWindow(printing);

        win16::user::setMessageBoxHook([&](HWND box) {
            seen.emplace_back(tree(win16::user::widgetOf(box)),
                              Tree{"alert \"Data value error!\"", "  graphic \"\"",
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
    ASSERT_EQ(seen.size(), 8u);
    for (const auto &[shown, expected] : seen)
        EXPECT_EQ(joined(shown), joined(expected));
    EXPECT_EQ(clickedRadios, "radio \"Logarithmic\" checked\nradio \"Linear\" not checked\n");
}

// The help viewer is a frame named by its title; its topic a document
// named by the topic's heading, whose text is the plain text of the topic
// (no marker characters) and whose children are its links, each named by
// its text, which a reader follows with the link's action.
TEST(Accessibility, TheHelpViewerIsAFrameWithItsTopicsTextAndLinks) {
    using win16::winhelp::HelpEngine;
    const QString savedHelp =
        win16::winhelp::setHelpDirectory(QStringLiteral(RULIVANE_SOURCE_DIR "/res/help"));
    ProgramRun program;
    std::string frame, document, linkNames, followed, markers;
    int links = 0;
    bool linksAreTheirText = true;
    program.then([&] {
        ASSERT_TRUE(WinHelp(hwnd, "RULIVANE.HLP", HELP_CONTEXT, IDM_HELPINDEX));
        QWidget *viewer = HelpEngine::instance().viewer();
        ASSERT_NE(viewer, nullptr);
        QAccessibleInterface *top = QAccessible::queryAccessibleInterface(viewer);
        frame = roleName(top->role()) + " \"" + top->text(QAccessible::Name).toStdString() + "\"";
        // The document, among the frame's children.
        QAccessibleInterface *topic = nullptr;
        for (int i = 0; i < top->childCount(); ++i)
            if (top->child(i) && top->child(i)->role() == QAccessible::Document)
                topic = top->child(i);
        ASSERT_NE(topic, nullptr) << "no document in the viewer";
        document = topic->text(QAccessible::Name).toStdString();
        QAccessibleTextInterface *text = topic->textInterface();
        ASSERT_NE(text, nullptr);
        const QString all = text->text(0, text->characterCount());
        for (QChar c : all)
            if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) markers += "U+FDDx ";
        links = topic->childCount();
        for (int i = 0; i < links; ++i) {
            QAccessibleInterface *link = topic->child(i);
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->role(), QAccessible::Link);
            EXPECT_EQ(link->parent(), topic);
            const QString name = link->text(QAccessible::Name);
            linkNames += name.toStdString() + "|";
            linksAreTheirText = linksAreTheirText && !name.isEmpty() && all.contains(name);
        }
        // Following the first link shows its topic.
        ASSERT_GT(links, 0);
        const QString before = viewer->windowTitle();
        QAccessibleInterface *first = topic->child(0);
        ASSERT_NE(first->actionInterface(), nullptr);
        first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        followed = viewer->windowTitle() != before ? viewer->windowTitle().toStdString() : "";

        // A topic laid out in a table: the layout's frame markers are in the
        // document's raw text, and none reach the reader.
        ASSERT_TRUE(WinHelp(hwnd, "RULIVANE.HLP", HELP_CONTEXT, IDM_HELPKEYBOARD));
        const QString raw = HelpEngine::instance().viewer()->browser()->document()->toRawText();
        EXPECT_TRUE(raw.contains(QChar(0xFDD0))) << "a table, with its markers";
        const QString said =
            topic->textInterface()->text(0, topic->textInterface()->characterCount());
        EXPECT_EQ(said.size(), raw.size());
        for (QChar c : said)
            if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) markers += "U+FDDx ";
        HelpEngine::instance().quit();
        ProgramRun::command(IDM_EXIT);
    });
    EXPECT_EQ(program.run(), 0);
    win16::winhelp::setHelpDirectory(savedHelp);
    EXPECT_EQ(frame, "window \"Rulivane Help - Rulivane Help Index\"");
    EXPECT_EQ(document, "Rulivane Help Index");
    EXPECT_EQ(markers, "");
    EXPECT_GE(links, 3) << linkNames;
    EXPECT_TRUE(linksAreTheirText) << linkNames;
    EXPECT_NE(followed, "") << "the link's action followed nothing";
}

} // namespace
