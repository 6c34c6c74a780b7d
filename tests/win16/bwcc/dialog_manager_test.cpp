// The dialog manager, driven through a small fixture template and a tiny
// dialog procedure: creation and failure, dialog units, WM_INITDIALOG and
// the initial focus, the keyboard interface, radio groups, edit fields
// that take only what they show, the number calls, modal and modeless use.
#include "support/journal_log.h"
#include "support/test_application.h"
#include "support/ui_driver.h"

#include "win16/bwcc/bwcc.h"
#include "win16/rc/resources.h"
#include "win16/user/control_classes.h"
#include "win16/user/dialog_manager.h"
#include "support/window_testing.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

// Resource script holding every template the tests use. fixture() parses it once and each test
// picks a dialog by name. In FIXTURE, WS_GROUP splits the radio buttons into groups 201–202 and
// 203–204. EDITTEXT 101 is only 16 units wide and has no ES_AUTOHSCROLL, which the field-length
// test relies on. BADCLASS names an unknown dialog class and BADCONTROL an unknown control class,
// so both must fail to build. MNEMONICS puts digits and punctuation after its ampersands. HELPFUL,
// BORPLAIN, BORMODELESS and BORLAND use the "bordlg" class.
const char kScript[] = R"(
FIXTURE DIALOG 20, 10, 180, 110
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Fixture"
BEGIN
    LTEXT "&Count:", -1, 4, 6, 40, 8
    EDITTEXT 101, 50, 4, 16, 12
    LTEXT "&Name:", -1, 4, 22, 40, 8
    EDITTEXT 102, 50, 20, 100, 12, ES_AUTOHSCROLL
    CONTROL "&One", 201, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 38, 40, 10
    CONTROL "T&wo", 202, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 50, 38, 40, 10
    CONTROL "T&hree", 203, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 52, 40, 10
    CONTROL "Fou&r", 204, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 50, 52, 40, 10
    AUTOCHECKBOX "&Keep", 301, 100, 52, 40, 10, WS_GROUP | WS_TABSTOP
    DEFPUSHBUTTON "OK", IDOK, 4, 80, 40, 14, WS_GROUP
    PUSHBUTTON "Cancel", IDCANCEL, 50, 80, 40, 14
    PUSHBUTTON "&Apply", 401, 96, 80, 40, 14
END

PLAIN DIALOG 0, 0, 100, 40
STYLE WS_POPUP | WS_CAPTION
CAPTION "Plain"
BEGIN
    EDITTEXT 101, 4, 4, 40, 12
END

MODELESS DIALOG 0, 0, 100, 40
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE
CAPTION "Modeless"
BEGIN
    PUSHBUTTON "Cancel", IDCANCEL, 4, 20, 40, 14
END

NARROW DIALOG 0, 0, 100, 60
STYLE WS_POPUP | WS_CAPTION
CAPTION "Narrow"
BEGIN
    LTEXT "A rather long label", 501, 4, 4, 20, 8
    LTEXT "Wrapped over lines", 502, 4, 20, 20, 24
    RTEXT "Right", 503, 60, 4, 30, 8
END

MNEMONICS DIALOG 0, 0, 200, 80
STYLE WS_POPUP | WS_CAPTION
CAPTION "Mnemonics"
BEGIN
    LTEXT "Field &3:", -1, 4, 6, 40, 8
    EDITTEXT 101, 50, 4, 30, 12, ES_AUTOHSCROLL
    LTEXT "&Sum/Total:", -1, 4, 22, 40, 8
    EDITTEXT 102, 50, 20, 30, 12, ES_AUTOHSCROLL
    PUSHBUTTON "Lin&-Log", 401, 4, 40, 40, 14, WS_TABSTOP
    PUSHBUTTON "&/ Slash", 402, 50, 40, 40, 14, WS_TABSTOP
    PUSHBUTTON "Go &2", 403, 96, 40, 40, 14, WS_TABSTOP
    AUTOCHECKBOX "&[Keep]", 301, 140, 40, 50, 10, WS_TABSTOP
    DEFPUSHBUTTON "OK", IDOK, 4, 60, 40, 14, WS_TABSTOP
END

HELPFUL DIALOG 0, 0, 120, 40
STYLE WS_POPUP | WS_CAPTION
CLASS "bordlg"
CAPTION "Helpful"
BEGIN
    EDITTEXT 101, 4, 4, 40, 12
    PUSHBUTTON "Help", 998, 50, 20, 40, 14, WS_TABSTOP
END

BORPLAIN DIALOG 0, 0, 100, 40
STYLE WS_POPUP | WS_CAPTION
CLASS "bordlg"
CAPTION "Borland plain"
BEGIN
    EDITTEXT 101, 4, 4, 40, 12
END

BORMODELESS DIALOG 0, 0, 100, 40
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE
CLASS "bordlg"
CAPTION "Borland modeless"
BEGIN
    PUSHBUTTON "Cancel", IDCANCEL, 4, 20, 40, 14
END

BADCLASS DIALOG 0, 0, 100, 40
STYLE WS_POPUP
CLASS "NoSuchDialogClass"
BEGIN
END

BADCONTROL DIALOG 0, 0, 100, 40
STYLE WS_POPUP
BEGIN
    CONTROL "x", 1, "NoSuchControl", 0, 4, 4, 20, 10
END

BORLAND DIALOG 0, 0, 100, 60
STYLE WS_POPUP | WS_CAPTION
CLASS "bordlg"
CAPTION "Borland"
BEGIN
    CONTROL "&Left", 101, "BorRadio", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 4, 40, 10
    CONTROL "&Right", 102, "BorRadio", BS_AUTORADIOBUTTON | WS_TABSTOP, 50, 4, 40, 10
    CONTROL "Button", IDOK, "BorBtn", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 4, 30, 32, 20
    CONTROL "Button", IDCANCEL, "BorBtn", BS_PUSHBUTTON | WS_TABSTOP, 40, 30, 32, 20
END

