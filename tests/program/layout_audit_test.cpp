// Every window the program can show, looked at as drawn: its dialogs from
// the program's templates (the print dialogs filled from a printer), its
// message boxes on a small and a large screen, and the help viewer. Each is
// audited as a user would see it: every control inside its window and the
// window on its screen, no two controls over each other unless their
// template places them so (group frames aside), every text whole at the
// window's font, and a closed drop-down list one line high showing its
// choice.
#include "support/cups_server.h"
#include "support/test_application.h"
#include "support/two_screens.h"
#include "support/test_printer.h"
#include "support/ui_driver.h"

#include "src/dialog.h"
#include "src/global.h"
#include "src/kinds.h"
#include "src/subs.h"
#include "win16/kernel/global_memory.h"
#include "win16/user/dialog_template.h"
#include "win16/bwcc/shade.h"
#include "win16/commdlg/options_dialog.h"
#include "support/installed_printers.h"
#include "win16/rc/resources.h"
#include "win16/user/control.h"
#include "win16/user/dialog.h"
#include "win16/user/dialog_manager.h"
#include "support/window_testing.h"
#include "win16/bwcc/bwcc.h"
#include "win16/windows.h"
#include "win16/winhelp/help_engine.h"
#include "win16/winhelp/help_viewer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] ::testing::Environment *const kScreens =
    ::testing::AddGlobalTestEnvironment(new TwoScreens); // owned by GoogleTest

std::string str(const QRect &r) {
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

QString withoutMnemonic(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove('&')
        .replace('\x01', '&');
}

// One child of the window as the audit sees it.
struct Piece {
    std::string name; // "1136" for a control, else the widget's kind
    QWidget *widget;
    std::optional<QRect> templ; // where its template puts it, in pixels
    bool frame = false;         // a group frame or a line: it may lie under others
};

// The template rectangles of a dialog's controls, in template order.
std::vector<QRect> templateRects(const win16::rc::DialogTemplate *t, const QFont &font) {
    std::vector<QRect> rects;
    if (!t) return rects;
    QSize base = win16::user::dialogBaseUnits(font);
    for (const win16::rc::ControlTemplate &c : t->controls) {
        // A drop-down list's template height is its dropped list's; where
        // it lies closed is its top line, an edit field's height.
        bool dropDown = c.className == "COMBOBOX" && (c.style & CBS_TYPEMASK) != CBS_SIMPLE;
        int16_t cy = dropDown ? std::min<int16_t>(c.cy, 12) : c.cy;
        rects.push_back(win16::user::dialogUnitsToPixels(base, c.x, c.y, c.cx, cy));
    }
    return rects;
}

std::vector<Piece> piecesOf(QWidget *window, const win16::rc::DialogTemplate *t) {
    std::vector<Piece> pieces;
    const std::vector<QRect> rects = templateRects(t, window->font());
    std::vector<int16_t> ids;
    if (t)
        for (const auto &c : t->controls)
            ids.push_back(c.id);
    std::size_t index = 0;
    for (QObject *o : window->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(window)) continue;
        Piece p{w->metaObject()->className(), w, {}, false};
        if (HWND h = win16::user::handleOfWidget(w); h && win16::user::controlIdOf(h)) {
            int16_t id = win16::user::controlIdOf(h);
            p.name = std::to_string(id);
            // The controls come in template order; one the dialog added
            // itself has no template.
            while (index < ids.size() && ids[index] != id)
                ++index;
            if (index < ids.size()) p.templ = rects[index++];
        }
        p.frame = qobject_cast<win16::bwcc::Shade *>(w) != nullptr;
        if (!w->objectName().isEmpty() && p.name == w->metaObject()->className())
            p.name += " " + w->objectName().toStdString();
        pieces.push_back(p);
    }
    return pieces;
}

// The text a piece shows and the rectangle it has for it; no text: empty.
struct TextPlace {
    QString text;
    QRect room; // in the widget's coordinates
    bool wraps = false;
};

