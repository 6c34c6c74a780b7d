// The resource script reader: MENU, DIALOG, ICON and BITMAP resources in
// the platform's resource-compiler syntax.
#include "win16/rc/resources.h"

#include "win16/rc/script_lexer.h"
#include "win16/rc/style_names.h"
#include "win16/rc/styles.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace win16::rc {
namespace {

// A difference in length fails before any character is compared.
bool sameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// A style expression: the bits named, and those removed with NOT.
struct StyleBits {
    uint32_t set = 0;
    // Applied after set and after any defaults a control gets, so NOT WS_VISIBLE hides a control.
    uint32_t cleared = 0;
};

// How a control statement reduces to a class and a style. typeMask is the
// field of the style that holds the control's kind: a kind given in the
// statement replaces the default kind instead of being or-ed with it.
struct ControlForm {
    std::string_view keyword;
    std::string_view className;
    uint32_t style;
    // Zero, as for LISTBOX, means there is no kind field: a style given is only or-ed with the
    // default.
    uint32_t typeMask;
    // False for forms with no text argument, whose statement starts with the id: EDITTEXT id, x,
    // y, cx, cy.
    bool hasText;
};

// control() searches this table in order, comparing keywords without regard to case; the style
// column is the default before WS_CHILD | WS_VISIBLE are added.
constexpr ControlForm kControlForms[] = {
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, SS_TYPEMASK, true},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, SS_TYPEMASK, true},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, SS_TYPEMASK, true},
    {"ICON", "STATIC", SS_ICON, SS_TYPEMASK, true},
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, BS_TYPEMASK, true},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, BS_TYPEMASK, true},
    {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, BS_TYPEMASK, true},
    {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, BS_TYPEMASK, true},
    {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON | WS_TABSTOP, BS_TYPEMASK, true},
    {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, BS_TYPEMASK, true},
    {"STATE3", "BUTTON", BS_3STATE | WS_TABSTOP, BS_TYPEMASK, true},
    {"AUTO3STATE", "BUTTON", BS_AUTO3STATE | WS_TABSTOP, BS_TYPEMASK, true},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, BS_TYPEMASK, true},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, ES_CENTER | ES_RIGHT, false},
    {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER, 0, false},
    {"COMBOBOX", "COMBOBOX", CBS_SIMPLE | WS_TABSTOP, CBS_TYPEMASK, false},
    {"SCROLLBAR", "SCROLLBAR", SBS_HORZ, SBS_VERT, false},
};

// A CONTROL statement naming one of these in any case gets this upper-case spelling; other class
// names keep the script's spelling.
constexpr std::string_view kStandardClasses[] = {"BUTTON",  "EDIT",      "STATIC",
                                                 "LISTBOX", "SCROLLBAR", "COMBOBOX"};

// Load and memory attributes that may follow a resource type; they are read and dropped.
constexpr std::string_view kMemoryOptions[] = {"PRELOAD",     "LOADONCALL", "FIXED", "MOVEABLE",
                                               "DISCARDABLE", "PURE",       "IMPURE"};

struct MenuOption {
    std::string_view keyword;
    uint16_t flag;
};
// Keywords that a MENUITEM or POPUP may carry; INACTIVE sets MF_DISABLED.
constexpr MenuOption kMenuOptions[] = {
    {"CHECKED", MF_CHECKED},           {"GRAYED", MF_GRAYED},       {"INACTIVE", MF_DISABLED},
    {"MENUBARBREAK", MF_MENUBARBREAK}, {"MENUBREAK", MF_MENUBREAK}, {"HELP", MF_HELP},
};

class Parser {
    using Kind = Token::Kind;

  public:
    // Tokenizes the whole text in the constructor, so a lexer error is thrown before any parsing;
    // include() relies on this to prefix an included file's name to such errors as well.
    Parser(const std::string &text, const IncludeReader &readInclude)
        : tokens_(tokenize(text)), readInclude_(readInclude) {}

    Script run() {
        parse();
        return std::move(script_);
    }

  private:
    // #define and #include may appear between resources; anything else must begin a resource.
    void parse() {
        while (!at(Kind::EndOfFile)) {
            if (at(Kind::Define))
                define();
            else if (at(Kind::Include))
                include();
            else
                resource();
        }
    }