RADIOS DIALOG 0, 0, 160, 70
STYLE WS_POPUP
CAPTION "Hidden caption"
BEGIN
    CONTROL "&All", 201, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 4, 40, 10
    CONTROL "&Some", 202, "BUTTON", BS_AUTORADIOBUTTON, 4, 16, 40, 10
    CONTROL "&Pages", 203, "BUTTON", BS_AUTORADIOBUTTON, 4, 28, 40, 10
    EDITTEXT 101, 50, 28, 30, 12
    DEFPUSHBUTTON "OK", IDOK, 4, 50, 40, 14, WS_GROUP
    PUSHBUTTON "Cancel", IDCANCEL, 50, 50, 40, 14
END

GAUGED DIALOG 0, 0, 100, 40
STYLE WS_POPUP
CLASS "GaugePanel"
BEGIN
    CONTROL "half", 201, "Gauge", WS_VISIBLE, 4, 4, 60, 10
END
)";

// Finds a template by name in the parsed script and returns a reference into the static result, so
// the reference stays valid for the rest of the run. An unknown name throws instead of returning:
// for example, run("FIXTURES") ends that test with an exception rather than a dialog.
const win16::rc::DialogTemplate &fixture(const char *name) {
    // A function-local static, so the script is parsed on the first call and every later lookup
    // reuses it.
    static const win16::rc::Script script = win16::rc::parseScript(kScript);
    for (const auto &d : script.dialogs)
        if (d.name == name) return d;
    throw std::runtime_error(std::string("no fixture ") + name);
}

// One WM_COMMAND as the fixture procedure received it: the id from wParam, then the control handle
// and the notification code unpacked from lParam.
struct Command {
    WPARAM id;
    HWND control;
    WORD code;
};
// Every WM_COMMAND in arrival order. SetUp clears it, and so does each loop that runs several
// dialogs in one test.
std::vector<Command> commands;
// Every message FixtureDlgProc receives, plus the WM_USER that OwnerProc sees, so one list shows
// the order across both windows.
std::vector<UINT> messages;
// Top-level window created in SetUp; every dialog in these tests is owned by it.
HWND owner = 0;
// What the fixture procedure does with WM_INITDIALOG and with button 401.
BOOL initResult = TRUE;
// Called on WM_INITDIALOG before initResult is returned. When empty, initialisation does nothing
// extra.
std::function<void(HWND)> onInit;
// Called when button 401 sends a command; if it is empty, that command is left unhandled.
std::function<void(HWND)> onApply;

// Records each message. IDOK ends the dialog with 10 and IDCANCEL with 20, so a test's result
// shows which command closed it: Esc gives IDCANCEL, so 20. Command 401 runs onApply when one is
// set. Everything else returns FALSE, meaning not handled.
BOOL FixtureDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    messages.push_back(message);
    switch (message) {
    case WM_INITDIALOG:
        if (onInit) onInit(hDlg);
        // With FALSE the procedure claims to have set the focus itself, and the initial-focus test
        // checks that the manager then leaves it where onInit put it.
        return initResult;
    case WM_COMMAND:
        // Win16 packs WM_COMMAND with the control handle in the low word of lParam and the
        // notification code in the high word.
        commands.push_back({wParam, LOWORD(lParam), HIWORD(lParam)});
        if (wParam == IDOK || wParam == IDCANCEL) {
            // The value given here is what dialogBoxIndirect returns once its loop ends.
            EndDialog(hDlg, wParam == IDOK ? 10 : 20);
            return TRUE;
        }
        if (wParam == 401 && onApply) {
            onApply(hDlg);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Records only WM_USER, into the same list as the dialog's messages, so a test can tell whether a
// message posted to the owner arrived before or after the dialog closed. Everything else goes to
// DefWindowProc.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) messages.push_back(WM_USER);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Keeps only commands whose code is 0, BN_CLICKED as one test labels it. This drops edit
// notifications such as EN_CHANGE, so typing does not clutter the expected button sequences.
std::vector<WPARAM> commandIds() {
    std::vector<WPARAM> ids;
    for (const Command &c : commands)
        if (c.code == 0) ids.push_back(c.id);
    return ids;
}

class DialogManager : public ::testing::Test {
  protected:
    // Resets the shared globals so one test's hooks and records never reach the next. It then
    // registers the owner class, creates the owner and shows it, so each dialog has a visible
    // owner to disable and re-enable.
    void SetUp() override {
        testApplication();
        win16::bwcc::installLibrary();
        win16::user::resetForTests();
        commands.clear();
        messages.clear();
        initResult = TRUE;
        onInit = {};
        onApply = {};
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "Owner";
        RegisterClass(&wc);
        owner =
            CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 1, nullptr);
        ShowWindow(owner, SW_SHOWNORMAL);
        // Lets the queued events for the new owner run before the test body starts.
        ui::pump();
    }
    void TearDown() override { win16::user::resetForTests(); }

    // Runs the fixture modally; the steps act inside its loop.
    int16_t run(const char *name = "FIXTURE") {
        // Returns the value passed to EndDialog, or -1 when the template cannot be built. The
        // helpers below are meaningful only inside steps queued before this call.
        return win16::user::dialogBoxIndirect(fixture(name), owner, FixtureDlgProc);
    }
    // After a modal dialog ends this is 0, as the modal test checks, so dialog(), item(), widget()
    // and focus() are used only inside steps.
    static HWND dialog() { return win16::user::activeDialog(); }
    static HWND item(int16_t id) { return GetDlgItem(dialog(), id); }
    static QWidget *widget(int16_t id) { return win16::user::widgetOf(item(id)); }
    // The dialog manager's own record of the focus. It can differ from Qt's focus widget, for
    // example when a greyed control is given the focus.
    static HWND focus() { return win16::user::dialogFocus(dialog()); }
    static void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString &text = {}) {
        // Sends the key to whichever widget Qt currently focuses in the dialog. The text argument
        // supplies the character for keys such as '[' or '/'.
        ui::typeKey(ui::focusOf(dialog()), qtKey, mods, text);
    }
};