TextPlace textPlaceOf(QWidget *w) {
    QFontMetrics fm = w->fontMetrics();
    if (auto *shade = qobject_cast<win16::bwcc::Shade *>(w))
        return {shade->caption(), shade->captionRect()};
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, combo);
        return {combo->currentText(), field};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        QString text = withoutMnemonic(button->text());
        if (button->isCheckable()) {
            // Indicator and label: the button's own measure of its needs,
            // which keeps three pixels past the text for the focus frame.
            int spare = w->width() - (button->sizeHint().width() - 3);
            return {text, QRect(0, 0, fm.size(0, text).width() + std::min(spare, 0), w->height())};
        }
        return {text, w->rect().adjusted(2, 1, -2, -1)};
    }
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (!label->pixmap().isNull()) return {};
        return {withoutMnemonic(label->text()), label->contentsRect(), label->wordWrap()};
    }
    if (HWND h = win16::user::handleOfWidget(w)) {
        auto *c = win16::user::findWindowAs<win16::user::Control>(h);
        if (c && c->type() == win16::user::Control::Type::Static &&
            (c->style() & SS_TYPEMASK) <= SS_RIGHT)
            return {withoutMnemonic(c->text()), w->rect(), true};
    }
    return {};
}

// What is wrong with the window as drawn; empty when nothing is.
std::vector<std::string> audit(QWidget *window, const win16::rc::DialogTemplate *t, QRect screen) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string &what) { faults.push_back(what); };
    QRect onScreen(window->pos(), window->size());
    if (!screen.contains(onScreen))
        fault("window at " + str(onScreen) + " is not wholly on the screen " + str(screen));

    std::vector<Piece> pieces = piecesOf(window, t);
    const int line = window->fontMetrics().height();
    for (const Piece &p : pieces) {
        QRect r = p.widget->geometry();
        if (!window->rect().contains(r))
            fault("control " + p.name + " at " + str(r) + " is not inside the window " +
                  str(window->rect()));
        TextPlace t = textPlaceOf(p.widget);
        QFontMetrics fm = p.widget->fontMetrics();
        if (!t.text.isEmpty()) {
            // One line of text needs the font's full line height; a text
            // that wraps needs room for all its lines.
            bool oneLine = !t.wraps || t.room.height() < 2 * fm.height();
            QRect needed = oneLine ? QRect(QPoint(), fm.size(0, t.text))
                                   : fm.boundingRect(QRect(0, 0, t.room.width(), 1 << 20),
                                                     Qt::TextWordWrap, t.text);
            if (needed.width() > t.room.width() || needed.height() > t.room.height())
                fault("text \"" + t.text.toStdString() + "\" of control " + p.name + " at " +
                      str(r) + " needs " + std::to_string(needed.width()) + "x" +
                      std::to_string(needed.height()) + " and has " + str(t.room));
        }
        if (auto *combo = qobject_cast<QComboBox *>(p.widget)) {
            if (r.height() >= 2 * line)
                fault("drop-down list " + p.name + " at " + str(r) +
                      " is more than one line high when closed");
            if (combo->count() > 0 && combo->currentText().isEmpty())
                fault("drop-down list " + p.name + " at " + str(r) + " shows no choice");
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece &a = pieces[i], &b = pieces[j];
            if (a.frame || b.frame) continue;
            QRect ra = a.widget->geometry(), rb = b.widget->geometry();
            if (!ra.intersects(rb)) continue;
            if (a.templ && b.templ && a.templ->intersects(*b.templ)) continue;
            fault("controls " + a.name + " at " + str(ra) + " and " + b.name + " at " + str(rb) +
                  " overlap");
        }
    return faults;
}

// ------------------------------------------------------------------ the windows

LRESULT MainProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(h, message, wParam, lParam);
}

HWND makeMainWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "AuditMain";
    RegisterClass(&wc);
    WNDCLASS preview{};
    preview.lpfnWndProc = PREVIEWPROC;
    preview.lpszClassName = szPreviewClass;
    RegisterClass(&preview);
    hInstance = 1;
    HWND h = CreateWindow("AuditMain", "Rulivane", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0,
                          hInstance, nullptr);
    ShowWindow(h, SW_SHOWNORMAL);
    UpdateWindow(h);
    ui::pump();
    return h;
}

QRect screenOf(QWidget *w) {
    QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s->availableGeometry();
}

