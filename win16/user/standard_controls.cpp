/*
 * Maps the six standard class names of a dialog template onto Qt widgets. createStandardControl
 * picks a widget by class and style bits. Small subclasses hold back Qt's own state changes and
 * mnemonic shortcuts so that the program decides them. StaticControl and EditControl add drawing
 * and fitting rules. A static text control's place is fitted through fitText and fitTextPlace, and
 * fitted again whenever its text changes after that.
 */
#include "win16/user/standard_controls.h"

#include "win16/rc/styles.h"
#include "win16/user/icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace win16::user {
namespace {

// Check boxes and radio buttons change their state on a click only when
// they are automatic; the others leave it to the program.
class RadioControl : public QRadioButton {
  public:
    RadioControl(const QString &text, bool automatic, QWidget *parent)
        : QRadioButton(text, parent), automatic_(automatic) {
        // Qt would otherwise uncheck the other radio buttons of the same parent on a click;
        // exclusivity is left to the program.
        setAutoExclusive(false);
        // Clears the shortcut Qt derives from an '&' in the text.
        setShortcut(QKeySequence());
    }

  protected:
    void nextCheckState() override {
        // A click never unchecks a radio button; a non-automatic one keeps its state until the
        // program sets it.
        if (automatic_) setChecked(true);
    }

  private:
    bool automatic_;
};

class CheckControl : public QCheckBox {
  public:
    CheckControl(const QString &text, uint32_t type, QWidget *parent)
        : QCheckBox(text, parent), automatic_(type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE) {
        // With tristate on, Qt's own next state includes the partly checked state in its cycle.
        setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        setShortcut(QKeySequence());
    }

  protected:
    void nextCheckState() override {
        if (automatic_) QCheckBox::nextCheckState();
    }

  private:
    bool automatic_;
};

class PushControl : public QPushButton {
  public:
    PushControl(const QString &text, QWidget *parent) : QPushButton(text, parent) {
        setShortcut(QKeySequence());
        // Otherwise the button would become the dialog's default while it has focus.
        setAutoDefault(false);
    }
};

// Refuses a change that would make the text wider than the field.
class FitValidator : public QValidator {
  public:
    explicit FitValidator(EditControl *edit) : QValidator(edit), edit_(edit) {}
    State validate(QString &input, int &) const override {
        // Invalid makes the line edit refuse the keystroke or paste; the cursor position is not
        // used.
        return edit_->fits(input) ? Acceptable : Invalid;
    }

  private:
    EditControl *edit_;
};

} // namespace

StaticControl::StaticControl(const rc::ControlTemplate &t, QWidget *parent)
    : QWidget(parent), style_(t.style), text_(QString::fromStdString(t.text)) {
    if ((style_ & SS_TYPEMASK) == SS_ICON) {
        QImage image = rc::loadIcon(t.text.c_str());
        // A name the resources hold wins. Otherwise a '#' and a decimal number ask LoadIcon for a
        // platform icon by number, and any other name leaves no template icon.
        if (!image.isNull()) {
            icon_ = QPixmap::fromImage(image);
        } else if (t.text.size() > 1 && t.text[0] == '#') {
            // "#32513": one of the platform's own icons, as LoadIcon gives it.
            WORD number = static_cast<WORD>(std::strtoul(t.text.c_str() + 1, nullptr, 10));
            icon_ = iconOf(LoadIcon(0, MAKEINTRESOURCE(number))).pixmap(64);
        }
    }
    setFocusPolicy(Qt::NoFocus);
}

void StaticControl::setText(const QString &text) {
    text_ = text;
    if (style_ & SS_PATHELLIPSIS) {
        // The width to fit is the recorded template place once it exists, and the current geometry
        // before that.
        const int room = (place_.isValid() ? place_ : geometry()).width();
        text_ = fontMetrics().elidedText(text, Qt::ElideMiddle, room);
        // The whole text for a pointer that rests on it and for a screen reader.
        const QString whole = text_ == text ? QString() : text;
        setToolTip(whole);
        setAccessibleName(whole);
    }
    if (place_.isValid()) fitText();
    update();
}