TEST_F(DialogManager, ADialogThatCannotBeMadeGivesMinusOneAndShowsNothing) {
    // Both templates fail while the dialog is being built, so the procedure gets no message at all
    // and the owner is never left disabled.
    for (const char *name : {"BADCLASS", "BADCONTROL"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass so the emptiness check covers only the current template.
        messages.clear();
        EXPECT_EQ(run(name), -1);
        EXPECT_TRUE(messages.empty()) << "the procedure is never called";
        EXPECT_TRUE(win16::user::widgetOf(owner)->isEnabled());
    }
    // A template name that names no resource also gives -1 instead of a handle.
    EXPECT_EQ(DialogBox(1, "NO_SUCH_TEMPLATE", owner, FixtureDlgProc), -1);
}

TEST_F(DialogManager, BorlandClassesWorkOnceTheLibraryIsLoaded) {
    // The Borland control classes are loaded before the template that names them is built.
    LoadLibrary("BWCC.DLL");
    ui::Steps steps;
    steps.then([] {
        // The first WS_TABSTOP control, radio 101, takes the initial focus. Clicking 102 then
        // unchecks 101 because both are in one group, and Return presses the BS_DEFPUSHBUTTON
        // IDOK, so the result is 10.
        EXPECT_EQ(focus(), item(101));
        ui::click(item(102));
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 102), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 101), 0u);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(run("BORLAND"), 10);
    EXPECT_EQ(commandIds(), (std::vector<WPARAM>{102, IDOK}));
}

