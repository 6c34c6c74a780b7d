// MessageBox: a modal box over its owner with the caption, the text, the
// icon and the buttons its style asks for. The box is a dialog template
// made for the message, run by the dialog manager like any other dialog, so
// Enter, Esc, Tab and the buttons' letters work as in any dialog, and it
// runs the same loop over our queue.
#include "win16/journal/journal.h"
#include "win16/rc/styles.h"
#include "win16/user/dialog_manager.h"
#include "win16/user/message_box_info.h"
#include "win16/user/watch_points.h"
#include "win16/user/standard_controls.h"
#include "win16/user/top_level.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace win16::user {
namespace {

constexpr UINT kButtonsMask = 0x000F, kIconMask = 0x00F0, kDefaultButtonShift = 8;
constexpr UINT kAbortRetryIgnore = 2, kYesNoCancel = 3, kRetryCancel = 5;
constexpr int16_t kStaticId = -1;

struct ButtonSpec {
    int16_t id;
    const char *text;
};

std::vector<ButtonSpec> buttonsFor(UINT type) {
    switch (type & kButtonsMask) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case kAbortRetryIgnore:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case kYesNoCancel:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case kRetryCancel:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

// The platform's icon for the style, by the name a static icon control
// takes; nullptr for none.
const char *iconFor(UINT type) {
    switch (type & kIconMask) {
    case MB_ICONHAND:
        return "#32513";
    case MB_ICONQUESTION:
        return "#32514";
    case MB_ICONEXCLAMATION:
        return "#32515";
    case MB_ICONASTERISK:
        return "#32516";
    default:
        return nullptr;
    }
}

// The fewest dialog units that hold `pixels` at the base units.
int16_t unitsAcross(int pixels, const QSize &base) {
    return static_cast<int16_t>((pixels * 4 + base.width() - 1) / base.width());
}
int16_t unitsDown(int pixels, const QSize &base) {
    return static_cast<int16_t>((pixels * 8 + base.height() - 1) / base.height());
}

rc::ControlTemplate control(const char *className, const std::string &text, int16_t id,
                            uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy) {
    rc::ControlTemplate c;
    c.className = className;
    c.text = text;
    c.id = id;
    c.style = WS_CHILD | WS_VISIBLE | style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

// The box's template: the icon at the top left, the text beside it
// (wrapped at two thirds of the screen's width, at its line feeds, and
// where a line is longer, between words), the buttons in a row centred
// below them.
rc::DialogTemplate boxTemplate(const char *text, const char *caption, UINT type,
                               const std::vector<ButtonSpec> &buttons, int16_t defaultId,
                               const QRect &screen) {
    constexpr int16_t kSide = 12, kTop = 8, kBottom = 6, kGap = 8, kButtonGap = 6;
    constexpr int16_t kButtonWidth = 40, kButtonHeight = 14;
    rc::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = caption;
    const QFont font = systemDialogFont();
    const QSize base = dialogBaseUnits(font);
    const QFontMetrics fm(font);

    int16_t x = kSide, rowHeight = 0;
    if (const char *icon = iconFor(type)) {
        int side =
            QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize) * base.height() / 16;
        t.controls.push_back(control("STATIC", icon, kStaticId, SS_ICON, x, kTop,
                                     unitsAcross(side, base), unitsDown(side, base)));
        x += t.controls.back().cx + kSide;
        rowHeight = t.controls.back().cy;
    }
    // As wide as the widest line, but no wider than two thirds of the
    // screen, in whole dialog units; as high as the text wrapped at the
    // width the control gets.
    const QString message = QString::fromStdString(text);
    const int widest =
        fm.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), 0, message).width() + 1;
    const int limit = screen.isValid() ? screen.width() * 2 / 3 : widest;
    int16_t textWidth = unitsAcross(std::min(widest, limit), base);
    const auto pixelsAcross = [&base](int16_t units) {
        return dialogUnitsToPixels(base, 0, 0, units, 0).width();
    };
    if (pixelsAcross(textWidth) > limit) --textWidth;
    const int height = fm.boundingRect(QRect(0, 0, pixelsAcross(textWidth), QWIDGETSIZE_MAX),
                                       Qt::TextWordWrap, message)
                           .height();
    const int16_t textHeight = unitsDown(height, base);
    rowHeight = std::max(rowHeight, textHeight);
    t.controls.push_back(control("STATIC", text, kStaticId, SS_LEFT | SS_NOPREFIX, x,
                                 kTop + (rowHeight - textHeight) / 2, textWidth, textHeight));
    int16_t rowWidth = x + textWidth + kSide;