    // ---------------------------------------------------------------- tokens
    const Token &peek() const { return tokens_[pos_]; }
    bool at(Kind kind) const { return peek().kind == kind; }
    bool atWord(std::string_view word) const {
        return at(Kind::Word) && sameNoCase(peek().text, word);
    }
    // Never steps past EndOfFile, so after the end peek() keeps returning it, and an expect()
    // there reports "found end of file".
    const Token &next() {
        const Token &t = tokens_[pos_];
        if (t.kind != Kind::EndOfFile) ++pos_;
        return t;
    }
    bool accept(Kind kind) {
        if (!at(kind)) return false;
        next();
        return true;
    }
    [[noreturn]] void fail(const Token &at, const std::string &what) const {
        throw std::runtime_error("line " + std::to_string(at.line) + ": " + what);
    }
    [[noreturn]] void expected(const std::string &what) const {
        fail(peek(), "expected " + what + ", found " + describe(peek()));
    }
    const Token &expect(Kind kind, const std::string &what) {
        if (!at(kind)) expected(what);
        return next();
    }
    void comma() { expect(Kind::Comma, "','"); }
    std::string string(const std::string &what) { return expect(Kind::String, what).text; }

    // Popups and parentheses nest; a script nested deeper than any menu or
    // expression needs is refused rather than read by ever deeper recursion.
    class Nesting {
      public:
        // Counts depth on the shared parser for the scope of one popup level or parenthesised
        // expression; the destructor undoes it even when parsing throws, and the 33rd level fails
        // at the token that opened it.
        Nesting(Parser &parser, const Token &at) : parser_(parser) {
            if (++parser_.depth_ > kMaxDepth) parser_.fail(at, "nested too deeply");
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

      private:
        static constexpr int kMaxDepth = 32;
        Parser &parser_;
    };

    // ---------------------------------------------------------------- numbers
    // A number, a #defined name or a style name.
    int64_t primary() {
        // Parentheses hold a full OR expression and count toward the nesting limit.
        if (at(Kind::LParen)) {
            const Nesting nest(*this, peek());
            next();
            const int64_t v = numberExpression();
            expect(Kind::RParen, "')'");
            return v;
        }
        if (at(Kind::Number)) return next().value;
        if (at(Kind::Word)) {
            const Token &t = next();
            // A #define wins over a style name with the same spelling; defines are looked up with
            // their exact case.
            if (auto d = defines_.find(t.text); d != defines_.end()) return d->second;
            if (auto c = styleConstant(t.text)) return *c;
            fail(t, "unknown name " + describe(t));
        }
        expected("a number");
    }

    int64_t numberExpression() {
        int64_t v = primary();
        while (accept(Kind::Pipe))
            v = static_cast<int64_t>(static_cast<uint32_t>(v) | static_cast<uint32_t>(primary()));
        return v;
    }

    // NOT applies only to the one primary after it, so "NOT WS_BORDER | WS_TABSTOP" clears
    // WS_BORDER and sets WS_TABSTOP.
    StyleBits styleExpression() {
        StyleBits bits;
        do {
            if (atWord("NOT")) {
                next();
                bits.cleared |= static_cast<uint32_t>(primary());
            } else {
                bits.set |= static_cast<uint32_t>(primary());
            }
        } while (accept(Kind::Pipe));
        return bits;
    }

    int16_t coordinate() {
        // The first token is kept so that an out-of-range error names the line where the
        // expression starts.
        const Token &t = peek();
        const int64_t v = numberExpression();
        if (v < -32768 || v > 32767) fail(t, "coordinate out of range: " + std::to_string(v));
        return static_cast<int16_t>(v);
    }

    // Ids are 16 bits: 65535 and -1 are the same id.
    int64_t id16() {
        const Token &t = peek();
        const int64_t v = numberExpression();
        // Accepts both the signed and the unsigned 16-bit range; callers cast the result to their
        // own width.
        if (v < -32768 || v > 65535) fail(t, "id out of range: " + std::to_string(v));
        return v;
    }

    // ---------------------------------------------------------------- top level
    void define() {
        // The Define token's text is the name; its value tokens run up to the EndOfLine the lexer
        // always emits, which is consumed as well.
        const Token &name = next();
        std::vector<const Token *> value;
        while (!at(Kind::EndOfLine))
            value.push_back(&next());
        next();
        // Only numeric definitions matter here; others (strings, empty) are ignored.
        if (value.size() == 1 && value[0]->kind == Kind::Number) {
            defines_[name.text] = value[0]->value;
        } else if (value.size() == 1 && value[0]->kind == Kind::Word) {
            if (auto d = defines_.find(value[0]->text); d != defines_.end())
                defines_[name.text] = d->second;
            else if (auto c = styleConstant(value[0]->text))
                defines_[name.text] = *c;
        }
    }