// Controls and dialog surfaces come from the classes registered with the
// window system, under any name, whoever registered them.
TEST_F(DialogManager, AnyRegisteredClassIsBuiltByItsName) {
    // The dialog class GaugePanel and the control class Gauge must both be registered before
    // GAUGED can be built. Each check here fails for a different missing one.
    EXPECT_EQ(run("GAUGED"), -1) << "neither class is registered yet";
    win16::user::ControlClass gauge;
    gauge.create = [](const win16::rc::ControlTemplate &c, QWidget *parent) -> QWidget * {
        return new QLabel(QString::fromStdString("gauge " + c.text), parent);
    };
    win16::user::registerControlClass("GAUGE", gauge); // case not significant
    EXPECT_EQ(run("GAUGED"), -1) << "the dialog class is still missing";
    win16::user::ControlClass panel;
    // Names the surface so the label's parent can be checked below to be the decorated dialog
    // surface.
    panel.decorateDialog = [](QWidget *surface) { surface->setObjectName("panel"); };
    win16::user::registerControlClass("gaugepanel", panel);

    // Built without a modal loop, so the test can inspect its widgets directly and then end it
    // with DestroyWindow.
    HWND hDlg =
        win16::user::createDialogIndirect(fixture("GAUGED"), owner, FixtureDlgProc, 0, false);
    ASSERT_NE(hDlg, 0);
    auto *label = qobject_cast<QLabel *>(win16::user::widgetOf(GetDlgItem(hDlg, 201)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "gauge half");
    EXPECT_EQ(label->parentWidget()->objectName(), "panel");
    EXPECT_TRUE(DestroyWindow(hDlg));
}

TEST_F(DialogManager, ModalDialogDisablesItsOwnerAndReturnsTheEndDialogResult) {
    // Both start as true, so a hook or step that never runs makes its check fail.
    bool visibleAtInit = true, ownerEnabledDuring = true;
    onInit = [&](HWND hDlg) { visibleAtInit = win16::user::widgetOf(hDlg)->isVisible(); };
    ui::Steps steps;
    // While the loop runs, the owner should be disabled and the dialog shown. After run returns,
    // the owner is enabled again and no dialog is active.
    steps.then([&] {
        ownerEnabledDuring = win16::user::widgetOf(owner)->isEnabled();
        EXPECT_TRUE(win16::user::widgetOf(dialog())->isVisible());
        EndDialog(dialog(), 1234);
    });
    EXPECT_EQ(run(), 1234);
    // WM_INITDIALOG must be the first message the procedure ever sees.
    EXPECT_EQ(messages.front(), static_cast<UINT>(WM_INITDIALOG));
    EXPECT_FALSE(visibleAtInit) << "WM_INITDIALOG comes before the dialog is shown";
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(win16::user::widgetOf(owner)->isEnabled());
    EXPECT_EQ(win16::user::activeDialog(), 0);
}

TEST_F(DialogManager, DialogUnitsFollowTheFontsAverageCharacterWidthAndHeight) {
    ui::Steps steps;
    steps.then([] {
        // A horizontal dialog unit is a quarter of the average character width and a vertical unit
        // an eighth of the line height. So 16 x 12 units is 4 averages by 1.5 lines, x 50 is 12.5
        // averages, y 20 is 2.5 lines, and the 180 x 110 dialog is 45 averages by 13.75 lines.
        // Rounding adds up over larger spans, so the tolerances grow with the size.
        QFontMetrics fm(widget(101)->font());
        // Four units are the average width of the letters, eight the height
        // of a line.
        double average =
            fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
        QSize size = widget(101)->size(); // 16 x 12 units
        EXPECT_NEAR(size.width(), 4 * average, 2);
        EXPECT_NEAR(size.height(), 1.5 * fm.height(), 2);
        QPoint at = widget(102)->pos(); // 50, 20 units
        EXPECT_NEAR(at.x(), 12.5 * average, 4);
        EXPECT_NEAR(at.y(), 2.5 * fm.height(), 2);
        QSize whole = win16::user::widgetOf(dialog())->size(); // 180 x 110 units
        EXPECT_NEAR(whole.width(), 45 * average, 12);
        EXPECT_NEAR(whole.height(), 110.0 / 8 * fm.height(), 4);
        EndDialog(dialog(), 0);
    });
    run();
}

TEST_F(DialogManager, InitialFocusGoesToTheFirstTabStopUnlessTheProcedureSetsIt) {
    ui::Steps steps;
    steps.then([] {
        // With initResult TRUE the manager gives the focus to the first tab stop. In FIXTURE that
        // is edit 101, since the labels before it take no focus.
        EXPECT_EQ(focus(), item(101));
        EndDialog(dialog(), 0);
    });
    run();

    // These settings carry into the second run because SetUp runs only once per test.
    initResult = FALSE;
    onInit = [](HWND hDlg) { SetFocus(GetDlgItem(hDlg, 401)); };
    ui::Steps again;
    again.then([] {
        EXPECT_EQ(focus(), item(401));
        EndDialog(dialog(), 0);
    });
    run();
}

TEST_F(DialogManager, AGreyedControlCanHoldTheFocusTheProgramGivesIt) {
    ui::Steps steps;
    steps.then([] {
        EnableWindow(item(102), FALSE);
        // SetFocus returns the previous focus, 101, even when the target is disabled. The manager
        // still records 102 as focused.
        EXPECT_EQ(SetFocus(item(102)), item(101));
        EXPECT_EQ(focus(), item(102));
        // Tab moves on from the greyed 102, so the next stop is 201, not the control after 101.
        key(Qt::Key_Tab); // on from where the focus is
    });
    steps.then([] {
        EXPECT_EQ(focus(), item(201));
        SetFocus(item(102));
        EnableWindow(item(102), TRUE); // enabled, it has the keyboard
    });
    steps.then([] {
        EXPECT_EQ(focus(), item(102));
        // Qt holds the focus only while the dialog window is active, so an inactive window is
        // accepted as long as its focus widget is 102.
        EXPECT_TRUE(widget(102)->hasFocus() || !widget(102)->window()->isActiveWindow());
        EXPECT_EQ(widget(102)->window()->focusWidget(), widget(102));
        EndDialog(dialog(), 0);
    });
    run();
}

TEST_F(DialogManager, TabFollowsTemplateOrderSkippingDisabledControlsAndWraps) {
    ui::Steps steps;
    std::vector<int16_t> forward, backward;
    // 202 is greyed, so the first radio group can stop only at 201.
    steps.then([] { EnableWindow(item(202), FALSE); });
    // Each key gets its own step, and the focus is read in the step after it, once the loop has
    // handled the key. The lambdas capture forward and backward by reference, which is safe
    // because both outlive run().
    for (int i = 0; i < 8; ++i)
        steps.then([] { key(Qt::Key_Tab); }).then([&] {
            forward.push_back(win16::user::controlIdOf(focus()));
        });
    for (int i = 0; i < 3; ++i)
        steps.then([] { key(Qt::Key_Backtab, Qt::ShiftModifier); }).then([&] {
            backward.push_back(win16::user::controlIdOf(focus()));
        });
    steps.then([] { EndDialog(dialog(), 0); });
    run();
    // Each radio group is one stop, at its first button while none is
    // checked.
    EXPECT_EQ(forward, (std::vector<int16_t>{102, 201, 203, 301, IDOK, IDCANCEL, 401, 101}));
    EXPECT_EQ(backward, (std::vector<int16_t>{401, IDCANCEL, IDOK}));
}

// Tab stops at a radio group's checked button, WS_TABSTOP or not; the
// arrows move among the group's radio buttons only, checking each, and
// wrap around.
TEST_F(DialogManager, ARadioGroupIsOneTabStopAtItsCheckedButtonAndArrowsMoveWithinIt) {
    // With 202 checked at initialisation, the group's stop becomes 202 even though 202 has no
    // WS_TABSTOP, so it takes the initial focus.
    onInit = [](HWND hDlg) { CheckDlgButton(hDlg, 202, 1); };
    std::vector<int16_t> focused;
    const auto note = [&] { focused.push_back(win16::user::controlIdOf(focus())); };
    std::vector<UINT> checks;
    ui::Steps steps;
    steps.then(note);
    // [=] copies qtKey into each step, since the loop variable does not outlive the loop.
    for (int qtKey : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        steps.then([=] { key(qtKey); }).then(note);
    steps.then([&] {
        for (int16_t id : {201, 202, 203})
            checks.push_back(IsDlgButtonChecked(dialog(), id));
    });
    for (int i = 0; i < 4; ++i)
        steps.then([] { key(Qt::Key_Tab); }).then(note);
    steps.then([] { EndDialog(dialog(), 0); });
    run("RADIOS");
    // Down from 202 goes to 203. Down again passes edit 101, which is inside the group until
    // IDOK's WS_GROUP, and wraps to 201. Up wraps back to 203. Four Tabs then go to 101, IDOK and
    // IDCANCEL, and back to the group at its checked button 203.
    EXPECT_EQ(focused, (std::vector<int16_t>{202, 203, 201, 203, 101, IDOK, IDCANCEL, 203}));
    EXPECT_EQ(checks, (std::vector<UINT>{0, 0, 1}));
}

// The default-button border is on the focused push button, and on the
// default one while the focus is on any other control; Enter follows it.
TEST_F(DialogManager, TheDefaultButtonBorderFollowsTheFocusedPushButton) {
    LoadLibrary("BWCC.DLL");
    struct Case {
        const char *fixture;
        std::vector<int16_t> focusOn, bordered;
    };
    const Case cases[] = {
        {"FIXTURE", {101, IDCANCEL, 401, 201, IDOK}, {IDOK, IDCANCEL, 401, IDOK, IDOK}},
        {"BORLAND", {101, IDCANCEL, 102}, {IDOK, IDCANCEL, IDOK}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        std::vector<int16_t> bordered;
        // The BWCC face shows the border as a second line of black.
        std::vector<bool> okDrawnBold, expectedBold;
        ui::Steps steps;
        for (int16_t id : c.focusOn)
            steps.then([=] { SetFocus(item(id)); }).then([&] {
                for (int16_t button : {IDOK, IDCANCEL, 401})
                    if (auto *b = qobject_cast<QPushButton *>(widget(button)); b && b->isDefault())
                        bordered.push_back(button);
                if (QString(c.fixture) == "BORLAND")
                    okDrawnBold.push_back(ui::grab(widget(IDOK)).pixelColor(1, 1) == Qt::black);
            });
        steps.then([] { key(Qt::Key_Return); });
        // Cleared before each run so that commandIds().back() is the command that Enter produced.
        commands.clear();
        run(c.fixture);
        EXPECT_EQ(bordered, c.bordered);
        if (QString(c.fixture) == "BORLAND") {
            for (int16_t id : c.bordered)
                expectedBold.push_back(id == IDOK);
            EXPECT_EQ(okDrawnBold, expectedBold);
        }
        EXPECT_EQ(commandIds().back(), static_cast<WPARAM>(c.bordered.back()))
            << "Enter chooses the bordered button";
    }
}

// A modal dialog is modal to its owner in the window manager's eyes, with
// no minimise or maximise button; one without a caption goes by the
// program's name in window lists, one with a caption by its caption.
TEST_F(DialogManager, ModalDialogsFrameAndTheTitleOfADialogWithoutCaption) {
    Qt::WindowModality modality = Qt::NonModal;
    Qt::WindowFlags flags;
    QString title;
    ui::Steps steps;
    steps.then([&] {
        QWidget *w = win16::user::widgetOf(dialog());
        modality = w->windowModality();
        flags = w->windowFlags();
        title = w->windowTitle();
        EndDialog(dialog(), 0);
    });
    run();
    // FIXTURE has a caption, so its title is "Fixture". RADIOS has no WS_CAPTION, so its window
    // title falls back to the application's display name instead of its CAPTION text.
    EXPECT_EQ(modality, Qt::WindowModal);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(title, "Fixture");

    HWND plain =
        win16::user::createDialogIndirect(fixture("RADIOS"), owner, FixtureDlgProc, 0, false);
    ASSERT_NE(plain, 0);
    EXPECT_EQ(win16::user::widgetOf(plain)->windowTitle(),
              QGuiApplication::applicationDisplayName());
    // Guards against the application's display name being equal to the caption, which would make
    // the previous check prove nothing.
    EXPECT_NE(QGuiApplication::applicationDisplayName(), "Hidden caption");
    DestroyWindow(plain);
}

// Where the window manager would keep minimise and maximise on a dialog,
// the dialog is undecorated and draws its own caption: its client area,
// its controls' places and what a screen reader finds stay as they are
// under the window manager's frame, and its close box is the close request.
TEST_F(DialogManager, ADialogThatDrawsItsOwnCaptionKeepsItsClientArea) {
    struct Seen {
        RECT client{};
        QRect field;
        QSize window;
        Qt::WindowFlags flags;
        QString name;
        int children = 0;
        bool childrenInIt = true;
        int16_t result = 0;
    } seen[2];
    // Runs FIXTURE twice. The bool indexes seen, with 0 for the window manager's frame and 1 for
    // the self-drawn caption.
    for (bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "its own caption" : "the window manager's frame");
        win16::user::setDialogCaption(drawn);
        commands.clear();
        Seen &s = seen[drawn];
        ui::Steps steps;
        steps.then([&] {
            QWidget *w = win16::user::widgetOf(dialog());
            GetClientRect(dialog(), &s.client);
            s.field = widget(101)->geometry();
            s.window = w->size();
            s.flags = w->windowFlags();
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            s.name = a->text(QAccessible::Name);
            s.children = a->childCount();
            for (int i = 0; i < a->childCount(); ++i)
                s.childrenInIt = s.childrenInIt && a->child(i)->parent() == a;
            // With the window manager's frame, closing the window stands for the close box. Both
            // paths must end as IDCANCEL.
            if (!drawn) {
                w->close();
                return;
            }
            // The close box: the one button that is no control of the dialog.
            for (auto *b : w->findChildren<QAbstractButton *>())
                if (!win16::user::findWindowAs<win16::user::Control>(
                        win16::user::windowOfWidget(b)))
                    b->click();
        });
        s.result = run();
        EXPECT_EQ(commandIds(), std::vector<WPARAM>{IDCANCEL});
    }
    const Seen &frame = seen[0], &own = seen[1];
    EXPECT_FALSE(frame.flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(own.flags & Qt::FramelessWindowHint) << "the window manager draws no frame";
    // GetClientRect's left and top are always 0, so only right and bottom need comparing.
    EXPECT_EQ(own.client.right, frame.client.right);
    EXPECT_EQ(own.client.bottom, frame.client.bottom);
    EXPECT_EQ(own.field, frame.field);
    EXPECT_GT(own.window.height(), frame.window.height()) << "no room for the caption";
    EXPECT_EQ(own.name, "Fixture");
    EXPECT_EQ(own.children, frame.children);
    EXPECT_GT(own.children, 0);
    EXPECT_TRUE(own.childrenInIt);
    // 20 is the IDCANCEL result, so the drawn close box ended the dialog the same way as Esc.
    EXPECT_EQ(own.result, 20);
}

TEST_F(DialogManager, AutoRadioButtonsCheckOnlyWithinTheirGroup) {
    ui::Steps steps;
    steps.then([] {
        // The program may set any state, both of a group included.
        CheckDlgButton(dialog(), 201, 1);
        CheckDlgButton(dialog(), 202, 1);
        CheckDlgButton(dialog(), 203, 1);
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 201), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 202), 1u);
        EXPECT_TRUE(commands.empty()) << "CheckDlgButton does not notify";
        // A click checks 201 and clears only the other buttons of its own group, so 203 in the
        // next group stays checked.
        ui::click(item(201));
    });
    steps.then([] {
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 201), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 202), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 203), 1u) << "another group";
        // Clicking a checked button still sends a command, which is why 201 appears twice in the
        // expected commands.
        ui::click(item(201)); // a checked one stays checked
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 201), 1u);
        // An arrow moves to the next button of the group and checks it.
        SetFocus(item(203));
        // The arrow moves to 204 and checks it, and that check sends a command for 204.
        key(Qt::Key_Down);
    });
    steps.then([] {
        EXPECT_EQ(focus(), item(204));
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 204), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 203), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 201), 1u);
        ui::click(item(301));
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 301), 1u);
        EndDialog(dialog(), 0);
    });
    run();
    EXPECT_EQ(commandIds(), (std::vector<WPARAM>{201, 201, 204, 301}));
}

