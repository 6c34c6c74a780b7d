// MessageBox: a modal box over its owner with the caption, the text, the
// icon and the buttons its style asks for. It is a dialog of the dialog
// manager, so Enter, Esc, Tab and the buttons' letters work as in any
// dialog, and it runs the same loop over our queue.
#include "win16/journal.h"
#include "win16/rc/styles.h"
#include "win16/user/dialog_manager.h"
#include "win16/user/standard_controls.h"
#include "win16/user/top_level.h"
#include "win16/user/message_box_hook.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

namespace win16::user {
namespace {

struct ButtonSpec {
    int16_t id;
    const char *text;
};

std::vector<ButtonSpec> buttonsFor(UINT type) {
    switch (type & 0x000F) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case 2:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case 3:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case 5:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

QStyle::StandardPixmap iconFor(UINT type) {
    switch (type & 0x00F0) {
    case MB_ICONHAND:
        return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION:
        return QStyle::SP_MessageBoxQuestion;
    case MB_ICONEXCLAMATION:
        return QStyle::SP_MessageBoxWarning;
    case MB_ICONASTERISK:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_CustomBase;
    }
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

std::function<void(HWND)> &boxHook() {
    static std::function<void(HWND)> hook;
    return hook;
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

void setMessageBoxHook(std::function<void(HWND)> hook) {
    boxHook() = std::move(hook);
}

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
    std::size_t defaultIndex = std::min<std::size_t>((uType >> 8) & 0x3, buttons.size() - 1);
    int16_t defaultId = buttons[defaultIndex].id;
    int16_t escapeId = hasCancel ? IDCANCEL : buttons.size() == 1 ? buttons[0].id : 0;

    auto procedure = [buttons, defaultId, escapeId](HWND box, UINT message, WPARAM wParam,
                                                    LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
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

    auto made =
        std::make_unique<Dialog>(procedure, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                 QString::fromLocal8Bit(caption));
    Dialog *dialog = made.get();
    dialog->setOwner(topLevelOf(hWndParent));
    HWND box = addWindow(std::move(made));
    if (!box) return 0;

    QWidget *surface = dialog->surface();
    surface->setFont(systemDialogFont());
    QSize base = dialogBaseUnits(surface->font());
    auto *layout = new QVBoxLayout(surface);
    layout->setContentsMargins(base.width() * 3, base.height(), base.width() * 3,
                               base.height() / 2);
    layout->setSpacing(base.height());
    auto *row = new QHBoxLayout;
    row->setSpacing(base.width() * 3);
    QStyle::StandardPixmap icon = iconFor(uType);
    if (icon != QStyle::SP_CustomBase) {
        auto *picture = new QLabel(surface);
        int side =
            QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize) * base.height() / 16;
        picture->setPixmap(QApplication::style()->standardIcon(icon).pixmap(side, side));
        picture->setAlignment(Qt::AlignTop);
        row->addWidget(picture, 0, Qt::AlignTop);
    }
    // The text wraps at two thirds of the screen's width, at its line
    // feeds, and where a line is longer, between words.
    QRect area = screenAreaFor(dialog->owner());
    auto *message = new QLabel(QString::fromLocal8Bit(text), surface);
    message->setTextFormat(Qt::PlainText);
    message->setObjectName("text");
    message->setWordWrap(true);
    QFontMetrics fm(surface->font());
    int widest =
        fm.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), 0, message->text()).width() +
        1;
    message->setFixedWidth(area.isValid() ? std::min(widest, area.width() * 2 / 3) : widest);
    row->addWidget(message, 1, Qt::AlignVCenter);
    layout->addLayout(row);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (const ButtonSpec &b : buttons) {
        win16::rc::ControlTemplate t;
        t.className = "BUTTON";
        t.text = b.text;
        t.id = b.id;
        t.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                  (b.id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        QWidget *w = createStandardControl(t, surface);
        w->setMinimumWidth(base.width() * 10);
        buttonRow->addWidget(w);
        dialog->addControl(std::make_unique<Control>(box, t, w));
    }
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    surface->adjustSize();
    surface->setFixedSize(surface->sizeHint());

    // Centred on its owner when that is shown, else on the screen, and
    // wholly on the screen either way.
    QRect over = area;
    if (Window *owner = findWindow(dialog->owner());
        owner && owner->widget() && owner->widget()->isVisible())
        over = owner->widget()->frameGeometry();
    QPoint at = over.center() - QPoint(surface->width() / 2, surface->height() / 2);
    surface->move(keptOnScreen(at, surface->size(), area));
    makeTransientFor(surface, dialog->owner());

    dialog->startNotifying();
    dialog->deliver(WM_INITDIALOG, 0, 0);
    openBoxes().push_back({box, {caption, text, uType}});
    int16_t result = runModalDialog(box, [box] {
        if (boxHook()) boxHook()(box);
    });
    auto &boxes = openBoxes();
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [box](const BoxInfo &b) { return b.box == box; }),
                boxes.end());
    return result;
}
