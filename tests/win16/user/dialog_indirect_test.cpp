// Dialogs a program builds in memory (DialogBoxIndirect over the packed
// template in a global block) and the controls of a class the program
// registered itself: made with WM_CREATE, painted through WM_PAINT and the
// DC BeginPaint gives, measured in device pixels, read as a named picture,
// never in the tab order. A text for a list rides in a global block.
#include "support/test_application.h"
#include "support/ui_driver.h"

#include "support/window_testing.h"
#include "win16/kernel/global_memory.h"
#include "win16/user/dialog_template.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The packed template, written as a program writes it.
class Packed {
  public:
    // Lays out the template header: the style as a little-endian dword, then a one-byte control
    // count at offset 4 that starts at 0, then four words for x, y, cx and cy, then three
    // zero-terminated strings.
    Packed(DWORD style, int16_t cx, int16_t cy, const char *className, const char *caption) {
        dword(style);
        // The count sits at byte offset 4, right after the four style bytes; item() bumps it in
        // place, so it can hold up to 255 controls.
        bytes_.push_back(0); // the count
        word(0), word(0), word(static_cast<WORD>(cx)), word(static_cast<WORD>(cy));
        // The first string is left empty, and the caption comes third; readDialogTemplate reads it
        // back as "Swatches".
        text(""), text(className), text(caption);
    }
    // A control of a predefined class (0x80...) or a named one.
    Packed &item(int16_t x, int16_t y, int16_t cx, int16_t cy, int16_t id, DWORD style,
                 uint8_t predefined, const char *named, const char *caption) {
        // Each control begins with five little-endian words, ten bytes in all: x, y, cx, cy and
        // the id.
        for (int16_t v : {x, y, cx, cy, id})
            word(static_cast<WORD>(v));
        // WS_CHILD and WS_VISIBLE are always added, so a read-back style carries them as well, as
        // the OK button's style check shows.
        dword(WS_CHILD | WS_VISIBLE | style);
        // The class is either a zero-terminated name or a single byte with the predefined number;
        // in the read-back test 0x81 reads as EDIT, 0x85 as COMBOBOX and 0x80 as BUTTON.
        if (named)
            text(named);
        else
            bytes_.push_back(predefined);
        text(caption);
        // Each control ends with one zero byte after its caption.
        bytes_.push_back(0);
        ++bytes_[4];
        return *this;
    }
    const std::vector<uint8_t> &bytes() const { return bytes_; }
    // In a global block, as DialogBoxIndirect takes it.
    HGLOBAL block() const {
        // GHND gives a zero-filled block the exact template size; it is locked only for the copy,
        // and the caller owns the handle and must free it.
        HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(bytes_.size()));
        std::memcpy(GlobalLock(h), bytes_.data(), bytes_.size());
        GlobalUnlock(h);
        return h;
    }

  private:
    // Low byte first, so 160 (0x00A0) is written as A0 00.
    void word(WORD w) {
        bytes_.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes_.push_back(static_cast<uint8_t>(w >> 8));
    }
    void dword(DWORD d) {
        word(static_cast<WORD>(d & 0xFFFF));
        word(static_cast<WORD>(d >> 16));
    }
    // Copies the terminating zero too, so an empty string costs one byte.
    void text(const char *s) { bytes_.insert(bytes_.end(), s, s + std::strlen(s) + 1); }
    std::vector<uint8_t> bytes_;
};

// This state is shared between SwatchProc and the tests, and SetUp clears it before each test.
std::vector<UINT> swatchMessages;
int swatchPaints = 0;
QSize swatchClient;

// The program's own control class: it paints its whole client area red
// with a brush.
LRESULT SwatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message is recorded in arrival order, so the test can check that the first one is
    // WM_CREATE.
    swatchMessages.push_back(message);
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    ++swatchPaints;
    RECT r;
    GetClientRect(hwnd, &r);
    // A client rect always has left and top at 0, so right and bottom are the width and height, in
    // the device pixels the test compares.
    swatchClient = QSize(r.right, r.bottom);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // The brush is selected so that PatBlt with PATCOPY fills with it; the old object is put back
    // before DeleteObject, so the DC never holds a deleted brush.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(hdc, red);
    PatBlt(hdc, 0, 0, r.right, r.bottom, PATCOPY);
    SelectObject(hdc, old);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
}