TEST_F(DialogManager, ControlsNotifyWithIdHandleAndCode) {
    HWND button = 0, edit = 0;
    ui::Steps steps;
    steps.then([&] {
        button = item(301);
        edit = item(102);
        ui::click(button);
        SetFocus(edit);
        // Typing "x" into 102 sends at least one EN_CHANGE. It is looked up by id because other
        // commands may arrive in between.
        ui::typeText(widget(102), "x");
    });
    steps.then([] { EndDialog(dialog(), 0); });
    run();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0].id, 301);
    EXPECT_EQ(commands[0].control, button);
    EXPECT_EQ(commands[0].code, 0); // BN_CLICKED
    auto change = std::find_if(commands.begin(), commands.end(),
                               [](const Command &c) { return c.id == 102; });
    ASSERT_NE(change, commands.end());
    EXPECT_EQ(change->control, edit);
    EXPECT_EQ(change->code, 0x0300); // EN_CHANGE
}

TEST_F(DialogManager, EnterEscAndCloseEndTheDialogThroughItsCommands) {
    struct Case {
        const char *how;
        std::function<void()> act;
        int16_t result;
        WPARAM command;
    };
    // Each case is one way of ending the dialog. The result is 10 or 20 only because
    // FixtureDlgProc turns the command into that EndDialog value, so every path must pass through
    // WM_COMMAND.
    const Case cases[] = {
        {"Enter in a field: the default button", [] { key(Qt::Key_Return); }, 10, IDOK},
        {"Enter on a push button: that button",
         [] {
             SetFocus(item(IDCANCEL));
             key(Qt::Key_Return);
         },
         20, IDCANCEL},
        {"Esc", [] { key(Qt::Key_Escape); }, 20, IDCANCEL},
        {"system menu Close", [] { win16::user::widgetOf(dialog())->close(); }, 20, IDCANCEL},
        {"Alt+F4", [] { key(Qt::Key_F4, Qt::AltModifier); }, 20, IDCANCEL},
        {"posted Enter", [] { PostMessage(item(101), WM_KEYDOWN, VK_RETURN, 0); }, 10, IDOK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        commands.clear();
        ui::Steps steps;
        // A fresh set of steps per case, since each run() consumes its own.
        steps.then(c.act);
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(commandIds(), std::vector<WPARAM>{c.command});
    }
}

TEST_F(DialogManager, OneLineTextsTakeTheRoomTheyNeedAndTallerOnesWrap) {
    ui::Steps steps;
    steps.then([] {
        QFontMetrics fm(widget(501)->font());
        // Converts the template's place into pixels with the same font-based units the manager
        // uses for layout.
        QRect place = win16::user::dialogUnitsToPixels(
            win16::user::dialogBaseUnits(widget(501)->font()), 4, 4, 20, 8);
        EXPECT_EQ(widget(501)->pos(), place.topLeft());
        // 501 is 20 units wide and one line high, too narrow for its text. It keeps its position
        // and widens to the text's width.
        EXPECT_GE(widget(501)->width(), fm.horizontalAdvance("A rather long label"));
        // Room for several lines: the text wraps within its place.
        EXPECT_EQ(widget(502)->width(), place.width());
        // A text that fits keeps its place, made a full line of the font
        // high (descenders included) where the place is less.
        QRect fits = win16::user::dialogUnitsToPixels(
            win16::user::dialogBaseUnits(widget(503)->font()), 60, 4, 30, 8);
        EXPECT_EQ(widget(503)->pos(), fits.topLeft());
        EXPECT_EQ(widget(503)->width(), fits.width());
        EXPECT_GE(widget(503)->height(), std::max(fits.height(), fm.height()));
        EndDialog(dialog(), 0);
    });
    run("NARROW");
}

// PLAIN has no push button at all, yet Enter still sends IDOK, so the result is 10.
TEST_F(DialogManager, EnterWithoutADefaultButtonGivesIdOk) {
    ui::Steps steps;
    steps.then([] { key(Qt::Key_Return); });
    EXPECT_EQ(run("PLAIN"), 10);
    EXPECT_EQ(commandIds(), std::vector<WPARAM>{IDOK});
}

TEST_F(DialogManager, MnemonicsMoveToTheirControlAStaticTextsToTheControlAfterIt) {
    ui::Steps steps;
    // Alt+N belongs to the label "&Name:", which takes no focus itself, so the focus goes to the
    // next control, 102, and its text is selected.
    steps.then([] { key(Qt::Key_N, Qt::AltModifier); });
    steps.then([] {
        EXPECT_EQ(focus(), item(102));
        EXPECT_EQ(static_cast<QLineEdit *>(widget(102))->selectedText(),
                  static_cast<QLineEdit *>(widget(102))->text());
        // A disabled field is passed over for the next tab stop.
        EnableWindow(item(101), FALSE);
        // "&Count:" points to 101, which is now greyed, so the focus passes on to the next tab
        // stop, 102.
        key(Qt::Key_C, Qt::AltModifier);
    });
    steps.then([] {
        EXPECT_EQ(focus(), item(102));
        // A radio button's letter focuses and checks it; a plain letter
        // works too when the focus is on a button.
        key(Qt::Key_W, Qt::AltModifier);
    });
    steps.then([] {
        EXPECT_EQ(focus(), item(202));
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 202), 1u);
        // The focus is on radio 202, a button, so a plain K acts like Alt+K and checks "&Keep".
        key(Qt::Key_K);
    });
    steps.then([] {
        EXPECT_EQ(IsDlgButtonChecked(dialog(), 301), 1u);
        key(Qt::Key_A); // a push button's letter presses it
    });
    steps.then([] { EndDialog(dialog(), 0); });
    run();
    EXPECT_EQ(commandIds(), (std::vector<WPARAM>{202, 301, 401}));
}

