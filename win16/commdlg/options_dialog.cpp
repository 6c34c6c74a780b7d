/*
 * Builds the in-memory dialog template for a printer's own options and runs it. optionsTemplate
 * measures labels and choices in dialog units of the template's font, then lays the groups out as
 * framed columns of label-and-list rows with OK and Cancel to their right. When that is too wide
 * for the screen, it lays them out again in taller columns. runOptionsDialog reads the options on
 * an errand while the program shows it is busy and reports a failure or a give-up. Otherwise it
 * fills each list from the saved choices, and on OK it keeps only the choices that differ from the
 * printer's defaults.
 */
#include "win16/commdlg/options_dialog.h"

#include "win16/commdlg/cups_connection.h"
#include "win16/commdlg/dialog_controls.h"
#include "win16/commdlg/errand.h"
#include "win16/commdlg/spooler.h"
#include "win16/user/dialog_help.h"
#include "win16/user/dialog_manager.h"
#include "win16/user/window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <strings.h>

namespace win16::commdlg {
namespace {

// Dialog units, as Print Setup's template lays out its frames and lists.
constexpr int kMargin = 4;
constexpr int kRow = 16;         // from one drop-down list to the next
constexpr int kFrameTop = 14;    // from a frame's top to its first list
constexpr int kFrameBottom = 18; // from its last list to its bottom
constexpr int kListHeight = 12;  // a closed list, as its dropped list adds a line
constexpr int kLabelHeight = 9;
constexpr int kButtonWidth = 50, kButtonHeight = 14;
constexpr int kMostHeight = 240; // a taller dialog takes another column
// Bounds of a drop-down list's width in dialog units, however short or long its choices are.
constexpr int kLeastList = 60, kMostList = 160;

// An empty name or "System" in any case means the system dialog font; a positive fontSize
// overrides the point size of either.
QFont fontOf(const rc::DialogTemplate &look) {
    QFont font = look.fontName.empty() || !strcasecmp(look.fontName.c_str(), "System")
                     ? user::systemDialogFont()
                     : QFont(QString::fromStdString(look.fontName));
    if (look.fontSize > 0) font.setPointSize(look.fontSize);
    return font;
}

// A label's text with its '&'s shown as such and a mnemonic on the first
// letter not yet taken.
std::string labelText(const QString &text, QString &taken) {
    QString out;
    bool marked = false;
    // The colon is appended before the loop, so it is scanned too. The first letter or digit whose
    // lower case is not yet in taken gets an '&' before it, and taken grows across all labels of
    // one layout; a label with no free letter gets no mnemonic. A literal '&' is doubled so that
    // it shows. Example: "Paper & Size" with 'p' taken gives "P&aper && Size:".
    for (QChar c : text + QLatin1Char(':')) {
        if (!marked && c.isLetterOrNumber() && !taken.contains(c.toLower())) {
            taken.append(c.toLower());
            out.append(QLatin1Char('&'));
            marked = true;
        }
        out.append(c);
        if (c == QLatin1Char('&')) out.append(c);
    }
    return out.toStdString();
}

// Every control is a visible child; its position and size are narrowed to 16 bits as the template
// holds them.
rc::ControlTemplate control(std::string className, std::string text, int16_t id, uint32_t style,
                            int x, int y, int cx, int cy) {
    rc::ControlTemplate c;
    c.className = std::move(className);
    c.text = std::move(text);
    c.id = id;
    c.style = static_cast<uint32_t>(WS_CHILD | WS_VISIBLE) | style;
    c.x = static_cast<int16_t>(x);
    c.y = static_cast<int16_t>(y);
    c.cx = static_cast<int16_t>(cx);
    c.cy = static_cast<int16_t>(cy);
    return c;
}

// Index of the saved choice for the option, else of its default; 0 when neither key is among its
// choices.
int choiceOf(const PrinterOption &option, const OptionChoices &choices) {
    auto chosen = choices.find(option.key);
    const QString key = chosen != choices.end() ? chosen->second : option.defaultChoice;
    for (int i = 0; i < option.choices.size(); ++i)
        if (option.choices[i].key == key) return i;
    return 0;
}

} // namespace

rc::DialogTemplate optionsTemplate(const rc::DialogTemplate &look, const QString &caption,
                                   const std::vector<PrinterOption> &options, QSize room) {
    const QFont font = fontOf(look);
    const QFontMetrics metrics(font);
    const QSize base = user::dialogBaseUnits(font);
    const int unit = std::max(1, base.width());
    // Text width in dialog units, rounded up: pixels times 4 over the base unit width. Example: 70
    // px with an 8 px base unit gives (280 + 7) / 8 = 35.
    auto widthOf = [&](const QString &text) {
        return (metrics.horizontalAdvance(text) * 4 + unit - 1) / unit;
    };

    // The groups in the order the printer first names them.
    QStringList groups;
    for (const PrinterOption &o : options)
        if (!groups.contains(o.group)) groups.append(o.group);

    // The label column fits the widest label plus 2, and the list column fits the widest choice
    // plus 16, kept between kLeastList and kMostList; the frame fits both with margins and also
    // each group caption plus 16.
    int labelWidth = 0, listWidth = kLeastList, frameWidth = 0;
    for (const PrinterOption &o : options) {
        labelWidth = std::max(labelWidth, widthOf(o.text + QLatin1Char(':')) + 2);
        for (const PrinterOption::Choice &c : o.choices)
            listWidth = std::max(listWidth, widthOf(c.text) + 16);
    }
    listWidth = std::min(listWidth, kMostList);
    frameWidth = kMargin + labelWidth + kMargin + listWidth + kMargin;
    for (const QString &g : groups)
        frameWidth = std::max(frameWidth, widthOf(g) + 16);

    rc::DialogTemplate t;
    // A template style of 0 gets a modal popup with a caption and a system menu.
    t.style = look.style ? look.style : DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.className = look.className;
    t.caption = caption.toStdString();
    t.fontName = look.fontName;
    t.fontSize = look.fontSize;
    // A look with a dialog class of its own draws frames as BorShade controls instead of group
    // boxes.
    const bool bwcc = !look.className.empty();

    // The groups flow down columns of at most mostHeight units; a group
    // that does not fit in what is left of a column starts the next, or
    // with split, goes on there in a frame of its own caption.
    auto layOut = [&](int mostHeight, bool split) {
        t.controls.clear();
        QString taken;
        int x = kMargin, y = kMargin, bottom = kMargin, right = kMargin;
        int16_t frames = 0;
        for (const QString &g : groups) {
            std::vector<std::size_t> members;
            for (std::size_t i = 0; i < options.size(); ++i)
                if (options[i].group == g) members.push_back(i);
            for (std::size_t first = 0; first < members.size();) {
                // How many rows a frame starting at top can hold within mostHeight, never fewer
                // than one. Example: with mostHeight 240 at top 4, (240 - 4 - 14 - 18) / 16 + 1 =
                // 13.
                auto fits = [&](int top) {
                    return std::max(1, (mostHeight - top - kFrameTop - kFrameBottom) / kRow + 1);
                };
                int rows = std::min<int>(members.size() - first, fits(y));
                // The rest of a group moves to a new column only if this column already holds
                // something, the rest does not fit here, a fresh column would hold more rows, and
                // either splitting is off or fewer than two rows would fit here. Otherwise this
                // frame takes what fits, and the next pass continues the group in another frame
                // with the same caption.
                if (y > kMargin && rows < int(members.size() - first) && (!split || rows < 2) &&
                    rows < fits(kMargin)) {
                    x += frameWidth + kMargin;
                    y = kMargin;
                    rows = std::min<int>(members.size() - first, fits(y));
                }
                // One row gives 14 + 18 = 32 units; three rows give 14 + 32 + 18 = 64.
                const int height = kFrameTop + (rows - 1) * kRow + kFrameBottom;
                // Frames are numbered in layout order from kFirstGroup, so a split group takes
                // more than one id.
                const auto frame = static_cast<int16_t>(kFirstGroup + frames++);
                t.controls.push_back(
                    bwcc ? control("BorShade", g.toStdString(), frame, 1, x, y, frameWidth, height)
                         : control("BUTTON", g.toStdString(), frame, BS_GROUPBOX, x, y, frameWidth,
                                   height));
                for (int row = 0; row < rows; ++row) {
                    const std::size_t i = members[first + row];
                    const PrinterOption &o = options[i];
                    const int listY = y + kFrameTop + row * kRow;
                    // Ids come from the option's index in options, not from its place on screen;
                    // this is how runOptionsDialog finds each list.
                    const auto id = static_cast<int16_t>(i);
                    t.controls.push_back(control("STATIC", labelText(o.text, taken),
                                                 static_cast<int16_t>(kFirstOptionLabel + id),
                                                 SS_LEFT, x + kMargin, listY + 2, labelWidth,
                                                 kLabelHeight));
                    // The height includes the dropped list: 10 units per choice, with at most 8
                    // shown, so 3 choices give 12 + 30 = 42.
                    const int dropped = kListHeight + 10 * std::min<int>(8, o.choices.size());
                    t.controls.push_back(
                        control("COMBOBOX", "", static_cast<int16_t>(kFirstOptionList + id),
                                CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
                                x + kMargin + labelWidth + kMargin, listY, listWidth, dropped));
                }
                first += rows;
                y += height + kMargin;
                bottom = std::max(bottom, y);
                // Columns only move right, so right ends as the right edge of the last column.
                right = x + frameWidth;
            }
        }
        // With no options, a single note takes the place of the frames, and the height fits the
        // two buttons.
        if (options.empty()) {
            const QString none = QStringLiteral("The printer has no further settings.");
            t.controls.push_back(control("STATIC", none.toStdString(), -1, SS_LEFT | SS_NOPREFIX,
                                         kMargin, kMargin + 2, widthOf(none) + 2, kLabelHeight));
            right = kMargin + widthOf(none) + 2;
            bottom = kMargin + kRow + kButtonHeight + kMargin;
        }
        // OK and Cancel sit one row apart in a column right of everything laid out; the width adds
        // one unit beyond the margin.
        const int buttons = right + kMargin;
        t.controls.push_back(control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
                                     buttons, kMargin, kButtonWidth, kButtonHeight));
        t.controls.push_back(control("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP,
                                     buttons, kMargin + kRow, kButtonWidth, kButtonHeight));
        t.cx = static_cast<int16_t>(buttons + kButtonWidth + kMargin + 1);
        t.cy = static_cast<int16_t>(std::max(bottom, kMargin + kRow + kButtonHeight + kMargin));
    };
    layOut(kMostHeight, false);
    // Too wide for the screen: fewer, taller columns, as tall as the
    // screen leaves room for (a few lines kept for the caption and frame),
    // groups split between them.
    if (room.isValid() && t.cx * base.width() / 4 > room.width()) {
        const int tallest = (room.height() - 6 * metrics.height()) * 8 / std::max(1, base.height());
        if (tallest > kMostHeight) layOut(tallest, true);
    }
    return t;
}

