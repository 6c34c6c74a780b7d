// The resource script reader on small scripts (the program's own resources:
// tests/program/resources_test.cpp).
#include "win16/rc/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

using namespace win16::rc;
using ::testing::HasSubstr;

namespace {

// Checks the resource script reader by handing parseScript small scripts and comparing the
// dialogs, menus and bitmaps it returns, or the runtime_error text it throws. The helpers dialogOf
// and errorOf wrap parseScript, so each table row only has to state one control statement or one
// broken script. The tests cover control statement forms, lexical syntax, headers read through a
// caller-supplied reader, dialog header statements, menus, line-numbered errors, nesting limits
// and nameMatches. nameMatches compares a requested resource name against a script name and
// number. kChild is the style pair that the expectations add to each visible control.
constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

// The one dialog of a script made of one DIALOG with the given controls.
DialogTemplate dialogOf(const std::string &controls, const std::string &header = "") {
    // The controls are wrapped in a fixed header, D DIALOG 1, 2, 100, 50, plus any extra header
    // statements, so a case writes only its control lines.
    const Script s =
        parseScript("D DIALOG 1, 2, 100, 50\n" + header + "BEGIN\n" + controls + "\nEND\n");
    // A wrong dialog count is reported without stopping the test, and an empty DialogTemplate
    // comes back, so the caller's own size check fails instead of indexing an empty vector.
    EXPECT_EQ(s.dialogs.size(), 1u);
    return s.dialogs.empty() ? DialogTemplate{} : s.dialogs.front();
}

// Returns the message of a runtime_error thrown by the parse, or the text "(no error)" when the
// script parses. A HasSubstr check against that text then fails visibly instead of letting the
// test pass. Exceptions of other types are not caught here.
std::string errorOf(const std::string &script) {
    try {
        parseScript(script);
    } catch (const std::runtime_error &e) {
        return e.what();
    }
    return "(no error)";
}

// ---------------------------------------------------------------- statement forms

struct FormCase {
    const char *statement;
    const char *className;
    uint32_t style; // without WS_CHILD | WS_VISIBLE, which every control gets
    const char *text;
    // The expected id. A script id of 65535 reads back as -1, as the last case shows.
    int16_t id;
    int16_t x, y, cx, cy;
};

TEST(ScriptControls, EachStatementFormReducesToClassAndStyle) {
    // Each row gives the statement, then the expected class, extra style, text, id and rectangle.
    // DEFPUSHBUTTON with IDOK expects id 1, and an ICON given only a position expects a zero size.
    // An ICON name, quoted or bare, becomes the text. Class words such as button and Static come
    // back in upper case, while BorBtn is kept as written. NOT WS_TABSTOP removes the tab stop
    // that EDITTEXT otherwise gets.
    const FormCase cases[] = {
        {R"(LTEXT "Left", 5, 1, 2, 30, 8)", "STATIC", SS_LEFT | WS_GROUP, "Left", 5, 1, 2, 30, 8},
        {R"(RTEXT "R", 6, 1, 2, 3, 4)", "STATIC", SS_RIGHT | WS_GROUP, "R", 6, 1, 2, 3, 4},
        {R"(CTEXT "C", 7, 1, 2, 3, 4)", "STATIC", SS_CENTER | WS_GROUP, "C", 7, 1, 2, 3, 4},
        {R"(LTEXT "N", -1, 1, 2, 3, 4, SS_NOPREFIX)", "STATIC", SS_LEFT | WS_GROUP | SS_NOPREFIX,
         "N", -1, 1, 2, 3, 4},
        {R"(EDITTEXT 103, 77, 27, 16, 12)", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, "", 103, 77,
         27, 16, 12},
        {R"(EDITTEXT 9, 1, 2, 3, 4, ES_RIGHT | ES_AUTOHSCROLL | WS_GROUP)", "EDIT",
         ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, "", 9, 1, 2, 3, 4},
        {R"(PUSHBUTTON "P", 10, 1, 2, 3, 4)", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, "P", 10, 1, 2,
         3, 4},
        {R"(DEFPUSHBUTTON "OK", IDOK, 1, 2, 3, 4)", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, "OK",
         1, 1, 2, 3, 4},
        {R"(PUSHBUTTON "P", 11, 1, 2, 3, 4, BS_DEFPUSHBUTTON)", "BUTTON",
         BS_DEFPUSHBUTTON | WS_TABSTOP, "P", 11, 1, 2, 3, 4},
        {R"(CHECKBOX "C", 12, 1, 2, 3, 4)", "BUTTON", BS_CHECKBOX | WS_TABSTOP, "C", 12, 1, 2, 3,
         4},
        {R"(RADIOBUTTON "R", 13, 1, 2, 3, 4, BS_AUTORADIOBUTTON | WS_GROUP)", "BUTTON",
         BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, "R", 13, 1, 2, 3, 4},
        {R"(GROUPBOX "G", 14, 1, 2, 3, 4)", "BUTTON", BS_GROUPBOX, "G", 14, 1, 2, 3, 4},
        {R"(LISTBOX 15, 1, 2, 3, 4)", "LISTBOX", LBS_NOTIFY | WS_BORDER, "", 15, 1, 2, 3, 4},
        // A combo box kind given replaces the default kind: CBS_DROPDOWN does not
        // become CBS_DROPDOWNLIST by or-ing with CBS_SIMPLE.
        {R"(COMBOBOX 16, 1, 2, 3, 40, CBS_DROPDOWN | WS_VSCROLL)", "COMBOBOX",
         CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, "", 16, 1, 2, 3, 40},
        {R"(ICON "ICON_1", -1, 5, 6)", "STATIC", SS_ICON, "ICON_1", -1, 5, 6, 0, 0},
        {R"(ICON ICON_1, 17, 5, 6, 16, 16)", "STATIC", SS_ICON, "ICON_1", 17, 5, 6, 16, 16},
        {R"(CONTROL "Button", 501, "BorBtn", 0x8000, 215, 2, 32, 32)", "BorBtn", 0x8000, "Button",
         501, 215, 2, 32, 32},
        {R"(CONTROL "x", 18, button, BS_AUTOCHECKBOX | NOT WS_VISIBLE, 1, 2, 3, 4)", "BUTTON",
         BS_AUTOCHECKBOX, "x", 18, 1, 2, 3, 4},
        {R"(CONTROL "", 19, "Static", SS_WHITERECT, 1, 2, 3, 4)", "STATIC", SS_WHITERECT, "", 19, 1,
         2, 3, 4},
        {R"(EDITTEXT 65535, 1, 2, 3, 4, NOT WS_TABSTOP)", "EDIT", ES_LEFT | WS_BORDER, "", -1, 1, 2,
         3, 4},
    };
    for (const FormCase &c : cases) {
        SCOPED_TRACE(c.statement);
        const DialogTemplate d = dialogOf(c.statement);
        ASSERT_EQ(d.controls.size(), 1u);
        const ControlTemplate &t = d.controls[0];
        EXPECT_EQ(t.className, c.className);
        // A statement that clears WS_VISIBLE with NOT gets only WS_CHILD added to its expected
        // style; every other row gets both bits.
        const bool hidden = std::string(c.statement).find("NOT WS_VISIBLE") != std::string::npos;
        // The streamed hex value prints the actual style in a readable form when the check fails.
        EXPECT_EQ(t.style, c.style | (hidden ? WS_CHILD : kChild)) << std::hex << t.style;
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.id, c.id);
        // The four coordinates are compared as one vector, so a failure shows all of them
        // together.
        EXPECT_EQ(std::vector<int>({t.x, t.y, t.cx, t.cy}),
                  std::vector<int>({c.x, c.y, c.cx, c.cy}));
    }
}