TEST_F(DialogManager, AMnemonicIsWhateverCharacterFollowsTheAmpersand) {
    // Where the focus starts, the key as the keyboard gives it, and what
    // follows: the command of a button (which leaves the focus where it
    // was), the control that has the focus; Alt and a character that is no
    // mnemonic beeps.
    struct Case {
        const char *name;
        int16_t from;
        int qtKey;
        Qt::KeyboardModifiers mods;
        const char *text;
        std::vector<WPARAM> commands;
        int16_t focus;
        bool beep = false;
    };
    const Case cases[] = {
        {"Alt+- presses Lin&-Log", 101, Qt::Key_Minus, Qt::AltModifier, "-", {401}, 101},
        {"a plain - on a button presses it", IDOK, Qt::Key_Minus, {}, "-", {401}, IDOK},
        {"a plain - in a field is typed", 101, Qt::Key_Minus, {}, "-", {}, 101},
        {"Alt+/ presses &/", 101, Qt::Key_Slash, Qt::AltModifier, "/", {402}, 101},
        {"Alt+2, a digit", 101, Qt::Key_2, Qt::AltModifier, "2", {403}, 101},
        {"Alt+[ checks &[Keep]", 101, Qt::Key_BracketLeft, Qt::AltModifier, "[", {301}, 301},
        {"a label's digit moves to its field", 102, Qt::Key_3, Qt::AltModifier, "3", {}, 101},
        {"a label's letter moves to its field", 101, Qt::Key_S, Qt::AltModifier, "s", {}, 102},
        {"Alt+Shift and the letter",
         101,
         Qt::Key_S,
         Qt::AltModifier | Qt::ShiftModifier,
         "S",
         {},
         102},
        {"a character that is no mnemonic",
         IDOK,
         Qt::Key_Period,
         Qt::AltModifier,
         ".",
         {},
         IDOK,
         true},
    };
    // The journal records calls for the whole loop and is cleared before each case.
    win16::journal::enable(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        win16::journal::clear();
        QString typed;
        int16_t focusAfter = 0;
        ui::Steps steps;
        // The focus is set, the key is typed and the results are read in separate steps, so each
        // happens after the loop has handled the one before.
        steps.then([&] { SetFocus(item(c.from)); });
        steps.then([&] { key(c.qtKey, c.mods, QString::fromLatin1(c.text)); });
        steps.then([&] {
            focusAfter = win16::user::controlIdOf(focus());
            typed = static_cast<QLineEdit *>(widget(101))->text();
            EndDialog(dialog(), 0);
        });
        run("MNEMONICS");
        EXPECT_EQ(commandIds(), c.commands);
        EXPECT_EQ(focusAfter, c.focus);
        // Only the case whose name contains "typed" should have put a '-' into field 101.
        EXPECT_EQ(typed.contains('-'), std::string(c.name).find("typed") != std::string::npos);
        const auto &lines = win16::journal::entries();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "MessageBeep 0x0000"), c.beep ? 1 : 0);
    }
    win16::journal::enable(false);
}

