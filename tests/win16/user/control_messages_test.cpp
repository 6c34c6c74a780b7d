// What a program says to the controls of a dialog through USER's calls and
// the controls' messages: texts by SetDlgItemText/GetDlgItemText, a combo
// box's list by CB_* messages, a static control's picture by STM_SETICON,
// a path static that cuts a long text in the middle, and IsWindowEnabled.
#include "support/test_application.h"
#include "support/ui_driver.h"
#include "support/window_testing.h"

#include "win16/kernel/far_pointer.h"
#include "win16/rc/resources.h"
#include "win16/user/dialog_manager.h"
#include "win16/user/icons.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QIconEngine>
#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

namespace {

// Drives a dialog built from the small script below through USER calls and control messages, then
// checks both the answers and the Qt widgets behind the controls. fixture() parses the script
// once. Each test's SetUp resets USER state and creates and shows the dialog with
// RecordingDlgProc, and TearDown resets USER state again. RecordingDlgProc stores the combo box's
// notifications in a shared vector, so a test can check that changes made by the program send
// none. The tests cover text round trips and cutting, combo box list messages, a path static, an
// icon static painted through a QIconEngine, and IsWindowEnabled.
const char kScript[] = R"(
CONTROLS DIALOG 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION
CAPTION "Controls"
BEGIN
    LTEXT "Label", 100, 4, 4, 60, 8
    EDITTEXT 101, 4, 14, 100, 12, ES_AUTOHSCROLL
    PUSHBUTTON "Push", 102, 110, 14, 40, 14
    CONTROL "", 103, "COMBOBOX", CBS_DROPDOWNLIST | WS_TABSTOP, 4, 32, 100, 60
    CONTROL "", 104, "STATIC", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 4, 50, 60, 9
    ICON "", 105, 4, 62, 24, 16
END
)";

const win16::rc::DialogTemplate &fixture() {
    // Parsed on first use and kept for the rest of the run, so the returned reference stays valid
    // in every test.
    static const win16::rc::Script script = win16::rc::parseScript(kScript);
    return script.dialogs.at(0);
}

std::vector<WORD> notifications; // of WM_COMMAND from the combo box

BOOL RecordingDlgProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only WM_COMMAND from control 103 is kept, and HIWORD of lParam is stored as the notification
    // code.
    if (message == WM_COMMAND && wParam == 103) notifications.push_back(HIWORD(lParam));
    // Returns TRUE for WM_INITDIALOG only.
    return message == WM_INITDIALOG;
}

// Paints the whole rectangle it is given red and remembers its size.
class RedPicture : public QIconEngine {
  public:
    explicit RedPicture(QSize *painted) : painted_(painted) {}
    // The clone shares the same pointer, so every copy reports into the one QSize.
    QIconEngine *clone() const override { return new RedPicture(painted_); }
    void paint(QPainter *p, const QRect &rect, QIcon::Mode, QIcon::State) override {
        p->fillRect(rect, Qt::red);
        *painted_ = rect.size();
    }

  private:
    // Not owned by the engine; the test's local QSize must outlive every paint.
    QSize *painted_;
};

class ControlMessages : public ::testing::Test {
  protected:
    void SetUp() override {
        testApplication();
        // Clears USER state left by an earlier test before the dialog is created.
        win16::user::resetForTests();
        notifications.clear();
        hDlg = win16::user::createDialogIndirect(fixture(), 0, RecordingDlgProc, 0, false);
        ASSERT_NE(hDlg, 0);
        ShowWindow(hDlg, SW_SHOW);
        // Processes pending events so the shown dialog is in place before the test uses it.
        ui::pump();
    }
    void TearDown() override { win16::user::resetForTests(); }

    LRESULT send(int16_t id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendDlgItemMessage(hDlg, id, message, wParam, lParam);
    }
    LRESULT add(const char *text) {
        // The loan gives the text a far pointer that lasts as long as the loan object, which
        // covers the send call.
        const win16::kernel::FarLoan loan(text);
        return send(103, CB_ADDSTRING, 0, loan.pointer());
    }
    QWidget *widget(int16_t id) { return win16::user::widgetOf(GetDlgItem(hDlg, id)); }

    HWND hDlg = 0;
};