OptionsResult runOptionsDialog(const rc::DialogTemplate &look, HWND owner,
                               const std::shared_ptr<const Printer> &printer,
                               OptionChoices &choices) {
    // What the errand hands back; when ok is false, reason holds the printer's explanation.
    struct Read {
        bool ok = false;
        std::vector<PrinterOption> options;
        QString reason;
    };
    // The read may wait on the print server, so it runs on an errand. nullopt means it was given
    // up half a second past the silence limit, or that the program is to end.
    std::optional<Read> read = runBusy<Read>(
        [printer](std::stop_token stop) {
            Read r;
            r.ok = printer->options(r.options, r.reason, std::move(stop));
            return r;
        },
        silenceLimit() + std::chrono::milliseconds(500));
    // A failure and a give-up both end in one message naming the printer, and choices is not
    // changed.
    if (!read || !read->ok) {
        const QString reason = read ? read->reason
                                    : QStringLiteral("The print server did not answer for %1.")
                                          .arg(silenceInWords(silenceLimit()));
        reportToUser(owner, QStringLiteral("The settings of %1 cannot be read.\n\n%2")
                                .arg(printer->description(), reason));
        return OptionsResult::Failed;
    }
    const std::vector<PrinterOption> &options = read->options;
    // Edits go to a copy, so a Cancel or a failed dialog leaves choices as they were.
    OptionChoices chosen = choices;
    const user::Window *ownerWindow = user::findWindow(owner);
    const QWidget *ownerWidget = ownerWindow ? ownerWindow->widget() : nullptr;
    // Room comes from the owner's screen, else from the primary screen; with neither, the invalid
    // size keeps the first layout.
    const QScreen *screen = ownerWidget && ownerWidget->screen() ? ownerWidget->screen()
                                                                 : QGuiApplication::primaryScreen();
    const rc::DialogTemplate t =
        optionsTemplate(look, printer->description(), options,
                        screen ? screen->availableGeometry().size() : QSize());
    const int16_t result = user::dialogBoxIndirect(
        t, owner, [&](HWND hDlg, UINT message, WPARAM wParam, LPARAM) -> BOOL {
            switch (message) {
            case WM_INITDIALOG:
                // The printer's own settings are a part of Print Setup's topic.
                user::helpTopicOf(hDlg, QStringLiteral("Print Setup"));
                for (std::size_t i = 0; i < options.size(); ++i) {
                    QStringList texts;
                    for (const PrinterOption::Choice &c : options[i].choices)
                        texts.append(c.text);
                    fillList(hDlg, static_cast<int16_t>(kFirstOptionList + i), texts,
                             choiceOf(options[i], chosen));
                }
                return TRUE;
            case WM_COMMAND:
                if (wParam == IDOK) {
                    // OK rebuilds the choices from scratch. A list left on its default, or with no
                    // valid selection, leaves its option out, so only the differences from the
                    // defaults are kept.
                    chosen.clear();
                    for (std::size_t i = 0; i < options.size(); ++i) {
                        const int at =
                            listSelection(hDlg, static_cast<int16_t>(kFirstOptionList + i));
                        const PrinterOption &o = options[i];
                        if (at >= 0 && at < o.choices.size() &&
                            o.choices[at].key != o.defaultChoice)
                            chosen[o.key] = o.choices[at].key;
                    }
                    EndDialog(hDlg, 1);
                    return TRUE;
                }
                if (wParam == IDCANCEL) {
                    EndDialog(hDlg, 0);
                    return TRUE;
                }
                return FALSE;
            default:
                return FALSE;
            }
        });
    // A negative result means the dialog could not be run; only 1, from OK, stores the choices.
    if (result < 0) return OptionsResult::Failed;
    if (result != 1) return OptionsResult::Cancel;
    choices = std::move(chosen);
    return OptionsResult::Ok;
}

} // namespace win16::commdlg