    // The platform's own header is known without reading it (its names are
    // those of styles.h); any other file is read and parsed in place, its
    // definitions and resources joining the script's. An error in it names
    // the file: "line 3: resource.h: line 7: ...".
    void include() {
        const Token &file = next();
        // windows.h, in any case, is skipped without calling readInclude.
        if (sameNoCase(file.text, "windows.h")) return;
        // A file included eight levels deep may not include another.
        if (includeDepth_ >= kMaxIncludeDepth) fail(file, "#include nested too deeply");
        std::optional<std::string> text;
        // Without a reader, every include other than windows.h fails.
        if (readInclude_) text = readInclude_(file.text);
        if (!text) fail(file, "cannot open include file " + file.text);
        try {
            Parser inner(*text, readInclude_);
            // The inner parser takes over the definitions and resources read so far and hands them
            // back, so names defined before the #include are visible inside it and duplicates
            // across files are caught; its popup and parenthesis depth starts again at zero.
            inner.includeDepth_ = includeDepth_ + 1;
            inner.defines_ = std::move(defines_);
            inner.script_ = std::move(script_);
            inner.parse();
            defines_ = std::move(inner.defines_);
            script_ = std::move(inner.script_);
        } catch (const std::runtime_error &e) {
            // Errors from the inner parse, including lexer errors from its constructor, are
            // rethrown at the #include line with the file name before the inner message.
            fail(file, file.text + ": " + e.what());
        }
    }

    void resource() {
        const Token &nameToken = next();
        std::string name;
        uint16_t number = 0;
        if (nameToken.kind == Kind::Number) {
            // Numbered resources must be 1 to 65535 and are named by their decimal text, so a
            // resource numbered 0x65 is named "101".
            if (nameToken.value < 1 || nameToken.value > 65535)
                fail(nameToken, "resource number out of range: " + nameToken.text);
            number = static_cast<uint16_t>(nameToken.value);
            name = std::to_string(number);
        } else if (nameToken.kind == Kind::Word) {
            name = nameToken.text;
            // A word #defined to a value from 1 to 65535 also carries that number; other words get
            // number 0, meaning none.
            if (auto d = defines_.find(name);
                d != defines_.end() && d->second > 0 && d->second <= 65535)
                number = static_cast<uint16_t>(d->second);
        } else {
            fail(nameToken, "expected a resource name, found " + describe(nameToken));
        }
        if (!at(Kind::Word)) expected("a resource type after " + describe(nameToken));
        const Token &type = next();
        // Memory options come after the type, as in ICON_1 ICON DISCARDABLE "a.ico".
        skipMemoryOptions();
        if (sameNoCase(type.text, "MENU")) {
            menu(nameToken, name);
        } else if (sameNoCase(type.text, "DIALOG")) {
            dialog(nameToken, name, number);
        } else if (sameNoCase(type.text, "ICON")) {
            file(nameToken, fileName(name, number), script_.icons, "ICON");
        } else if (sameNoCase(type.text, "BITMAP")) {
            file(nameToken, fileName(name, number), script_.bitmaps, "BITMAP");
        } else {
            fail(type, "unsupported resource type " + describe(type));
        }
    }

    // An icon or bitmap named by a #defined name is that number, as one
    // given as a number is.
    static std::string fileName(const std::string &name, uint16_t number) {
        // After #define IDI_APP 5, the line IDI_APP ICON "a.ico" stores the icon under "5".
        return number ? std::to_string(number) : name;
    }

    void skipMemoryOptions() {
        while (at(Kind::Word) &&
               std::any_of(std::begin(kMemoryOptions), std::end(kMemoryOptions),
                           [&](std::string_view o) { return sameNoCase(peek().text, o); }))
            next();
    }

    void file(const Token &nameToken, const std::string &name,
              std::vector<std::pair<std::string, std::string>> &list, const char *type) {
        // A file name may be a string or a bare word; a bare word may contain dots, as in app.ico.
        if (!at(Kind::String) && !at(Kind::Word)) expected("a file name");
        std::string path = next().text;
        // Duplicates are caught without regard to case, after the file name has been read, and are
        // reported at the resource's name.
        for (const auto &entry : list)
            if (sameNoCase(entry.first, name))
                fail(nameToken, std::string(type) + " " + name + " defined twice");
        list.emplace_back(name, std::move(path));
    }