TEST_F(ControlMessages, TextsGoInAndComeBackWholeOrCutToTheBuffer) {
    struct Case {
        int16_t id;
        const char *text;
        int16_t buffer;
        const char *read;
    };
    // buffer is the size passed to GetDlgItemText, and it includes room for the terminating NUL.
    // The last two rows cut the same text with sizes 4 and 5.
    const Case cases[] = {
        {100, "Size:", 32, "Size:"},
        {101, "12.5 mm", 32, "12.5 mm"},
        {102, "&Apply", 32, "&Apply"},
        {101, "", 32, ""},
        {101, "abcdef", 4, "abc"}, // room for three and the NUL
        {101,
         "Gr\xc3\xb6\xc3\x9f"
         "e",
         4, "Gr"}, // never half a character
        {101,
         "Gr\xc3\xb6\xc3\x9f"
         "e",
         5, "Gr\xc3\xb6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        SetDlgItemText(hDlg, c.id, c.text);
        char buffer[64];
        // Filling the buffer with x makes any byte the call did not write recognisable.
        std::memset(buffer, 'x', sizeof buffer);
        const int16_t n = GetDlgItemText(hDlg, c.id, buffer, c.buffer);
        EXPECT_EQ(std::string(buffer), c.read);
        EXPECT_EQ(n, static_cast<int16_t>(std::strlen(c.read)));
        // buffer[c.buffer] is the first byte past the size given, so it must still hold x.
        EXPECT_EQ(buffer[c.buffer], 'x') << "nothing written past the buffer";
        // WM_GETTEXTLENGTH reports the full stored length, not the length of the cut copy.
        EXPECT_EQ(send(c.id, WM_GETTEXTLENGTH), static_cast<LRESULT>(std::strlen(c.text)));
    }
    // The number calls go the same way.
    SetDlgItemInt(hDlg, 101, static_cast<UINT>(-7), TRUE);
    char buffer[8];
    GetDlgItemText(hDlg, 101, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "-7");
    // No control, no text: the buffer is left empty.
    buffer[0] = 'x';
    // Control 999 does not exist: the call returns 0 and writes a NUL into the first byte.
    EXPECT_EQ(GetDlgItemText(hDlg, 999, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(ControlMessages, AComboBoxListIsFilledAndChosenByMessagesWithoutNotifying) {
    auto *combo = qobject_cast<QComboBox *>(widget(103));
    ASSERT_NE(combo, nullptr);
    // CB_ADDSTRING answers with the new entry's index; here the indices follow the order of
    // adding.
    EXPECT_EQ(add("300 dpi"), 0);
    EXPECT_EQ(add("150 dpi"), 1);
    EXPECT_EQ(add("75 dpi"), 2);
    EXPECT_EQ(send(103, CB_GETCOUNT), 3);
    EXPECT_EQ(send(103, CB_GETCURSEL), CB_ERR) << "nothing chosen yet";

    struct Case {
        int index;
        LRESULT answer, chosen;
        const char *shown;
    };
    // CB_SETCURSEL answers with the chosen index or CB_ERR. An index past the end, or -1, leaves
    // nothing chosen and an empty shown text.
    const Case cases[] = {
        {1, 1, 1, "150 dpi"},    {2, 2, 2, "75 dpi"},
        {3, CB_ERR, CB_ERR, ""},                           // past the end: none
        {0, 0, 0, "300 dpi"},    {-1, CB_ERR, CB_ERR, ""}, // none asked for
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(send(103, CB_SETCURSEL, static_cast<WPARAM>(c.index)), c.answer);
        EXPECT_EQ(send(103, CB_GETCURSEL), c.chosen);
        EXPECT_EQ(combo->currentText(), c.shown);
    }
    send(103, CB_SETCURSEL, 1);
    // CB_RESETCONTENT empties the list and also clears the choice made just before it.
    EXPECT_EQ(send(103, CB_RESETCONTENT), 0);
    EXPECT_EQ(send(103, CB_GETCOUNT), 0);
    EXPECT_EQ(send(103, CB_GETCURSEL), CB_ERR);
    EXPECT_TRUE(notifications.empty()) << "the program's own changes are not the user's choice";

    // The messages of one class mean nothing to another.
    const win16::kernel::FarLoan text("entry");
    // CB_ADDSTRING sent to static 100 and STM_GETICON sent to the combo box both answer 0.
    EXPECT_EQ(send(100, CB_ADDSTRING, 0, text.pointer()), 0);
    EXPECT_EQ(send(103, STM_GETICON), 0);
    EXPECT_EQ(send(103, CB_ADDSTRING, 0, 0), 0) << "a null pointer adds an empty entry";
    EXPECT_EQ(combo->itemText(0), "");
}

TEST_F(ControlMessages, APathStaticCutsALongTextInTheMiddleAndGivesTheWhole) {
    QWidget *w = widget(104);
    ASSERT_NE(w, nullptr);
    const std::string whole = "Departmental Colour Laser with Finisher on the Third Floor";
    SetDlgItemText(hDlg, 104, whole.c_str());
    char buffer[128];
    GetDlgItemText(hDlg, 104, buffer, sizeof buffer);
    const QString shown = QString::fromUtf8(buffer);
    // The cut text holds the cut mark, keeps its start and end, and fits the control's width as
    // measured with the control's own font.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << buffer;
    EXPECT_TRUE(shown.startsWith("Dep")) << buffer;
    EXPECT_TRUE(shown.endsWith("Floor")) << buffer;
    EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(shown), w->width());
    // The whole text is kept as the tooltip and the accessible name.
    EXPECT_EQ(w->toolTip().toStdString(), whole);
    EXPECT_EQ(w->accessibleName().toStdString(), whole);

    // A text that fits stands whole, with no tooltip left from before.
    SetDlgItemText(hDlg, 104, "Laser");
    GetDlgItemText(hDlg, 104, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Laser");
    EXPECT_TRUE(w->toolTip().isEmpty());
    EXPECT_TRUE(w->accessibleName().isEmpty());

    // A static without the style keeps a long text as it is.
    SetDlgItemText(hDlg, 100, whole.c_str());
    GetDlgItemText(hDlg, 100, buffer, sizeof buffer);
    EXPECT_EQ(buffer, whole);
}

TEST_F(ControlMessages, AnIconStaticShowsThePictureItIsSentAtItsOwnSize) {
    QWidget *w = widget(105);
    ASSERT_NE(w, nullptr);
    QSize painted;
    const HICON red = win16::user::addIcon(QIcon(new RedPicture(&painted)));
    ASSERT_NE(red, 0);
    // STM_SETICON answers with the previous icon, 0 here.
    EXPECT_EQ(send(105, STM_SETICON, red), 0) << "no picture before";
    EXPECT_EQ(send(105, STM_GETICON), red);
    const QImage shot = w->grab().toImage();
    // The engine was asked to paint exactly the control's size.
    EXPECT_EQ(painted, w->size());
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::red));

    // Set back to none, the control shows nothing of it.
    EXPECT_EQ(send(105, STM_SETICON, 0), red);
    // painted is reset to an invalid size; if it stays invalid after the grab, the engine was not
    // called.
    painted = {};
    const QImage blank = w->grab().toImage();
    EXPECT_FALSE(painted.isValid());
    EXPECT_NE(blank.pixelColor(blank.width() / 2, blank.height() / 2), QColor(Qt::red));
    EXPECT_TRUE(DestroyIcon(red));
    EXPECT_FALSE(DestroyIcon(red)) << "destroyed once only";
}

TEST_F(ControlMessages, IsWindowEnabledTellsAWindowsOwnState) {
    const HWND edit = GetDlgItem(hDlg, 101);
    EXPECT_TRUE(IsWindowEnabled(edit));
    EnableWindow(edit, FALSE);
    EXPECT_FALSE(IsWindowEnabled(edit));
    EnableWindow(edit, TRUE);
    // A control keeps its own state while the dialog it is in is disabled.
    EnableWindow(hDlg, FALSE);
    EXPECT_FALSE(IsWindowEnabled(hDlg));
    EXPECT_TRUE(IsWindowEnabled(edit));
    EnableWindow(hDlg, TRUE);
    // A null handle, and the null handle GetDlgItem gives for a missing control, both answer
    // FALSE.
    EXPECT_FALSE(IsWindowEnabled(0));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, 999)));
}

} // namespace