// Shows a dialog of the program's made of a template, audits it on its
// screen once it is up, then closes it.
std::vector<std::string> auditDialog(const char *what, const win16::rc::DialogTemplate *t,
                                     const std::function<void()> &open,
                                     const std::function<void(HWND)> &close,
                                     std::optional<QRect> screen = std::nullopt) {
    std::vector<std::string> faults{"the dialog never opened"};
    ui::Steps steps;
    HWND shown = 0;
    steps
        .waitFor(
            [&] {
                shown = win16::user::activeDialog();
                return shown && win16::user::widgetOf(shown)->isVisible();
            },
            what)
        .then([&] {
            QWidget *w = win16::user::widgetOf(shown);
            faults = audit(w, t, screen.value_or(screenOf(w)));
            close(shown);
        });
    open();
    if (steps.timedOut()) faults.push_back("timed out");
    return faults;
}

void pressCancel(HWND dlg) {
    PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
}

struct Case {
    const char *name;
    std::function<std::vector<std::string>(HWND main)> run;
};

Case templateCase(const char *name, BOOL (*procedure)(HWND, UINT, WPARAM, LPARAM),
                  WPARAM closeWith = IDCANCEL) {
    return {name, [=](HWND main) {
                return auditDialog(
                    name, win16::rc::findDialog(name),
                    [=] { DialogBox(hInstance, name, main, reinterpret_cast<DLGPROC>(procedure)); },
                    [=](HWND dlg) { PostMessage(dlg, WM_COMMAND, closeWith, 0); });
            }};
}

Case printCase(const char *name, DWORD flags) {
    return {name, [=](HWND main) {
                std::memset(&pd, 0, sizeof pd);
                pd.lStructSize = 52;
                pd.hwndOwner = main;
                pd.hInstance = hInstance;
                pd.lpPrintTemplateName = "ZUM_PRINT";
                pd.lpSetupTemplateName = "ZUM_SETUP";
                pd.Flags = flags;
                return auditDialog(
                    name, win16::rc::findDialog(name), [] { PrintDlg(&pd); }, pressCancel);
            }};
}

// The dialog of one of the engine's kinds, built from its fields, over a
// main window on the small screen.
Case kindCase(int16_t i) {
    return {KindOf(i).name.c_str(), [i](HWND main) {
                win16::user::widgetOf(main)->move(kSmallScreen.topLeft());
                ui::pump();
                HGLOBAL h = KindTemplate(i);
                const auto t = win16::user::readDialogTemplate(win16::kernel::globalBlock(h));
                if (!t) {
                    GlobalFree(h);
                    return std::vector<std::string>{"the template does not read"};
                }
                auto faults = auditDialog(
                    KindOf(i).name.c_str(), &*t,
                    [&] {
                        nDialogKind = i;
                        DialogBoxIndirect(hInstance, h, main, KINDDLGPROC);
                    },
                    pressCancel, kSmallScreen);
                GlobalFree(h);
                return faults;
            }};
}

// The Printing dialog is modeless: it is up while the sheet prints.
Case printingCase() {
    return {"PRINTING", [](HWND main) {
                HWND dlg = CreateDialog(hInstance, "PRINTING", main,
                                        reinterpret_cast<DLGPROC>(PRINTDLGPROC));
                if (!dlg) return std::vector<std::string>{"the dialog never opened"};
                ui::pump();
                QWidget *w = win16::user::widgetOf(dlg);
                auto faults = audit(w, win16::rc::findDialog("PRINTING"), screenOf(w));
                DestroyWindow(dlg);
                return faults;
            }};
}

// A message box over an owner at `at` on one of the screens.
Case boxCase(const char *name, QRect screen, QPoint at, const char *text, const char *caption,
             UINT style, int16_t answer) {
    return {name, [=](HWND main) {
                win16::user::widgetOf(main)->move(screen.topLeft() + at);
                ui::pump();
                std::vector<std::string> faults{"the box never opened"};
                win16::user::setMessageBoxHook([&](HWND box) {
                    QWidget *w = win16::user::widgetOf(box);
                    faults = audit(w, nullptr, screen);
                    ui::click(GetDlgItem(box, answer));
                });
                MessageBox(main, text, caption, style);
                win16::user::setMessageBoxHook({});
                return faults;
            }};
}

Case helpViewerCase() {
    return {"help viewer", [](HWND main) {
                using win16::winhelp::HelpEngine;
                if (!WinHelp(main, "RULIVANE.HLP", HELP_CONTEXT, 101) ||
                    !HelpEngine::instance().viewer())
                    return std::vector<std::string>{"the help viewer never opened"};
                ui::pump();
                QWidget *w = HelpEngine::instance().viewer();
                auto faults = audit(w, nullptr, screenOf(w));
                HelpEngine::instance().quit();
                return faults;
            }};
}