HICON StaticControl::setPicture(HICON icon) {
    const HICON before = picture_;
    picture_ = icon;
    update();
    return before;
}

bool StaticControl::singleLine() const {
    // Example: with a 13 pixel line, a height of 25 counts as one line and 26 as two.
    return (place_.isValid() ? place_.height() : height()) < 2 * fontMetrics().height();
}

QString StaticControl::shownText() const {
    QString shown = text_;
    // Ampersands are doubled so that TextShowMnemonic draws them literally: "a&b" shows as a&b
    // with nothing underlined.
    if (style_ & SS_NOPREFIX) shown.replace('&', QStringLiteral("&&"));
    return shown;
}

void StaticControl::fitText() {
    // The place is recorded at the first call only, so later calls fit from the template place and
    // growth does not add up.
    if (!place_.isValid()) place_ = geometry();
    uint32_t type = style_ & SS_TYPEMASK;
    // Only the text types are fitted; icons, rectangles and frames keep their place.
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE &&
        type != SS_LEFTNOWORDWRAP)
        return;
    Qt::Alignment align = type == SS_CENTER  ? Qt::AlignHCenter
                          : type == SS_RIGHT ? Qt::AlignRight
                                             : Qt::AlignLeft;
    QSize needed = fontMetrics().size(Qt::TextShowMnemonic, shownText());
    QRect within = parentWidget() ? parentWidget()->rect() : place_;
    setGeometry(fitTextPlace(place_, needed, fontMetrics().height(), align, within));
}

void StaticControl::paintEvent(QPaintEvent *) {
    QPainter p(this);
    uint32_t type = style_ & SS_TYPEMASK;
    QRect r = rect();
    switch (type) {
    case SS_ICON:
        // An icon set by STM_SETICON comes before the template's. The template's icon is scaled
        // into the control, keeping its aspect, at the top left.
        if (const QIcon picture = iconOf(picture_); !picture.isNull()) {
            picture.paint(&p, r);
            return;
        }
        if (!icon_.isNull())
            p.drawPixmap(0, 0,
                         icon_.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    case SS_BLACKRECT:
        p.fillRect(r, Qt::black);
        return;
    case SS_GRAYRECT:
        p.fillRect(r, Qt::gray);
        return;
    case SS_WHITERECT:
        p.fillRect(r, Qt::white);
        return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        p.setPen(type == SS_BLACKFRAME ? Qt::black : type == SS_GRAYFRAME ? Qt::gray : Qt::white);
        // A one-pixel pen's rectangle reaches one pixel past its width and height, hence the
        // adjustment.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    default:
        break;
    }
    int flags = type == SS_CENTER  ? Qt::AlignHCenter
                : type == SS_RIGHT ? Qt::AlignRight
                                   : Qt::AlignLeft;
    flags |= Qt::AlignTop | Qt::TextShowMnemonic;
    // SS_SIMPLE and SS_LEFTNOWORDWRAP never wrap; the other text types wrap only when at least two
    // lines high.
    if ((type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) && !singleLine())
        flags |= Qt::TextWordWrap;
    style()->drawItemText(&p, r, flags, palette(), isEnabled(), shownText(), QPalette::WindowText);
}

EditControl::EditControl(uint32_t style, QWidget *parent) : QLineEdit(parent), style_(style) {
    setFrame((style & WS_BORDER) != 0);
    // The two low style bits choose the alignment.
    Qt::Alignment align = (style & 3) == ES_CENTER  ? Qt::AlignHCenter
                          : (style & 3) == ES_RIGHT ? Qt::AlignRight
                                                    : Qt::AlignLeft;
    setAlignment(align | Qt::AlignVCenter);
    if (style & ES_PASSWORD) setEchoMode(QLineEdit::Password);
    if (style & ES_READONLY) setReadOnly(true);
    if (!(style & ES_AUTOHSCROLL)) setValidator(new FitValidator(this));
}

bool EditControl::fits(const QString &text) const {
    if (style_ & ES_AUTOHSCROLL) return true;
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    r = r.marginsRemoved(textMargins());
    // The line edit keeps a margin of two pixels each side of its text,
    // and the cursor needs one more.
    int room = r.width() - 2 * 2 - 1;
    // A password field shows one mask character per character, so those are what is measured.
    QString shown =
        echoMode() == QLineEdit::Password
            ? QString(text.size(), QChar(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                            &option, this)))
            : text;
    return fontMetrics().horizontalAdvance(shown) <= room;
}