TEST(ScriptSyntax, StringsNumbersCommentsAndDefines) {
    const Script s = parseScript(R"(#include "windows.h"
#define ID_TWO 2
#define ALIAS ID_TWO
#pragma code_page(1252)
D DIALOG 1, 2, 3, 4 BEGIN
    // a comment
    LTEXT "say ""hi""", 1, 0x10, 10, 3L, 4   /* hex, decimal, a suffix */
    LTEXT "a\tb\\c", ALIAS, 1, 2, 3, 4
    CONTROL "x", 3, "BorShade", (2 | 1) | 0x0, -5, -6, 7, 8
END
)");
    ASSERT_EQ(s.dialogs.size(), 1u);
    const auto &c = s.dialogs[0].controls;
    ASSERT_EQ(c.size(), 3u);
    // A doubled quote inside a string stands for one quote character.
    EXPECT_EQ(c[0].text, "say \"hi\"");
    // 0x10 reads as 16. The L suffix on 3L is dropped, so cx is 3.
    EXPECT_EQ(c[0].x, 16);
    EXPECT_EQ(c[0].y, 10);
    EXPECT_EQ(c[0].cx, 3);
    EXPECT_EQ(c[1].text, "a\tb\\c");
    EXPECT_EQ(c[1].id, 2);
    // (2 | 1) | 0x0 evaluates to 3, which is or-ed with the WS_CHILD | WS_VISIBLE that every
    // control gets.
    EXPECT_EQ(c[2].style, kChild | 3u);
    EXPECT_EQ(c[2].x, -5);
    EXPECT_EQ(c[2].y, -6);
}