    // ---------------------------------------------------------------- menus
    void menu(const Token &nameToken, const std::string &name) {
        // Menus are matched by name only; a numbered menu's name is its decimal text.
        for (const auto &m : script_.menus)
            if (sameNoCase(m.name, name)) fail(nameToken, "MENU " + name + " defined twice");
        MenuTemplate menu;
        menu.name = name;
        menuItems(menu.items);
        script_.menus.push_back(std::move(menu));
    }

    void menuItems(std::vector<MenuItem> &items) {
        // Each BEGIN ... END level, the menu bar included, counts once toward the nesting limit.
        const Nesting nest(*this, peek());
        expect(Kind::Begin, "BEGIN");
        while (!accept(Kind::End)) {
            if (atWord("POPUP")) {
                next();
                MenuItem popup;
                popup.popup = true;
                // A POPUP has text, optional options and its own BEGIN ... END, but no id.
                popup.text = string("the popup's text");
                popup.flags = menuOptions();
                menuItems(popup.items);
                items.push_back(std::move(popup));
            } else if (atWord("MENUITEM")) {
                next();
                MenuItem item;
                if (atWord("SEPARATOR")) {
                    next();
                    item.separator = true;
                } else {
                    item.text = string("the item's text");
                    comma();
                    const Token &idToken = peek();
                    // Menu ids must be 0 to 65535: -1 is refused here, though controls accept it.
                    const int64_t id = id16();
                    if (id < 0) fail(idToken, "menu id out of range: " + std::to_string(id));
                    item.id = static_cast<uint16_t>(id);
                    item.flags = menuOptions();
                }
                items.push_back(std::move(item));
            } else {
                expected("POPUP, MENUITEM or END");
            }
        }
    }

    // Options after an item: CHECKED, GRAYED, ... each after a comma or a space.
    uint16_t menuOptions() {
        uint16_t flags = 0;
        while (true) {
            // A comma may separate options or come before the first one; a comma with no option
            // after it fails, while a word that is not an option ends the list without being
            // consumed.
            const bool afterComma = accept(Kind::Comma);
            const MenuOption *option = nullptr;
            if (at(Kind::Word)) {
                for (const MenuOption &o : kMenuOptions)
                    if (sameNoCase(peek().text, o.keyword)) option = &o;
            }
            if (!option) {
                if (afterComma) expected("a menu option");
                return flags;
            }
            next();
            flags |= option->flag;
        }
    }

    // ---------------------------------------------------------------- dialogs
    void dialog(const Token &nameToken, const std::string &name, uint16_t number) {
        for (const auto &d : script_.dialogs) {
            // A dialog repeats another if the names match in any case or both carry the same
            // nonzero number.
            if (sameNoCase(d.name, name) || (number != 0 && d.number == number))
                fail(nameToken, "DIALOG " + name + " defined twice");
        }
        DialogTemplate dlg;
        dlg.name = name;
        dlg.number = number;
        dlg.x = coordinate();
        comma();
        dlg.y = coordinate();
        comma();
        dlg.cx = coordinate();
        comma();
        dlg.cy = coordinate();

        bool haveStyle = false;
        StyleBits style;
        // Statements before BEGIN may come in any order and may repeat; a later one replaces the
        // earlier value.
        while (!at(Kind::Begin)) {
            const Token &statement = peek();
            if (!at(Kind::Word)) expected("BEGIN");
            next();
            if (sameNoCase(statement.text, "STYLE")) {
                style = styleExpression();
                haveStyle = true;
            } else if (sameNoCase(statement.text, "CAPTION")) {
                dlg.caption = string("the caption");
            } else if (sameNoCase(statement.text, "CLASS")) {
                if (!at(Kind::String) && !at(Kind::Word)) expected("a class name");
                dlg.className = next().text;
            } else if (sameNoCase(statement.text, "FONT")) {
                dlg.fontSize = coordinate();
                comma();
                dlg.fontName = string("the font's name");
            } else if (sameNoCase(statement.text, "MENU")) {
                // The dialog's menu name is read and dropped.
                if (!at(Kind::String) && !at(Kind::Word) && !at(Kind::Number))
                    expected("a menu name");
                next();
            } else {
                fail(statement, "unknown dialog statement " + describe(statement));
            }
        }
        // Without STYLE a dialog is a bordered pop-up with a system menu, and
        // has a title bar when it has a caption.
        uint32_t bits =
            haveStyle ? style.set & ~style.cleared
                      : WS_POPUP | WS_BORDER | WS_SYSMENU | (dlg.caption.empty() ? 0 : WS_CAPTION);
        // DS_SETFONT is added even when STYLE is given, but WS_CAPTION is not added to a given
        // STYLE, even when there is a caption.
        if (!dlg.fontName.empty()) bits |= DS_SETFONT;
        dlg.style = bits;

        // An empty BEGIN END gives a dialog with no controls.
        expect(Kind::Begin, "BEGIN");
        while (!accept(Kind::End))
            dlg.controls.push_back(control());
        script_.dialogs.push_back(std::move(dlg));
    }