    int16_t buttonWidth = kButtonWidth;
    for (const ButtonSpec &b : buttons)
        buttonWidth = std::max(buttonWidth, unitsAcross(fm.horizontalAdvance(b.text) + 8, base));
    const auto count = static_cast<int16_t>(buttons.size());
    const int16_t buttonsWidth = count * buttonWidth + (count - 1) * kButtonGap;
    t.cx = std::max<int16_t>(rowWidth, buttonsWidth + 2 * kSide);
    const int16_t buttonsTop = kTop + rowHeight + kGap;
    int16_t bx = (t.cx - buttonsWidth) / 2;
    for (const ButtonSpec &b : buttons) {
        t.controls.push_back(
            control("BUTTON", b.text, b.id,
                    WS_TABSTOP | (b.id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), bx,
                    buttonsTop, buttonWidth, kButtonHeight));
        bx += buttonWidth + kButtonGap;
    }
    t.cy = buttonsTop + kButtonHeight + kBottom;
    return t;
}

// Centred on its owner when that is shown, else on the screen, and wholly
// on the screen either way.
void centre(HWND hbox) {
    auto *dialog = findWindowAs<Dialog>(hbox);
    if (!dialog) return;
    QWidget *box = dialog->widget();
    QRect area = screenAreaFor(dialog->owner());
    QRect over = area;
    if (Window *owner = findWindow(dialog->owner());
        owner && owner->widget() && owner->widget()->isVisible())
        over = owner->widget()->frameGeometry();
    QPoint at = over.center() - QPoint(box->width() / 2, box->height() / 2);
    box->move(keptOnScreen(at, box->size(), area));
}

std::string quoted(const char *text) {
    std::string out = "\"";
    for (const char *p = text; *p; ++p) {
        switch (*p) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += *p;
        }
    }
    return out + "\"";
}

struct BoxInfo {
    HWND box;
    MessageBoxInfo info;
};
std::vector<BoxInfo> &openBoxes() {
    static std::vector<BoxInfo> boxes;
    return boxes;
}
} // namespace

const MessageBoxInfo *messageBoxInfo(HWND box) {
    for (const BoxInfo &b : openBoxes())
        if (b.box == box) return &b.info;
    return nullptr;
}

} // namespace win16::user

using namespace win16::user;

int16_t MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    const char *text = lpText ? lpText : "";
    const char *caption = lpCaption ? lpCaption : "Error";
    char style[8];
    std::snprintf(style, sizeof style, "0x%04X", uType);
    win16::journal::record("MessageBox " + quoted(caption) + " " + quoted(text) + " " + style);
    if (!QApplication::instance()) return 0;

    std::vector<ButtonSpec> buttons = buttonsFor(uType);
    bool hasCancel = false;
    for (const ButtonSpec &b : buttons)
        hasCancel |= b.id == IDCANCEL;
    std::size_t defaultIndex =
        std::min<std::size_t>((uType >> kDefaultButtonShift) & 0x3, buttons.size() - 1);
    int16_t defaultId = buttons[defaultIndex].id;
    int16_t escapeId = hasCancel ? IDCANCEL : buttons.size() == 1 ? buttons[0].id : 0;

    auto procedure = [buttons, defaultId, escapeId](HWND box, UINT message, WPARAM wParam,
                                                    LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
            centre(box);
            SetFocus(GetDlgItem(box, defaultId));
            return FALSE;
        }
        if (message != WM_COMMAND) return FALSE;
        auto id = static_cast<int16_t>(wParam);
        if (id == IDCANCEL && !escapeId) return TRUE; // no way out but the buttons
        if (id == IDCANCEL) id = escapeId;
        for (const ButtonSpec &b : buttons)
            if (b.id == id) EndDialog(box, id);
        return TRUE;
    };

    HWND owner = topLevelOf(hWndParent);
    HWND box = createDialogIndirect(
        boxTemplate(text, caption, uType, buttons, defaultId, screenAreaFor(owner)), owner,
        procedure, 0, true);
    if (!box) return 0;
    openBoxes().push_back({box, {caption, text, uType}});
    int16_t result = runModalDialog(box, [box] { messageBoxShown(box); });
    auto &boxes = openBoxes();
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [box](const BoxInfo &b) { return b.box == box; }),
                boxes.end());
    return result;
}

// The platform's beep, for input that cannot be taken.
void MessageBeep(UINT uType) {
    if (win16::journal::enabled()) {
        char line[32];
        std::snprintf(line, sizeof line, "MessageBeep 0x%04X", uType);
        win16::journal::record(line);
    }
    QApplication::beep();
}