// An id header shared with the program: its names serve the script that
// includes it, a dialog named in it answers to its number, and a header may
// include another.
TEST(ScriptSyntax, IncludedHeadersDefineNamesInPlace) {
    // In-memory headers: ids.h includes more.h, so names from both files reach the script.
    const std::map<std::string, std::string> files = {
        {"ids.h", "#pragma once\n#include \"more.h\"\n/* dialogs */\n#define ABOUT 7\n"
                  "#define IDM_GO 101\n"},
        {"more.h", "#define IDC_FIELD 103 // a field\n#define IDB_PICTURE 1501\n"},
    };
    std::vector<std::string> asked;
    // Records each name it is asked for and returns that file's text, or nullopt when the file is
    // unknown.
    auto reader = [&](const std::string &name) -> std::optional<std::string> {
        asked.push_back(name);
        if (auto f = files.find(name); f != files.end()) return f->second;
        return std::nullopt;
    };
    const Script s =
        parseScript("#include <windows.h>\n#include \"ids.h\"\n"
                    "M MENU BEGIN MENUITEM \"&Go\", IDM_GO END\n"
                    "ABOUT DIALOG 1, 2, 3, 4 BEGIN EDITTEXT IDC_FIELD, 1, 2, 3, 4 END\n"
                    "IDB_PICTURE BITMAP \"p.png\"\n",
                    reader);
    // ids.h and then more.h were each asked for once, in include order; windows.h was never passed
    // to the reader.
    EXPECT_EQ(asked, (std::vector<std::string>{"ids.h", "more.h"})) << "windows.h is known";
    ASSERT_EQ(s.menus.size(), 1u);
    EXPECT_EQ(s.menus[0].items.at(0).id, 101);
    ASSERT_EQ(s.dialogs.size(), 1u);
    // The dialog named ABOUT takes the number 7 from its #define.
    EXPECT_EQ(s.dialogs[0].number, 7);
    EXPECT_EQ(s.dialogs[0].controls.at(0).id, 103);
    ASSERT_EQ(s.bitmaps.size(), 1u);
    // The bitmap's name is stored as the decimal text of its number, 1501, not as IDB_PICTURE.
    EXPECT_EQ(s.bitmaps[0].first, "1501") << "a bitmap named by a #define is its number";

    // A missing header is reported at the line that includes it. An error inside a header names
    // both the including line and the header's own line. A header that includes itself runs into
    // the nesting limit. An #include with no name, or with an unclosed quote, is refused.
    const struct {
        const char *script;
        const char *message;
    } errors[] = {
        {"\n#include \"gone.h\"\n", "line 2: cannot open include file gone.h"},
        {"#include \"bad.h\"\n", "line 1: bad.h: line 2: unsupported preprocessor line #ifdef"},
        {"#include \"self.h\"\n", "#include nested too deeply"},
        {"#include\n", "line 1: #include without a file name"},
        {"#include \"open.h\n", "line 1: #include without a file name"},
    };
    // Supplies one header with an unsupported #ifdef and one that includes itself; every other
    // name is missing.
    auto broken = [](const std::string &name) -> std::optional<std::string> {
        if (name == "bad.h") return std::string("#define A 1\n#ifdef A\n");
        if (name == "self.h") return std::string("#include \"self.h\"\n");
        return std::nullopt;
    };
    for (const auto &e : errors) {
        SCOPED_TRACE(e.script);
        try {
            parseScript(e.script, broken);
            // Reached only when the script parses, which no row here is expected to do.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &error) {
            EXPECT_THAT(error.what(), HasSubstr(e.message));
        }
    }
    // Without a reader argument, no header other than windows.h can be opened.
    EXPECT_THAT(errorOf("#include \"ids.h\"\n"), HasSubstr("cannot open include file ids.h"))
        << "without a reader only windows.h is known";
}