// F1 is BWCC's: in a bordlg dialog it is the Help button's key; a dialog of
// the standard class leaves it alone.
TEST_F(DialogManager, F1IsTheHelpButtonsKeyAndReachesAModalDialogWithoutOne) {
    // In Win16, a LoadLibrary result below 32 is an error code rather than a module handle.
    ASSERT_GE(LoadLibrary("BWCC.DLL"), 32);
    struct Case {
        const char *name;
        const char *dialog;
        bool helpGreyed;
        std::vector<WPARAM> commands;
        bool fromButton;
    };
    const Case cases[] = {
        {"F1 in a field presses the Help button", "HELPFUL", false, {998}, true},
        {"a greyed Help button is not pressed", "HELPFUL", true, {}, false},
        {"a modal dialog without one gets its command", "BORPLAIN", false, {998}, false},
        {"a dialog of the standard class leaves F1 alone", "PLAIN", false, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        HWND button = 0;
        bool open = false;
        ui::Steps steps;
        steps.then([&] {
            button = item(998);
            // Greying the Help button tests that F1 does not press a disabled button.
            if (c.helpGreyed) EnableWindow(button, FALSE);
            SetFocus(item(101));
            key(Qt::Key_F1);
        });
        steps.then([&] {
            // F1 must not close the dialog in any case; the dialog must still be open at the next
            // step.
            open = dialog() != 0;
            EndDialog(dialog(), 0);
        });
        run(c.dialog);
        EXPECT_TRUE(open);
        EXPECT_EQ(commandIds(), c.commands);
        if (!commands.empty()) {
            // When the Help button is pressed, the command carries its handle. When the manager
            // sends 998 on its own, in a modal dialog without one, the handle is 0.
            EXPECT_EQ(commands[0].control, c.fromButton ? button : 0);
        }
    }
    // A modeless dialog without a Help button leaves F1 alone: it offered
    // no such command.
    commands.clear();
    HWND hDlg =
        win16::user::createDialogIndirect(fixture("BORMODELESS"), owner, FixtureDlgProc, 0, false);
    ASSERT_NE(hDlg, 0);
    ui::typeKey(ui::focusOf(hDlg), Qt::Key_F1);
    MSG msg;
    // Passes each queued message through IsDialogMessage, as a program's own loop would for a
    // modeless dialog.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        IsDialogMessage(hDlg, &msg);
    EXPECT_TRUE(commands.empty());
    DestroyWindow(hDlg);
}

TEST_F(DialogManager, KeysTypedAheadKeepTheirOrderAndFollowTheFocus) {
    // Tab and a digit typed before the loop has taken the Tab: the digit
    // belongs in the field the Tab moves to, not the one Qt still focuses.
    QString first, second;
    ui::Steps steps;
    steps.then([] {
        SetDlgItemInt(dialog(), 101, 1, FALSE);
        SetDlgItemInt(dialog(), 102, 2, FALSE);
        SetFocus(item(101));
    });
    steps.then([] {
        // The field is captured before the Tab, so both digits are sent to 101 while Qt still
        // focuses it. The manager must keep them after the Tab and deliver them to 102.
        QWidget *field = ui::focusOf(dialog());
        key(Qt::Key_Tab);
        ui::typeKey(field, Qt::Key_7, Qt::NoModifier, "7");
        ui::typeKey(field, Qt::Key_8, Qt::NoModifier, "8");
    });
    steps.then([&] {
        first = static_cast<QLineEdit *>(widget(101))->text();
        second = static_cast<QLineEdit *>(widget(102))->text();
        EndDialog(dialog(), 0);
    });
    run();
    EXPECT_EQ(first, "1");
    EXPECT_EQ(second, "78"); // the Tab selected the 2, the typing replaced it
}

TEST_F(DialogManager, KeysTypedAheadKeepTheirCharacters) {
    // Two mnemonics typed before the loop takes the first: each key keeps
    // the character it typed, though only the keyboard knows it ('[' has no
    // character of its own in the key table).
    ui::Steps steps;
    steps.then([] { SetFocus(item(101)); });
    steps.then([] {
        // Both keys are queued before either is handled. The checkbox's command must come before
        // the slash button's, and each key must keep its own character.
        key(Qt::Key_BracketLeft, Qt::AltModifier, "[");
        key(Qt::Key_Slash, Qt::AltModifier, "/");
    });
    steps.then([] { EndDialog(dialog(), 0); });
    run("MNEMONICS");
    EXPECT_EQ(commandIds(), (std::vector<WPARAM>{301, 402}));
}

TEST_F(DialogManager, AFieldWithoutAutoScrollTakesOnlyWhatItShows) {
    ui::Steps steps;
    QString narrow, wide;
    steps.then([] {
        SetFocus(item(101));
        // Twelve digits are more than the 16-unit field 101 can show, so it stops taking them once
        // full. Field 102 has ES_AUTOHSCROLL and takes all twelve.
        ui::typeText(widget(101), "123456789012");
        SetFocus(item(102));
        ui::typeText(widget(102), "123456789012");
    });
    steps.then([&] {
        auto *field = static_cast<QLineEdit *>(widget(101));
        narrow = field->text();
        wide = static_cast<QLineEdit *>(widget(102))->text();
        EXPECT_LE(field->fontMetrics().horizontalAdvance(narrow), field->width());
        EndDialog(dialog(), 0);
    });
    run();
    EXPECT_GE(narrow.size(), 1);
    EXPECT_LT(narrow.size(), 12);
    // What field 101 kept must be the start of what was typed, between 1 and 11 characters,
    // fitting within its width.
    EXPECT_TRUE(QString("123456789012").startsWith(narrow));
    EXPECT_EQ(wide, "123456789012");
}

TEST_F(DialogManager, GetDlgItemIntConvertsAsThePlatformDoes) {
    struct Case {
        const char *text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    const Case cases[] = {
        {"", FALSE, 0, FALSE},         {"12", FALSE, 12, TRUE},    {" 12 ", FALSE, 12, TRUE},
        {"12a", FALSE, 0, FALSE},      {"a12", FALSE, 0, FALSE},   {"-5", FALSE, 0, FALSE},
        {"-5", TRUE, 0xFFFB, TRUE},    {"0", FALSE, 0, TRUE},      {"32768", FALSE, 32768, TRUE},
        {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE}, {"32768", TRUE, 0, FALSE},
        {"1 2", FALSE, 0, FALSE},      {"+3", FALSE, 0, FALSE},
    };
    ui::Steps steps;
    steps.then([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string("\"") + c.text + "\"");
            static_cast<QLineEdit *>(widget(102))->setText(c.text);
            // Preset to 2, a value neither expected result has, so the check proves the flag was
            // written.
            BOOL translated = 2;
            EXPECT_EQ(GetDlgItemInt(dialog(), 102, &translated, c.isSigned), c.value);
            EXPECT_EQ(translated, c.translated);
        }
        SetDlgItemInt(dialog(), 102, 40000, FALSE);
        EXPECT_EQ(static_cast<QLineEdit *>(widget(102))->text(), "40000");
        SetDlgItemInt(dialog(), 102, 40000, TRUE);
        // Signed, 40000 is read as a 16-bit value: 40000 - 65536 = -25536.
        EXPECT_EQ(static_cast<QLineEdit *>(widget(102))->text(), "-25536");
        EndDialog(dialog(), 0);
    });
    run();
}