// The default name matches the class SetUp registers; the failure test passes a name that nobody
// registered.
Packed swatchDialog(const char *swatchClass = "Swatch") {
    Packed t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 160, 90, "", "Swatches");
    // The edit (100) and the combo box (102) have WS_TABSTOP but the swatch (101) does not, so Tab
    // from the edit should land on 102.
    t.item(6, 6, 60, 12, 100, WS_BORDER | WS_TABSTOP, 0x81, nullptr, "");
    t.item(6, 24, 60, 40, 101, 0, 0, swatchClass, "");
    t.item(6, 70, 60, 60, 102, CBS_DROPDOWNLIST | WS_TABSTOP, 0x85, nullptr, "");
    t.item(100, 70, 40, 14, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0x80, nullptr, "OK");
    return t;
}

class DialogIndirect : public ::testing::Test {
  protected:
    void SetUp() override {
        testApplication();
        // Clears window-system state left by an earlier test before the class is registered again.
        win16::user::resetForTests();
        swatchMessages.clear();
        swatchPaints = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = SwatchProc;
        wc.lpszClassName = "Swatch";
        // ASSERT ends the set-up here if registration fails, so no test runs against a missing
        // class.
        ASSERT_TRUE(RegisterClass(&wc));
    }
    void TearDown() override { win16::user::resetForTests(); }

    // Runs the dialog, each step run in its loop when it waits (keys typed
    // in one are taken before the next); then ends it. Its result.
    int16_t run(const Packed &t, const std::vector<std::function<void(HWND)>> &inside) {
        // The block must stay alive for the whole dialog; it is freed only after DialogBoxIndirect
        // returns.
        HGLOBAL h = t.block();
        ui::Steps steps;
        HWND dlg = 0;
        // dlg is set once activeDialog reports the dialog; the later steps read it through their
        // reference capture, so they see the handle.
        steps.waitFor([&] { return (dlg = win16::user::activeDialog()) != 0; }, "the dialog")
            .then([&] { ui::pump(); });
        for (const auto &step : inside)
            steps.then([&dlg, step] { step(dlg); });
        // The 5 passed to EndDialog is what DialogBoxIndirect returns, and the tests expect that
        // value.
        steps.then([&] { EndDialog(dlg, 5); });
        // The call blocks in the dialog's own loop, where the queued steps run; the dialog
        // procedure reports TRUE only for WM_INITDIALOG.
        const int16_t result = DialogBoxIndirect(1, h, 0, [](HWND, UINT m, WPARAM, LPARAM) {
            return static_cast<BOOL>(m == WM_INITDIALOG);
        });
        // GlobalFree gives 0 when the block is freed.
        EXPECT_EQ(GlobalFree(h), 0);
        return result;
    }
};