// The printer's own settings, built from options as a printer groups them.
Case optionsCase(const char *name, int count, const char *entry) {
    return {name, [=](HWND main) {
                std::vector<win16::commdlg::PrinterOption> options;
                const char *groups[] = {"General", "Finishing And Output", "Colour"};
                for (int i = 0; i < count; ++i) {
                    win16::commdlg::PrinterOption o;
                    o.key = QString("Option%1").arg(i);
                    o.text = QString("Two-Sided Printing %1").arg(i);
                    o.group = groups[i * 3 / count];
                    o.choices = {{"Off", "Off"}, {"Entry", entry}};
                    o.defaultChoice = "Entry";
                    options.push_back(o);
                }
                const win16::rc::DialogTemplate t = win16::commdlg::optionsTemplate(
                    *win16::rc::findDialog("ZUM_SETUP"), "Office Laser", options,
                    screenOf(win16::user::widgetOf(main)).size());
                HWND dlg = win16::user::createDialogIndirect(
                    t, main,
                    [](HWND, UINT m, WPARAM, LPARAM) -> BOOL { return m == WM_INITDIALOG; }, 0,
                    false);
                if (!dlg) return std::vector<std::string>{"the dialog never opened"};
                ui::pump();
                QWidget *w = win16::user::widgetOf(dlg);
                auto faults = audit(w, &t, screenOf(w));
                DestroyWindow(dlg);
                return faults;
            }};
}

const char kDataError[] = "Number of Cycles, Major Divisions and Minor/Major must be greater than "
                          "0.\nDivisions/Cycle+1 must be greater then 1.";

TEST(LayoutAudit, EveryWindowIsDrawnWhole) {
    win16::user::resetForTests();
    QTemporaryDir scratch;
    CupsServer::useNoServer(scratch.filePath("no-cups.sock").toStdString());
    win16::bwcc::installLibrary(); // as the process entry does
    ASSERT_GE(LoadLibrary("bwcc.dll"), 32);
    auto printer = std::make_shared<TestPrinter>("Office Laser", "Office Laser");
    win16::commdlg::installPrinter(printer, true);
    SetBuiltinDefaults();
    HWND main = makeMainWindow();
    ASSERT_NE(main, 0);

    const QPoint edge(0, 0), middle(200, 100);
    std::vector<Case> cases = {
        templateCase("ABOUT_RULIVANE", ABOUTDLGPROC, IDOK),
        templateCase("LIN_LOG_OPTIONS", LINLOGDLGPROC),
        templateCase("POLAR_OPTIONS", POLARDLGPROC),
        printingCase(),
        printCase("ZUM_PRINT", 0x0014C10CL), // as the program's Print asks
        printCase("ZUM_SETUP", 0x0000804CL), // and its Print Setup
        boxCase("data error, small screen, owner at its edge", kSmallScreen, edge, kDataError,
                "Data value error!", MB_ICONHAND | MB_OK, IDOK),
        boxCase("data error, large screen", kLargeScreen, middle, kDataError, "Data value error!",
                MB_ICONHAND | MB_OK, IDOK),
        boxCase("short text, small screen", kSmallScreen, middle, "Rulivane already runnning!",
                "Duplicate Task", MB_ICONHAND | MB_OK, IDOK),
        boxCase("short text, large screen", kLargeScreen, edge,
                "Help NNot available for this Menu help Item", "Rulivane Help", MB_OK, IDOK),
        boxCase("question, small screen", kSmallScreen, edge,
                "/home/someone/Documents/graph-paper/a rather long folder name/sheet.pdf "
                "already exists.\nDo you want to replace it?",
                "Save PDF File As", MB_YESNO | MB_ICONEXCLAMATION, IDNO),
        optionsCase("printer options, a few", 3, "Long Edge (Standard)"),
        optionsCase("printer options, many", 30, "On"),
        helpViewerCase(),
    };
    for (int16_t i = 0; i < KindCount(); ++i)
        cases.push_back(kindCase(i));
    for (const Case &c : cases) {
        std::vector<std::string> faults = c.run(main);
        std::string all;
        for (const std::string &f : faults)
            all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << c.name << ":" << all;
    }
    DestroyWindow(main);
    win16::commdlg::removeInstalledPrinters();
    win16::user::resetForTests();
}

} // namespace