QRect fitTextPlace(const QRect &place, const QSize &needed, int lineHeight, Qt::Alignment alignment,
                   const QRect &within) {
    if (place.height() >= 2 * lineHeight) return place;
    QRect r = place;
    // The place grows to one pixel more than the text. A 70 pixel text in a 50 pixel place gives
    // 21: a left-aligned place grows to 71, and a centred one grows 10 left and 11 right.
    int more = needed.width() + 1 - r.width();
    if (more > 0) {
        if (alignment & Qt::AlignHCenter)
            r.adjust(-more / 2, 0, more - more / 2, 0);
        else if (alignment & Qt::AlignRight)
            r.adjust(-more, 0, 0, 0);
        else
            r.adjust(0, 0, more, 0);
    }
    // Example: a place 12 high with a 13 pixel line and a 13 pixel text becomes 13 high.
    r.setHeight(std::max({r.height(), lineHeight, needed.height()}));
    // Kept inside the dialog: moved back from an edge before it is cut.
    if (r.bottom() > within.bottom()) r.moveBottom(std::max(within.bottom(), place.bottom()));
    // The place is cut to the dialog, then joined with the template place, so the result always
    // contains the place the template gave.
    return r.intersected(within).united(place);
}

int closedComboHeight(const QWidget &combo) {
    return combo.sizeHint().height();
}

bool isStandardClass(const std::string &name) {
    for (const char *standard : {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR"})
        if (!strcasecmp(name.c_str(), standard)) return true;
    return false;
}

QWidget *createStandardControl(const rc::ControlTemplate &t, QWidget *parent) {
    const char *name = t.className.c_str();
    QString text = QString::fromStdString(t.text);
    if (!strcasecmp(name, "BUTTON")) {
        uint32_t type = t.style & BS_TYPEMASK;
        switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return new CheckControl(text, type, parent);
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return new RadioControl(text, type == BS_AUTORADIOBUTTON, parent);
        case BS_GROUPBOX: {
            auto *box = new QGroupBox(text, parent);
            box->setFocusPolicy(Qt::NoFocus);
            return box;
        }
        // Any other button type, BS_PUSHBUTTON included, is a push button; only BS_DEFPUSHBUTTON
        // makes it the default.
        default: {
            auto *button = new PushControl(text, parent);
            button->setDefault(type == BS_DEFPUSHBUTTON);
            return button;
        }
        }
    }
    if (!strcasecmp(name, "EDIT")) return new EditControl(t.style, parent);
    if (!strcasecmp(name, "STATIC")) return new StaticControl(t, parent);
    if (!strcasecmp(name, "LISTBOX")) {
        auto *list = new QListWidget(parent);
        list->setSortingEnabled(t.style & LBS_SORT);
        // Multiple and extended selection both become Qt's extended selection.
        if (t.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return list;
    }
    if (!strcasecmp(name, "COMBOBOX")) {
        auto *combo = new QComboBox(parent);
        // Every combo type but CBS_DROPDOWNLIST is editable, so a drop-down list takes no typed
        // text.
        combo->setEditable((t.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST);
        // NoInsert keeps Enter from adding the typed text to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    if (!strcasecmp(name, "SCROLLBAR"))
        return new QScrollBar(t.style & SBS_VERT ? Qt::Vertical : Qt::Horizontal, parent);
    return nullptr;
}

} // namespace win16::user