TEST(DialogTemplate, ThePackedLayoutReadsBackAndAShortOneIsRefused) {
    const Packed t = swatchDialog();
    const auto read = win16::user::readDialogTemplate(
        std::span(reinterpret_cast<const std::byte *>(t.bytes().data()), t.bytes().size()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->caption, "Swatches");
    EXPECT_EQ(read->cx, 160);
    EXPECT_EQ(read->cy, 90);
    ASSERT_EQ(read->controls.size(), 4u);
    EXPECT_EQ(read->controls[0].className, "EDIT");
    EXPECT_EQ(read->controls[1].className, "Swatch");
    EXPECT_EQ(read->controls[1].id, 101);
    EXPECT_EQ(read->controls[1].cy, 40);
    EXPECT_EQ(read->controls[2].className, "COMBOBOX");
    EXPECT_EQ(read->controls[3].className, "BUTTON");
    EXPECT_EQ(read->controls[3].text, "OK");
    EXPECT_EQ(read->controls[3].style, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP);
    // Every prefix, from 0 bytes up to one byte short of the whole template, must be refused, so a
    // cut anywhere in the header or in a control fails.
    for (std::size_t n = 0; n < t.bytes().size(); ++n)
        EXPECT_FALSE(win16::user::readDialogTemplate(
            std::span(reinterpret_cast<const std::byte *>(t.bytes().data()), n)))
            << "cut after " << n << " bytes";
}

TEST_F(DialogIndirect, AControlOfTheProgramsClassIsMadePaintedAndReadAsAPicture) {
    QImage pixels;
    QSize widget;
    HWND edit = 0;
    int16_t focusAfterTab = 0; // the id of the control with the focus after Tab
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    int paintsBefore = 0;
    const int16_t result =
        run(swatchDialog(), {[&](HWND dlg) {
                                 // Tab from the edit field...
                                 edit = GetDlgItem(dlg, 100);
                                 SetFocus(edit);
                                 ui::typeKey(ui::focusOf(dlg), Qt::Key_Tab);
                             },
                             [&](HWND dlg) {
                                 // ... goes to the list, over the picture.
                                 focusAfterTab =
                                     win16::user::controlIdOf(win16::user::dialogFocus(dlg));
                                 HWND swatch = GetDlgItem(dlg, 101);
                                 ASSERT_NE(swatch, 0);
                                 QWidget *w = win16::user::widgetOf(swatch);
                                 // Scales the widget's logical size by its device pixel ratio, so
                                 // it can be compared with the client size SwatchProc saw.
                                 widget = w->size() * w->devicePixelRatioF();
                                 pixels = ui::grab(w);
                                 SetPictureName(swatch, "A red swatch");
                                 QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
                                 ASSERT_NE(a, nullptr);
                                 role = a->role();
                                 name = a->text(QAccessible::Name);
                                 // Taken just before the invalidation, so only paints caused by
                                 // InvalidateRect count in the later check.
                                 paintsBefore = swatchPaints;
                                 InvalidateRect(swatch, nullptr, TRUE);
                                 // repaint() paints right away, so the paint is counted before the
                                 // step ends.
                                 w->repaint();
                             }});
    EXPECT_EQ(result, 5);
    ASSERT_FALSE(swatchMessages.empty());
    EXPECT_EQ(swatchMessages.front(), WM_CREATE);
    EXPECT_GT(swatchPaints, paintsBefore) << "InvalidateRect paints it again";
    EXPECT_EQ(swatchClient, widget) << "the client area in device pixels";
    ASSERT_FALSE(pixels.isNull());
    // Checks the first and the last pixel, so the PatBlt has to cover the whole client area.
    for (QPoint p : {QPoint(0, 0), QPoint(pixels.width() - 1, pixels.height() - 1)})
        EXPECT_EQ(pixels.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(focusAfterTab, 102) << "the picture takes no focus";
    EXPECT_EQ(role, QAccessible::Graphic);
    EXPECT_EQ(name, "A red swatch");
}

// Three inputs each give -1 with no dialog procedure: a class nobody registered, a 3-byte zeroed
// block and a null handle.
TEST_F(DialogIndirect, AClassNobodyRegisteredOrABlockThatIsNoTemplateFailsTheDialog) {
    HGLOBAL unknown = swatchDialog("NoSuchClass").block();
    EXPECT_EQ(DialogBoxIndirect(1, unknown, 0, nullptr), -1);
    GlobalFree(unknown);
    HGLOBAL tiny = GlobalAlloc(GHND, 3);
    EXPECT_EQ(DialogBoxIndirect(1, tiny, 0, nullptr), -1);
    GlobalFree(tiny);
    EXPECT_EQ(DialogBoxIndirect(1, 0, 0, nullptr), -1);
}

TEST_F(DialogIndirect, AListTakesATextHandedOverInAGlobalBlock) {
    QStringList entries;
    run(swatchDialog(), {[&](HWND dlg) {
            for (const char *text : {"square", "triangular"}) {
                HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(std::strlen(text) + 1));
                std::strcpy(static_cast<char *>(GlobalLock(h)), text);
                // The text is passed as MAKELP(h, 0), the block's handle with offset 0; the block
                // is unlocked and freed right after the call, so the entries read later show that
                // the combo box kept its own copy.
                SendDlgItemMessage(dlg, 102, CB_ADDSTRING, 0, MAKELP(h, 0));
                GlobalUnlock(h);
                GlobalFree(h);
            }
            auto *combo = qobject_cast<QComboBox *>(win16::user::widgetOf(GetDlgItem(dlg, 102)));
            ASSERT_NE(combo, nullptr);
            for (int i = 0; i < combo->count(); ++i)
                entries << combo->itemText(i);
        }});
    EXPECT_EQ(entries, (QStringList{"square", "triangular"}));
}

} // namespace