TEST(ScriptDialogs, HeaderStatementsAndDefaults) {
    const Script s = parseScript(R"(
#define NUMBERED 9
NUMBERED DIALOG DISCARDABLE 0, 12, 252, 145
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CLASS "bordlg"
CAPTION "Lin-Log Parameters"
{
}
PLAIN DIALOG 1, 2, 3, 4
CAPTION "Plain"
FONT 8, "Helv"
BEGIN
END
7 DIALOG 1, 2, 3, 4
STYLE WS_POPUP | WS_VISIBLE
CAPTION "no title bar"
BEGIN
END
)");
    ASSERT_EQ(s.dialogs.size(), 3u);
    const DialogTemplate &a = s.dialogs[0];
    EXPECT_EQ(a.name, "NUMBERED");
    EXPECT_EQ(a.number, 9);
    // NUMBERED resolves to 9 through its #define. DISCARDABLE is accepted, and the style equals
    // the STYLE line's four names combined, given here as one number.
    EXPECT_EQ(a.style, 0x80C80080u);
    EXPECT_EQ(a.className, "bordlg");
    EXPECT_EQ(a.caption, "Lin-Log Parameters");
    // Without a FONT statement, fontName stays empty.
    EXPECT_TRUE(a.fontName.empty());
    EXPECT_EQ(std::vector<int>({a.x, a.y, a.cx, a.cy}), std::vector<int>({0, 12, 252, 145}));

    const DialogTemplate &b = s.dialogs[1];
    // PLAIN is neither a defined name nor a number, so number stays 0.
    EXPECT_EQ(b.number, 0);
    // With no STYLE line, the expected style is WS_POPUP | WS_BORDER | WS_SYSMENU together with
    // WS_CAPTION and DS_SETFONT, the bits that match its CAPTION and FONT lines.
    EXPECT_EQ(b.style, uint32_t(WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(b.fontName, "Helv");
    EXPECT_EQ(b.fontSize, 8);
    EXPECT_TRUE(b.className.empty());

    // An explicit style is kept as it is: a caption adds no title bar.
    const DialogTemplate &c = s.dialogs[2];
    // A dialog named by a bare number keeps the digits as its name and also gets that number.
    EXPECT_EQ(c.name, "7");
    EXPECT_EQ(c.number, 7);
    EXPECT_EQ(c.style, uint32_t(WS_POPUP | WS_VISIBLE));
}

TEST(ScriptMenus, PopupsItemsSeparatorsAndOptions) {
    const Script s = parseScript(R"(
M MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open\tCtrl+O", 1, CHECKED, GRAYED
        MENUITEM SEPARATOR
        POPUP "&More" INACTIVE
        {
            MENUITEM "Deep", 2 MENUBREAK
        }
    END
    MENUITEM "&Go", 3
    POPUP "&Help", HELP
    BEGIN
        MENUITEM "&About", 999
    END
END
)");
    ASSERT_EQ(s.menus.size(), 1u);
    const auto &bar = s.menus[0].items;
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_TRUE(bar[0].popup);
    EXPECT_EQ(bar[0].text, "&File");
    ASSERT_EQ(bar[0].items.size(), 3u);
    EXPECT_EQ(bar[0].items[0].text, "&Open\tCtrl+O");
    EXPECT_EQ(bar[0].items[0].id, 1);
    // Options listed after the id are combined: CHECKED, GRAYED gives MF_CHECKED | MF_GRAYED.
    EXPECT_EQ(bar[0].items[0].flags, MF_CHECKED | MF_GRAYED);
    EXPECT_TRUE(bar[0].items[1].separator);
    // INACTIVE on a POPUP becomes MF_DISABLED, and this popup's body uses braces in place of BEGIN
    // and END.
    EXPECT_EQ(bar[0].items[2].flags, MF_DISABLED);
    ASSERT_EQ(bar[0].items[2].items.size(), 1u);
    // MENUBREAK is accepted without a comma after the id.
    EXPECT_EQ(bar[0].items[2].items[0].flags, MF_MENUBREAK);
    EXPECT_FALSE(bar[1].popup);
    EXPECT_EQ(bar[1].id, 3);
    // HELP, given after a comma on a top-level popup, sets MF_HELP.
    EXPECT_EQ(bar[2].flags, MF_HELP);
}

TEST(ScriptErrors, NameTheLineOfTheFirstError) {
    const struct {
        const char *script;
        const char *message;
    } cases[] = {
        {"D DIALOG 1, 2, 3, 4\nBEGIN\n LTEXT \"open, 1, 2, 3, 4, 5\nEND\n",
         "line 3: string not closed"},
        {"D DIALOG 1, 2, 3, 4\nBEGIN\n\n BUTTONX \"a\", 1, 2, 3, 4, 5\nEND\n",
         "line 4: unknown control statement 'BUTTONX'"},
        {"D DIALOG 1, 2, 3, 4\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n",
         "line 2: unknown name 'WS_NOSUCH'"},
        {"D DIALOG 1, 2, 3, 4\nBEGIN\n LTEXT \"a\", 1, 2, 3, 4\nEND\n", "line 4: expected ','"},
        {"D DIALOG 1, 2 3, 4\nBEGIN\nEND\n", "line 1: expected ',', found 3"},
        {"\n\nS STRINGTABLE\nBEGIN\nEND\n", "line 3: unsupported resource type 'STRINGTABLE'"},
        {"D DIALOG 1,2,3,4 BEGIN END\n\nd DIALOG 1,2,3,4 BEGIN END\n",
         "line 3: DIALOG d defined twice"},
        {"M MENU BEGIN END\nm MENU BEGIN END\n", "line 2: MENU m defined twice"},
        {"/* open\n\n", "line 1: comment not closed"},
        {"\n#ifdef X\n", "line 2: unsupported preprocessor line #ifdef"},
        {"D DIALOG 1, 2, 12ab, 4\n", "line 1: bad number 12ab"},
        {"D DIALOG 1, 2, 3, 4\nBEGIN\n LTEXT \"a\", 1, 2, 3, 4, 5\n",
         "line 4: expected a control statement or END, found end of file"},
        {"M MENU\nBEGIN\n MENUITEM \"a\", -5\nEND\n", "line 3: menu id out of range"},
        {"M MENU\nBEGIN\n MENUITEM \"a\", 1, BOLD\nEND\n",
         "line 3: expected a menu option, found 'BOLD'"},
        {"M MENU\nBEGIN\n ITEM \"a\", 1\nEND\n", "line 3: expected POPUP, MENUITEM or END"},
        {"D DIALOG 1, 2, 3, 40000\n", "line 1: coordinate out of range: 40000"},
        {"D DIALOG 1, 2, 3, 4\nBEGIN\n LTEXT \"a\", 70000, 1, 2, 3, 4\nEND\n",
         "line 3: id out of range"},
        {"D DIALOG 1, 2, 3, 4\nWEIGHT 5\nBEGIN\nEND\n",
         "line 2: unknown dialog statement 'WEIGHT'"},
        {"I ICON\n", "line 2: expected a file name, found end of file"},
        {"0 BITMAP \"a.png\"\n", "line 1: resource number out of range"},
        {"D DIALOG 1, 2, 3, 4\nBEGIN\n LTEXT \"a\", 1, 2, 3, 4, 5 @\nEND\n",
         "line 3: unexpected character '@'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_THAT(errorOf(c.script), HasSubstr(c.message));
    }
}

TEST(ScriptErrors, DeepNestingIsRefused) {
    // Forty BEGIN POPUP levels are opened and never closed; the depth is refused before the
    // missing ENDs at end of file are reached.
    std::string menu = "M MENU\n";
    for (int i = 0; i < 40; ++i)
        menu += "BEGIN POPUP \"p\"\n";
    EXPECT_THAT(errorOf(menu), HasSubstr("nested too deeply"));
    const std::string parens =
        "D DIALOG " + std::string(100, '(') + "1" + std::string(100, ')') + ", 2, 3, 4 BEGIN END\n";
    EXPECT_THAT(errorOf(parens), HasSubstr("line 1: nested too deeply"));
    // Nesting as deep as menus and styles need is fine.
    EXPECT_NO_THROW(parseScript("M MENU BEGIN POPUP \"a\" BEGIN POPUP \"b\" BEGIN MENUITEM \"c\", "
                                "((1)) END END END\n"));
}

// ---------------------------------------------------------------- names

TEST(ResourceNames, WordsWithoutCaseNumbersByValue) {
    // Each row gives the name a program asks for (a string or a MAKEINTRESOURCE number), the
    // script's name and number, and the expected result. Words match without regard to case.
    // "#1501" asks by number, like MAKEINTRESOURCE(1501). A number matches a script name made of
    // its digits, or the resource's number when that is nonzero. Zero, null, a bare "#", "#x1" and
    // "#99999" match nothing.
    const struct {
        LPCSTR wanted;
        std::string name;
        uint16_t number;
        bool matches;
    } cases[] = {
        {"menu_1", "MENU_1", 0, true},
        {"MENU_1", "MENU_1", 0, true},
        {"MENU_2", "MENU_1", 0, false},
        {"MENU", "MENU_1", 0, false},
        {MAKEINTRESOURCE(1501), "1501", 0, true},
        {"#1501", "1501", 0, true},
        {MAKEINTRESOURCE(1500), "1501", 0, false},
        {"1501", "1501", 0, false}, // a word never names a numbered resource
        {MAKEINTRESOURCE(9), "LIN_LOG_OPTIONS", 9, true},
        {"#9", "LIN_LOG_OPTIONS", 9, true},
        {"lin_log_options", "LIN_LOG_OPTIONS", 9, true},
        {MAKEINTRESOURCE(10), "LIN_LOG_OPTIONS", 9, false},
        {MAKEINTRESOURCE(9), "LIN_LOG_OPTIONS", 0, false},
        {MAKEINTRESOURCE(0), "0", 0, false},
        {nullptr, "X", 0, false},
        {"#", "X", 0, false},
        {"#x1", "X1", 0, false},
        {"#99999", "99999", 0, false},
    };
    for (const auto &c : cases) {
        // Values below 0x10000 are MAKEINTRESOURCE numbers rather than string pointers, so the
        // trace prints them as #n instead of reading them as text; null prints as #0.
        SCOPED_TRACE(c.name + " / " +
                     (reinterpret_cast<uintptr_t>(c.wanted) < 0x10000
                          ? "#" + std::to_string(reinterpret_cast<uintptr_t>(c.wanted))
                          : std::string(c.wanted)));
        EXPECT_EQ(nameMatches(c.wanted, c.name, c.number), c.matches);
    }
}

} // namespace
