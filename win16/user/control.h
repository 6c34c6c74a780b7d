// A control of a dialog: a child window with an id, made from one entry of
// a dialog template, whether of a standard class or of a registered custom
// class (BWCC). What the dialog manager needs to know of it is taken from
// the template's style and from the kind of Qt widget that shows it.
#pragma once

#define WIN16_GATE user
#include "win16/module_gate.h"

#include "win16/rc/resources.h"
#include "win16/user/window.h"

namespace win16::user {

class Control : public Window {
  public:
    enum class Type {
        PushButton,
        CheckBox,
        RadioButton,
        GroupBox,
        Edit,
        Static,
        ListBox,
        ComboBox,
        ScrollBar,
        Other
    };

    Control(HWND dialog, const rc::ControlTemplate &control, QWidget *widget);

    int16_t id() const { return id_; }
    uint32_t style() const { return style_; }
    Type type() const { return type_; }
    bool automatic() const { return automatic_; }
    bool isDefaultButton() const { return defaultButton_; }
    bool tabStop() const { return style_ & WS_TABSTOP; }
    bool startsGroup() const { return style_ & WS_GROUP; }
    bool isButton() const {
        return type_ == Type::PushButton || type_ == Type::CheckBox || type_ == Type::RadioButton;
    }
    // Enabled and shown: it can take the focus and answer its mnemonic.
    bool usable() const;
    // Whether typed characters are its own (edit fields, lists) rather
    // than mnemonics.
    bool takesCharacters() const;
    // The letter after '&' in its text, upper case; null for none.
    QChar mnemonic() const;

    QString text() const;
    void setText(const QString &text);
    UINT checkState() const;
    void setCheckState(UINT state);

    LRESULT deliver(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool takesKey(const QKeyEvent &event) const override;

  private:
    int16_t id_;
    uint32_t style_;
    Type type_ = Type::Other;
    bool automatic_ = false;
    bool defaultButton_ = false;
};

} // namespace win16::user