    ControlTemplate control() {
        const Token &statement = peek();
        if (!at(Kind::Word)) expected("a control statement or END");
        next();
        // CONTROL is checked first, then kControlForms in order.
        if (sameNoCase(statement.text, "CONTROL")) return genericControl();
        for (const ControlForm &form : kControlForms)
            if (sameNoCase(statement.text, form.keyword)) return formControl(form);
        fail(statement, "unknown control statement " + describe(statement));
    }

    // CONTROL text, id, class, style, x, y, cx, cy
    ControlTemplate genericControl() {
        ControlTemplate c;
        c.text = controlText();
        comma();
        // The cast wraps ids above 32767, so 65535 is stored as -1.
        c.id = static_cast<int16_t>(id16());
        comma();
        if (!at(Kind::String) && !at(Kind::Word)) expected("a class name");
        c.className = next().text;
        for (std::string_view standard : kStandardClasses)
            if (sameNoCase(c.className, standard)) c.className = std::string(standard);
        comma();
        const StyleBits bits = styleExpression();
        // Because cleared is applied last, NOT can remove even WS_CHILD or WS_VISIBLE.
        c.style = (WS_CHILD | WS_VISIBLE | bits.set) & ~bits.cleared;
        comma();
        geometry(c);
        return c;
    }

    // LTEXT text, id, x, y, cx, cy [, style] and the other short forms; ICON
    // takes its size and style only optionally.
    ControlTemplate formControl(const ControlForm &form) {
        ControlTemplate c;
        c.className = std::string(form.className);
        if (form.hasText) {
            c.text = controlText();
            comma();
        }
        c.id = static_cast<int16_t>(id16());
        comma();
        // ICON takes text, id, x, y, then an optional cx, cy and an optional style; every other
        // form requires cx and cy.
        const bool icon = form.keyword == "ICON";
        c.x = coordinate();
        comma();
        c.y = coordinate();
        // For ICON, a comma after y means the size follows; a further comma after cy then
        // introduces the style.
        if (!icon || accept(Kind::Comma)) {
            if (!icon) comma();
            c.cx = coordinate();
            comma();
            c.cy = coordinate();
        }
        StyleBits bits;
        if (accept(Kind::Comma)) bits = styleExpression();
        uint32_t base = form.style;
        // A kind given replaces the default only if it has bits inside typeMask: PUSHBUTTON with
        // BS_AUTOCHECKBOX drops the push-button kind but keeps WS_TABSTOP, while a kind with no
        // bits inside the mask leaves the default kind in place.
        if (bits.set & form.typeMask) base &= ~form.typeMask;
        c.style = (WS_CHILD | WS_VISIBLE | base | bits.set) & ~bits.cleared;
        return c;
    }

    std::string controlText() {
        // A number used as text keeps its source spelling, so 0x10 gives the text "0x10".
        if (at(Kind::String) || at(Kind::Word) || at(Kind::Number)) return next().text;
        expected("the control's text");
    }

    void geometry(ControlTemplate &c) {
        c.x = coordinate();
        comma();
        c.y = coordinate();
        comma();
        c.cx = coordinate();
        comma();
        c.cy = coordinate();
    }

    // Counts nested #include files, separately from depth_.
    static constexpr int kMaxIncludeDepth = 8;

    std::vector<Token> tokens_;
    IncludeReader readInclude_;
    std::size_t pos_ = 0;
    // Shared by popups and parentheses through Nesting.
    int depth_ = 0;
    int includeDepth_ = 0;
    // Numeric values of #define names, keyed with exact case; moved into and back out of each
    // included file's parser.
    std::map<std::string, int64_t> defines_;
    // Collects every resource read, including those from included files.
    Script script_;
};

} // namespace

// Uses one Parser per call, so its tokens, definitions and nesting counts are not kept after it
// returns.
Script parseScript(const std::string &text, const IncludeReader &readInclude) {
    return Parser(text, readInclude).run();
}

} // namespace win16::rc