TEST_F(DialogManager, ACommandPostedAsTheDialogEndsArrivesAfterItHasGone) {
    bool dialogGoneFirst = false;
    // Ends the dialog and then posts to the owner. The loop must stop without dispatching that
    // message.
    onApply = [](HWND hDlg) {
        EndDialog(hDlg, 0);
        PostMessage(owner, WM_USER, 0, 0);
    };
    ui::Steps steps;
    steps.then([] { ui::click(item(401)); });
    EXPECT_EQ(run(), 0);
    // Checked before pumping: when run() returns, the owner has not yet seen WM_USER. After
    // ui::pump() it arrives last.
    dialogGoneFirst = std::find(messages.begin(), messages.end(), WM_USER) == messages.end();
    ui::pump();
    EXPECT_TRUE(dialogGoneFirst);
    EXPECT_EQ(messages.back(), static_cast<UINT>(WM_USER));
}

TEST_F(DialogManager, AModelessDialogIsVisibleAtOnceAndWorksThroughIsDialogMessage) {
    // An unknown template name gives a null handle rather than a dialog.
    HWND hDlg = CreateDialog(1, "NO_SUCH_TEMPLATE", owner, FixtureDlgProc);
    EXPECT_EQ(hDlg, 0);
    hDlg = win16::user::createDialogIndirect(fixture("MODELESS"), owner, FixtureDlgProc, 0, false);
    ASSERT_NE(hDlg, 0);
    // MODELESS has WS_VISIBLE, so it shows at once. Unlike a modal dialog, it leaves its owner
    // enabled.
    EXPECT_TRUE(win16::user::widgetOf(hDlg)->isVisible());
    EXPECT_TRUE(win16::user::widgetOf(owner)->isEnabled());
    ui::typeKey(ui::focusOf(hDlg), Qt::Key_Escape);
    MSG msg;
    int handled = 0;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        if (IsDialogMessage(hDlg, &msg)) ++handled;
    EXPECT_GE(handled, 1);
    EXPECT_EQ(commandIds(), std::vector<WPARAM>{IDCANCEL});
    MSG other{};
    other.hwnd = owner;
    other.message = WM_USER;
    // A message addressed to the owner is not the dialog's, so IsDialogMessage returns FALSE for
    // it.
    EXPECT_FALSE(IsDialogMessage(hDlg, &other)) << "not the dialog's";
    EXPECT_TRUE(DestroyWindow(hDlg));
    EXPECT_FALSE(win16::user::windowExists(hDlg));
}

} // namespace
