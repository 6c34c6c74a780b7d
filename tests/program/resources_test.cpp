// The program's own resources as the resource script reader finds them: the
// menu, the dialog templates, the icon and the bitmaps.
#include "win16/rc/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

using namespace win16::rc;
using ::testing::HasSubstr;

namespace {

// Every control in these dialogs must carry both bits; the checks below either test style & kChild
// == kChild or compare a whole style against kChild plus extra bits, so in the whole-style checks
// no other bit may be set.
constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

// ---------------------------------------------------------------- the program's menu

struct ExpectedItem {
    std::string text; // "-" for a separator
    // Compared only for plain items: a separator skips it, and a popup checks its children
    // instead, so the 0 given for popups and separators is never looked at.
    uint16_t id;
    std::vector<ExpectedItem> items; // a popup when not empty
};

// Walks the menu tree in step with the expected table, recursing into each popup. Sizes are
// asserted first, so a short or long level stops that level before it is indexed; order counts as
// much as content.
void expectItems(const std::vector<MenuItem> &actual, const std::vector<ExpectedItem> &expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        const MenuItem &a = actual[i];
        const ExpectedItem &e = expected[i];
        // Checked before the separator test, so separators must have no flags either.
        EXPECT_EQ(a.flags, 0) << "no item starts checked or greyed";
        if (e.text == "-") {
            EXPECT_TRUE(a.separator);
            continue;
        }
        EXPECT_FALSE(a.separator);
        EXPECT_EQ(a.text, e.text);
        EXPECT_EQ(a.popup, !e.items.empty());
        // A popup's own id is never compared, only its items; a plain item's id must match
        // exactly.
        if (a.popup)
            expectItems(a.items, e.items);
        else
            EXPECT_EQ(a.id, e.id);
    }
}

TEST(ProgramMenu, Menu1IsTheTable) {
    const MenuTemplate *menu = findMenu("MENU_1");
    ASSERT_NE(menu, nullptr);
    // Four top-level entries: File and Type and Help are popups, while Parameters... is a plain
    // command with id 108 on the menu bar itself.
    expectItems(menu->items, {{"&File",
                               0,
                               {{"&Print...", 101, {}},
                                {"Print &Setup...", 102, {}},
                                {"-", 0, {}},
                                {"Sa&ve settings on exit", 103, {}},
                                {"-", 0, {}},
                                {"E&xit", 104, {}}}},
                              {"&Type", 0, {{"&Lin-Log...", 105, {}}, {"&Polar...", 106, {}}}},
                              {"&Parameters...", 108, {}},
                              {"&Help",
                               0,
                               {{"&Index\tF1", 901, {}},
                                {"&Keyboard", 902, {}},
                                {"&Commands", 903, {}},
                                {"&Procedures", 904, {}},
                                {"&Using help", 905, {}},
                                {"-", 0, {}},
                                {"&About...", 999, {}}}}});
    // The name is found without regard to case, and the same template is returned, not another one
    // built for the lookup.
    EXPECT_EQ(findMenu("menu_1"), menu);
    EXPECT_EQ(findMenu("MENU_2"), nullptr);
}

// ---------------------------------------------------------------- the program's dialogs

struct Row {
    // -1 for the controls the program never addresses, such as labels and frames.
    int16_t id;
    const char *className;
    const char *text;
    // Place and size as the script gives them, in dialog units.
    int16_t x, y, cx, cy;
};

// Compares controls by position in the template, so the order in rows is the order the script
// declares them. Beyond the kChild bits, style is left to each test.
void expectControls(const DialogTemplate &d, const std::vector<Row> &rows) {
    ASSERT_EQ(d.controls.size(), rows.size()) << d.name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlTemplate &c = d.controls[i];
        const Row &r = rows[i];
        // Controls are numbered from 1 in the trace, to match a count down the script.
        SCOPED_TRACE(d.name + " control " + std::to_string(i + 1) + " id " + std::to_string(r.id));
        EXPECT_EQ(c.id, r.id);
        EXPECT_EQ(c.className, r.className);
        EXPECT_EQ(c.text, r.text);
        // Packed into vectors so a mismatch shows all four numbers at once.
        EXPECT_EQ(std::vector<int>({c.x, c.y, c.cx, c.cy}),
                  std::vector<int>({r.x, r.y, r.cx, r.cy}));
        EXPECT_EQ(c.style & kChild, kChild);
    }
}

// Returns the nth control with that id, counting from 0; nth is decremented after each test, so
// nth = 1 skips the first match. A missing id throws, which the test framework reports as a
// failure of the test that asked.
const ControlTemplate &control(const DialogTemplate &d, int16_t id, int nth = 0) {
    for (const ControlTemplate &c : d.controls)
        if (c.id == id && nth-- == 0) return c;
    throw std::runtime_error(d.name + " has no control " + std::to_string(id));
}

// The radio-button groups of a dialog: runs of controls from one WS_GROUP to
// the next, keeping the ids of the auto radio buttons in each.
std::vector<std::vector<int>> radioGroups(const DialogTemplate &d) {
    std::vector<std::vector<int>> groups;
    std::vector<int> current;
    for (const ControlTemplate &c : d.controls) {
        // A WS_GROUP control closes the run before it and starts a new one; a run holding no radio
        // buttons is dropped, so the groups of edit fields never show up.
        if (c.style & WS_GROUP) {
            if (!current.empty()) groups.push_back(current);
            current.clear();
        }
        // Both the Borland radio class and the plain button class count, but only as auto radio
        // buttons; class names are compared exactly as the script writes them.
        if ((c.className == "BorRadio" || c.className == "BUTTON") &&
            (c.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            current.push_back(c.id);
    }
    // The last run has no WS_GROUP after it to close it, so it is flushed here.
    if (!current.empty()) groups.push_back(current);
    return groups;
}

// Ids in template order, which is the order the Tab key visits them.
std::vector<int> tabStops(const DialogTemplate &d) {
    std::vector<int> ids;
    for (const ControlTemplate &c : d.controls)
        if (c.style & WS_TABSTOP) ids.push_back(c.id);
    return ids;
}

// The Lin-Log dialog control by control. The tests below rely on indices into this table: 1 and 13
// are the two axis titles, 14 is radio 107, 28 is the icon and 29 is the Change-to button 113.
const std::vector<Row> kLinLogRows = {
    {-1, "BorShade", "", 3, 2, 206, 57},
    {-1, "STATIC", "Display Long Axis", 78, 4, 59, 8},
    {101, "BorRadio", "Logari&thmic", 10, 14, 51, 10},
    {102, "BorRadio", "&Linear", 142, 15, 33, 10},
    {-1, "STATIC", "&Number of Cycles:", 6, 28, 61, 8},
    {103, "EDIT", "", 77, 27, 16, 12},
    {-1, "STATIC", "&Divisions/Cycle + 1:", 6, 46, 67, 8},
    {104, "EDIT", "", 77, 44, 16, 12},
    {-1, "STATIC", "&Major Divisions:", 118, 29, 61, 8},
    {105, "EDIT", "", 186, 28, 16, 12},
    {-1, "STATIC", "M&inor/Major:", 118, 46, 61, 8},
    {106, "EDIT", "", 186, 45, 16, 12},
    {-1, "BorShade", "", 3, 59, 206, 57},
    {-1, "STATIC", "Display Short Axis", 78, 61, 60, 8},
    {107, "BorRadio", "Loga&rithmic", 10, 71, 51, 10},
    {108, "BorRadio", "Lin&ear", 142, 71, 31, 10},
    {-1, "STATIC", "Number of &Cycles:", 6, 84, 61, 8},
    {109, "EDIT", "", 77, 81, 16, 12},
    {-1, "STATIC", "Division&s/Cycle + 1:", 6, 101, 67, 8},
    {110, "EDIT", "", 77, 98, 16, 12},
    {-1, "STATIC", "Major Di&visions:", 118, 85, 61, 8},
    {111, "EDIT", "", 187, 84, 16, 12},
    {-1, "STATIC", "Min&or/Major:", 118, 102, 61, 8},
    {112, "EDIT", "", 187, 101, 16, 12},
    {1, "BorBtn", "Button", 66, 122, 32, 20},
    {2, "BorBtn", "Button", 108, 122, 32, 20},
    {998, "BorBtn", "Button", 150, 122, 32, 20},
    {501, "BorBtn", "Button", 215, 2, 32, 32},
    {-1, "STATIC", "ICON_1", 223, 100, 16, 16},
    {113, "BorBtn", "&Polar", 215, 57, 32, 20},
    {-1, "STATIC", "Change to:", 213, 48, 35, 7},
    {114, "BorShade", "", 212, 43, 38, 40},
};

TEST(ProgramDialogs, LinLogAndPolarOptionsAreTheTable) {
    const DialogTemplate *linLog = findDialog("LIN_LOG_OPTIONS");
    const DialogTemplate *polar = findDialog("POLAR_OPTIONS");
    ASSERT_NE(linLog, nullptr);
    ASSERT_NE(polar, nullptr);
    expectControls(*linLog, kLinLogRows);

    // The Polar dialog is the same but for its caption, two labels, one
    // radio button's place and the Change-to button.
    std::vector<Row> polarRows = kLinLogRows;
    // Index 1: the long-axis title becomes "Radials", narrower and further right.
    polarRows[1] = {-1, "STATIC", "Radials", 95, 4, 33, 8};
    // Index 13: the short-axis title becomes "Markers".
    polarRows[13] = {-1, "STATIC", "Markers", 95, 62, 33, 8};
    // Index 14: radio 107 sits at y 68 instead of 71.
    polarRows[14].y = 68;
    // Index 29: button 113 offers the way back, "Lin&-Log" instead of "&Polar".
    polarRows[29].text = "Lin&-Log";
    expectControls(*polar, polarRows);

    EXPECT_EQ(linLog->caption, "Lin-Log Parameters");
    EXPECT_EQ(polar->caption, "Polar Parameters");
    for (const DialogTemplate *d : {linLog, polar}) {
        SCOPED_TRACE(d->name);
        EXPECT_EQ(d->className, "bordlg");
        EXPECT_EQ(d->style, uint32_t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
        EXPECT_TRUE(d->fontName.empty()) << "the system font";
        EXPECT_EQ(std::vector<int>({d->x, d->y, d->cx, d->cy}),
                  std::vector<int>({0, 12, 252, 145}));
        // Styles are compared against the Polar dialog index by index; on the Polar pass this
        // compares it with itself, so it is the Lin-Log pass that makes the two alike.
        for (std::size_t i = 0; i < d->controls.size(); ++i)
            EXPECT_EQ(d->controls[i].style, polar->controls[i].style) << "control " << i + 1;

        // Each pair of radio buttons is a group of its own; the edit fields
        // start the next group.
        EXPECT_EQ(radioGroups(*d), (std::vector<std::vector<int>>{{101, 102}, {107, 108}}));
        // Labels, frames, the icon and button 501 take no tab stop; the Tab key goes through the
        // radios and fields in order, then buttons 1, 2, 998 and 113.
        EXPECT_EQ(tabStops(*d), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
                                                  111, 112, 1, 2, 998, 113}));
        for (int id : {103, 105, 109, 111, 1})
            EXPECT_TRUE(control(*d, id).style & WS_GROUP) << id;
        for (int id : {103, 104, 105, 106, 109, 110, 111, 112}) {
            // Fields that do not scroll: they take only what they show.
            EXPECT_EQ(control(*d, id).style & (ES_AUTOHSCROLL | ES_MULTILINE), 0u) << id;
            EXPECT_TRUE(control(*d, id).style & WS_BORDER) << id;
        }
        for (int id : {101, 102, 107, 108})
            EXPECT_EQ(control(*d, id).style & BS_TYPEMASK, uint32_t(BS_AUTORADIOBUTTON)) << id;
        EXPECT_EQ(control(*d, 1).style & BS_TYPEMASK, uint32_t(BS_DEFPUSHBUTTON));
        // The whole style is compared, so this button may have no bit beyond kChild and this one.
        EXPECT_EQ(control(*d, 501).style, kChild | 0x8000u);
        EXPECT_EQ(control(*d, 114).style, kChild | 1u);
        // Index 28 is the ICON_1 static.
        EXPECT_EQ(d->controls[28].style & SS_TYPEMASK, uint32_t(SS_ICON));
        // "Change to:" is the only static text that starts a group.
        for (const ControlTemplate &c : d->controls)
            if (c.className == "STATIC" && (c.style & SS_TYPEMASK) == SS_LEFT) {
                // Over left-aligned statics only; the icon static has another SS type and is not
                // looked at. WS_GROUP must be set exactly when the text is "Change to:".
                EXPECT_EQ((c.style & WS_GROUP) != 0, c.text == "Change to:") << c.text;
            }
    }
}

TEST(ProgramDialogs, AboutBoxIsTheTable) {
    const DialogTemplate *d = findDialog("ABOUT_RULIVANE");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->number, 1);
    // The whole style as one number, so any extra or missing bit fails.
    EXPECT_EQ(d->style, 0x80C80080u);
    EXPECT_EQ(d->className, "bordlg");
    EXPECT_EQ(d->caption, "About RULIVANE");
    EXPECT_TRUE(d->fontName.empty());
    EXPECT_EQ(std::vector<int>({d->x, d->y, d->cx, d->cy}), std::vector<int>({145, 125, 228, 114}));
    ASSERT_EQ(d->controls.size(), 12u);
    // Only id, class and place are checked for these four; their texts are not.
    const std::vector<Row> fixed = {
        {-1, "STATIC", "", 171, 24, 45, 48},
        {501, "BorBtn", "Button", 178, 32, 32, 32},
        {1, "BorBtn", "Button", 98, 88, 32, 20},
        {502, "BorShade", "", 7, 5, 214, 77},
    };
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        const ControlTemplate &c = d->controls[i];
        EXPECT_EQ(c.id, fixed[i].id);
        EXPECT_EQ(c.className, fixed[i].className);
        EXPECT_EQ(std::vector<int>({c.x, c.y, c.cx, c.cy}),
                  std::vector<int>({fixed[i].x, fixed[i].y, fixed[i].cx, fixed[i].cy}));
    }
    // Control 0 is the white rectangle whose left edge, at x 171, the text lines must not cross.
    EXPECT_EQ(d->controls[0].style & SS_TYPEMASK, uint32_t(SS_WHITERECT));
    EXPECT_EQ(d->controls[1].style, kChild | 0x8000u);
    EXPECT_EQ(d->controls[2].style, kChild | WS_TABSTOP);
    EXPECT_EQ(d->controls[3].style, kChild | 1u);
    // Six lines of text, 9 units apart, inside the panel and clear of the picture.
    for (int i = 0; i < 6; ++i) {
        // Controls 4 to 9; with i = 5 the line sits at y 24 + 45 = 69 and ends at 77, inside the
        // frame that runs from y 5 to 82.
        const ControlTemplate &c = d->controls[4 + i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.className, "STATIC");
        EXPECT_EQ(c.style & SS_TYPEMASK, uint32_t(SS_LEFT));
        EXPECT_EQ(c.x, 13);
        EXPECT_EQ(c.y, 24 + 9 * i);
        EXPECT_EQ(c.cy, 8);
        EXPECT_FALSE(c.text.empty());
        // 171 is the left edge of the white rectangle, control 0.
        EXPECT_LE(c.x + c.cx, 171);
    }
    EXPECT_THAT(d->controls[4].text, HasSubstr("Rulivane"));
    // Index 10 is the icon below the picture, and index 11 the title line above the text.
    EXPECT_EQ(d->controls[10].className, "STATIC");
    EXPECT_EQ(d->controls[10].style & SS_TYPEMASK, uint32_t(SS_ICON));
    EXPECT_EQ(d->controls[10].text, "ICON_1");
    EXPECT_EQ(std::vector<int>({d->controls[10].x, d->controls[10].y}),
              std::vector<int>({205, 88}));
    EXPECT_EQ(d->controls[11].text, "Rulivane, Graph Paper Generator, V01.00");
    EXPECT_EQ(std::vector<int>(
                  {d->controls[11].x, d->controls[11].y, d->controls[11].cx, d->controls[11].cy}),
              std::vector<int>({45, 12, 137, 8}));
}

TEST(ProgramDialogs, PrintingIsTheTable) {
    const DialogTemplate *d = findDialog("Printing");
    ASSERT_NE(d, nullptr);
    // Found as "Printing" but named "PRINTING": the lookup ignores case while the name is kept as
    // the script spells it.
    EXPECT_EQ(d->name, "PRINTING");
    EXPECT_EQ(d->className, "bordlg");
    EXPECT_EQ(d->caption, "DIALOG_1");
    EXPECT_EQ(d->style & WS_POPUP, uint32_t(WS_POPUP));
    EXPECT_EQ(d->style & WS_VISIBLE, uint32_t(WS_VISIBLE));
    // WS_CAPTION is WS_BORDER together with WS_DLGFRAME, so a zero here means neither bit is set.
    EXPECT_EQ(d->style & WS_CAPTION, 0u) << "no title bar";
    EXPECT_EQ(d->fontName, "System");
    EXPECT_EQ(d->fontSize, 10);
    EXPECT_EQ(std::vector<int>({d->x, d->y, d->cx, d->cy}), std::vector<int>({18, 18, 142, 93}));
    // Two frames share id 105, the bottom and top edges; control() with nth = 1 would reach the
    // second.
    expectControls(*d, {
                           {101, "BorShade", "", 0, 0, 142, 93},
                           {-1, "STATIC", "Printing Graph Paper", 36, 34, 69, 8},
                           {2, "BorBtn", "Button", 56, 61, 29, 20},
                           {-1, "STATIC", "Graph Paper Generator", 33, 9, 75, 7},
                           {102, "BorShade", "", 7, 21, 128, 1},
                           {103, "BorShade", "", 135, 5, 1, 49},
                           {104, "BorShade", "", 8, 5, 1, 49},
                           {105, "BorShade", "", 7, 54, 128, 2},
                           {105, "BorShade", "", 7, 5, 128, 2},
                           {501, "BorBtn", "Button", 108, 59, 28, 27},
                       });
    // Paired with controls 0, 4, 5, 6, 7 and 8: for i = 0 the index is 0, otherwise 3 + i, so i =
    // 1 gives control 4, the frame 102, expected as kChild | 2.
    const uint32_t shadeStyles[] = {1, 2, 3, 3, 2, 2};
    for (int i = 0; i < 6; ++i) {
        const ControlTemplate &c = i == 0 ? d->controls[0] : d->controls[3 + i];
        EXPECT_EQ(c.style, kChild | shadeStyles[i]) << "shade " << i;
    }
    // Only Cancel takes a tab stop.
    EXPECT_EQ(tabStops(*d), std::vector<int>{2});
    EXPECT_EQ(control(*d, 501).style, kChild | 0x8000u);
}

TEST(ProgramDialogs, PrintSetupIsTheTable) {
    const DialogTemplate *d = findDialog("ZUM_SETUP");
    ASSERT_NE(d, nullptr);
    // Spelt in capitals here while the other dialogs say "bordlg"; the class name is compared as
    // written.
    EXPECT_EQ(d->className, "BORDLG");
    EXPECT_EQ(d->caption, "Print Setup");
    EXPECT_EQ(d->fontName, "Helv");
    EXPECT_EQ(d->fontSize, 8);
    // Masked, so other bits may be set besides these four.
    EXPECT_EQ(d->style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
              uint32_t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
    EXPECT_EQ(std::vector<int>({d->x, d->y, d->cx, d->cy}), std::vector<int>({30, 23, 287, 122}));
    expectControls(*d, {
                           {1074, "BorShade", "Printer", 4, 6, 224, 65},
                           {1058, "BorRadio", "&Default Printer", 8, 16, 218, 12},
                           {1088, "STATIC", "(No Default Printer)", 18, 30, 208, 9},
                           {1059, "BorRadio", "Specific &Printer:", 8, 42, 218, 12},
                           {1136, "COMBOBOX", "", 18, 56, 208, 80},
                           {1072, "BorShade", "Orientation", 4, 72, 96, 48},
                           {1084, "STATIC", "", 12, 92, 24, 16},
                           {1056, "BorRadio", "Po&rtrait", 40, 86, 53, 12},
                           {1057, "BorRadio", "&Landscape", 40, 102, 53, 12},
                           {1073, "BorShade", "Paper", 100, 72, 128, 48},
                           {1089, "STATIC", "Si&ze:", 104, 88, 26, 9},
                           {1137, "COMBOBOX", "", 134, 86, 92, 80},
                           {1090, "STATIC", "&Source:", 104, 104, 28, 9},
                           {1138, "COMBOBOX", "", 134, 102, 92, 80},
                           {1, "BUTTON", "OK", 232, 4, 50, 14},
                           {2, "BUTTON", "Cancel", 232, 20, 50, 14},
                           {1024, "BUTTON", "&Options...", 232, 40, 50, 14},
                           {1038, "BUTTON", "&Help", 232, 56, 50, 14},
                       });
    // Both groups are BorRadio controls, which radioGroups counts like plain button radios.
    EXPECT_EQ(radioGroups(*d), (std::vector<std::vector<int>>{{1058, 1059}, {1056, 1057}}));
    for (int id : {1136, 1137, 1138})
        EXPECT_EQ(control(*d, id).style & CBS_TYPEMASK, uint32_t(CBS_DROPDOWNLIST)) << id;
    EXPECT_EQ(control(*d, 1084).style & SS_TYPEMASK, uint32_t(SS_ICON));
    EXPECT_EQ(control(*d, 1).style & BS_TYPEMASK, uint32_t(BS_DEFPUSHBUTTON));
    EXPECT_EQ(control(*d, 1074).style, kChild | 1u);
}

TEST(ProgramDialogs, PrintIsTheTableLaidOutInsideTheDialog) {
    const DialogTemplate *d = findDialog("zum_print");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->className, "BORDLG");
    EXPECT_EQ(d->caption, "Print");
    EXPECT_EQ(d->fontName, "Helv");
    EXPECT_EQ(d->fontSize, 8);
    EXPECT_EQ(std::vector<int>({d->x, d->y, d->cx, d->cy}), std::vector<int>({36, 52, 225, 130}));
    // Only id, class and text per row; the places are checked by the layout rules that follow
    // instead of by number.
    const struct {
        int16_t id;
        const char *className;
        const char *text;
    } rows[] = {
        {1088, "STATIC", "System Default"},
        {1025, "BorShade", "Printer"},
        {1072, "BorShade", "Print Range"},
        {1056, "BorRadio", "&All"},
        {1057, "BorRadio", "S&election"},
        {1058, "BorRadio", "&Pages"},
        {1089, "STATIC", "&From:"},
        {1152, "EDIT", ""},
        {1090, "STATIC", "&To:"},
        {1153, "EDIT", ""},
        {1091, "BorStatic", "Print &Quality:"},
        {1136, "COMBOBOX", ""},
        {1092, "BorStatic", "&Copies:"},
        {1154, "EDIT", ""},
        {1040, "BorCheck", "Print to Fi&le"},
        {1041, "BorCheck", "Collate Cop&ies"},
        {1, "BUTTON", "OK"},
        {2, "BUTTON", "Cancel"},
        {1024, "BUTTON", "&Setup..."},
        {1038, "BUTTON", "&Help"},
        {1026, "BorShade", ""},
    };
    ASSERT_EQ(d->controls.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(d->controls[i].id, rows[i].id);
        EXPECT_EQ(d->controls[i].className, rows[i].className);
        EXPECT_EQ(d->controls[i].text, rows[i].text);
    }
    // The range choice is the one group: All, Selection and Pages.
    EXPECT_EQ(radioGroups(*d), (std::vector<std::vector<int>>{{1056, 1057, 1058}}));
    for (int id : {1152, 1153, 1154})
        EXPECT_EQ(control(*d, id).style & (ES_CENTER | ES_RIGHT), uint32_t(ES_RIGHT)) << id;
    EXPECT_EQ(control(*d, 1136).style & CBS_TYPEMASK, uint32_t(CBS_DROPDOWNLIST));
    for (int id : {1040, 1041})
        EXPECT_EQ(control(*d, id).style & BS_TYPEMASK, uint32_t(BS_AUTOCHECKBOX)) << id;
    EXPECT_EQ(control(*d, 1).style & BS_TYPEMASK, uint32_t(BS_DEFPUSHBUTTON));

    // The layout: nothing but frames overlaps, and each control of a frame
    // lies inside it. (A combo box's height includes its drop-down list.)
    auto box = [](const ControlTemplate &c) {
        // Left, top, right, bottom; a combo box's cy includes its drop-down list, so 12 units
        // stand in for what it shows closed.
        return std::array<int, 4>{c.x, c.y, c.x + c.cx,
                                  c.y + (c.className == "COMBOBOX" ? 12 : c.cy)};
    };
    auto within = [](std::array<int, 4> in, std::array<int, 4> out) {
        // Edges may coincide: a control flush with its frame still lies within it.
        return in[0] >= out[0] && in[1] >= out[1] && in[2] <= out[2] && in[3] <= out[3];
    };
    for (std::size_t i = 0; i < d->controls.size(); ++i) {
        const auto a = box(d->controls[i]);
        // Frames are skipped on both sides of a pair; j starts after i, so each pair is compared
        // once.
        if (d->controls[i].className == "BorShade") continue;
        for (std::size_t j = i + 1; j < d->controls.size(); ++j) {
            if (d->controls[j].className == "BorShade") continue;
            const auto b = box(d->controls[j]);
            // Edges that merely touch count as apart: with a = {0, 0, 10, 10} and b = {10, 0, 20,
            // 10}, a[2] <= b[0] holds.
            const bool apart = a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
            EXPECT_TRUE(apart) << d->controls[i].id << " overlaps " << d->controls[j].id;
        }
    }
    // Each frame with the controls that must lie inside it; frame 1026 has no text and holds the
    // quality, copies and check box rows.
    const std::map<int, std::vector<int>> frames = {
        {1025, {1088}},
        {1072, {1056, 1057, 1058, 1089, 1152, 1090, 1153}},
        {1026, {1091, 1136, 1092, 1154, 1040, 1041}},
    };
    for (const auto &[frame, members] : frames)
        for (int id : members)
            EXPECT_TRUE(within(box(control(*d, id)), box(control(*d, frame))))
                << id << " in " << frame;
}

TEST(ProgramDialogs, EveryControlLiesInsideItsDialog) {
    const Script &script = programScript();
    // Six dialogs: Lin-Log, Polar, About, Printing, Print Setup and Print.
    EXPECT_EQ(script.dialogs.size(), 6u);
    for (const DialogTemplate &d : script.dialogs) {
        for (const ControlTemplate &c : d.controls) {
            SCOPED_TRACE(d.name + " " + std::to_string(c.id) + " " + c.text);
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            EXPECT_LE(c.x + c.cx, d.cx);
            // A combo box's cy includes its drop-down list and may run past the dialog: 1136 in
            // Print Setup starts at y 56 with cy 80, ending at 136 in a dialog 122 high.
            if (c.className != "COMBOBOX") {
                EXPECT_LE(c.y + c.cy, d.cy);
            }
        }
    }
}

TEST(ProgramDialogs, FoundByNameWithoutCaseAndByNumber) {
    const DialogTemplate *linLog = findDialog("LIN_LOG_OPTIONS");
    ASSERT_NE(linLog, nullptr);
    EXPECT_EQ(findDialog("lin_log_options"), linLog);
    // Numbered dialogs: 9 is Lin-Log, 10 Polar and 1 About; the "#9" string is the same lookup as
    // the number.
    EXPECT_EQ(findDialog(MAKEINTRESOURCE(9)), linLog);
    EXPECT_EQ(findDialog("#9"), linLog);
    EXPECT_EQ(findDialog(MAKEINTRESOURCE(10)), findDialog("Polar_Options"));
    EXPECT_EQ(findDialog(MAKEINTRESOURCE(1)), findDialog("ABOUT_RULIVANE"));
    EXPECT_NE(findDialog("zum_setup"), nullptr);
    // Lookup is kept to dialogs: the menu's name finds nothing here.
    EXPECT_EQ(findDialog("MENU_1"), nullptr);
    EXPECT_EQ(findDialog(MAKEINTRESOURCE(2)), nullptr);
    EXPECT_EQ(findDialog("PRINTDLG"), nullptr);
}

// ---------------------------------------------------------------- pictures

int colourCount(const QImage &image) {
    // Distinct pixel values, alpha included, each counted once however often it occurs.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

TEST(ProgramPictures, IconAndBitmapsHaveTheirSizesAndColours) {
    const QImage icon = loadIcon("icon_1");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_LE(colourCount(icon), 16);
    // Transparent at the corner, opaque at the centre.
    EXPECT_TRUE(icon.hasAlphaChannel()) << "the icon's corners are transparent";
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(15, 15)), 255);
    // The icon is found only by its name; the number 1 finds none.
    EXPECT_TRUE(loadIcon(MAKEINTRESOURCE(1)).isNull());
    EXPECT_TRUE(loadIcon("ICON_2").isNull());

    const QImage grids = loadBitmap(MAKEINTRESOURCE(1501));
    ASSERT_FALSE(grids.isNull());
    EXPECT_EQ(grids.size(), QSize(64, 64));
    EXPECT_LE(colourCount(grids), 16);
    // The "#1501" string and the number give the same picture.
    EXPECT_EQ(loadBitmap("#1501"), grids);
    EXPECT_TRUE(loadBitmap(MAKEINTRESOURCE(1500)).isNull());
}

// Each quadrant of bitmap 1501 is ruled in its own colour on its own ground.
TEST(ProgramPictures, GridSamplesInTheirQuadrants) {
    // Converted to RGB32 so each pixel has full alpha and equals the qRgb values it is compared
    // with.
    const QImage grids = loadBitmap(MAKEINTRESOURCE(1501)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(grids.isNull());
    const struct {
        const char *sample;
        int x, y;
        QRgb ground, lines;
    } quadrants[] = {
        {"square grid", 0, 0, qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {"polar grid", 32, 0, qRgb(0, 0, 255), qRgb(0, 0, 0)},
        {"semi-log grid", 0, 32, qRgb(0, 0, 0), qRgb(255, 0, 0)},
        {"log-log grid", 32, 32, qRgb(0, 0, 0), qRgb(255, 255, 0)},
    };
    for (const auto &q : quadrants) {
        SCOPED_TRACE(q.sample);
        std::map<QRgb, int> counts;
        // The inner 24 by 24 of each 32-pixel quadrant, 4 pixels in from each side; of those 576
        // pixels, more than 72 must be lines and more than 144 ground.
        for (int y = q.y + 4; y < q.y + 28; ++y)
            for (int x = q.x + 4; x < q.x + 28; ++x)
                ++counts[grids.pixel(x, y)];
        EXPECT_EQ(counts.size(), 2u) << "only the ground and the lines";
        EXPECT_GT(counts[q.lines], 24 * 24 / 8);
        EXPECT_GT(counts[q.ground], 24 * 24 / 4);
    }
    // The samples differ in their spacing: the logarithmic rulings are uneven.
    auto columns = [&](int x0, int y, QRgb colour) {
        // Offsets within the quadrant, 0 to 31, at which row y has that colour.
        std::vector<int> at;
        for (int x = x0; x < x0 + 32; ++x)
            if (grids.pixel(x, y) == colour) at.push_back(x - x0);
        return at;
    };
    // The distinct distances between neighbouring rulings: offsets 0, 4, 8 and 12 give {4}, while
    // 0, 10, 16 and 20 give {10, 6, 4}.
    auto gaps = [](const std::vector<int> &at) {
        std::set<int> g;
        for (std::size_t i = 1; i < at.size(); ++i)
            g.insert(at[i] - at[i - 1]);
        return g;
    };
    // Row 5 of the square grid in the top left quadrant: one spacing only.
    EXPECT_EQ(gaps(columns(0, 5, qRgb(255, 255, 255))).size(), 1u) << "even square grid";
    // Row 37 lies in the semi-log quadrant, x 0 to 31; the next check takes the same row in the
    // log-log quadrant, x 32 to 63.
    EXPECT_GT(gaps(columns(0, 32 + 5, qRgb(255, 0, 0))).size(), 2u) << "log columns";
    EXPECT_GT(gaps(columns(32, 32 + 5, qRgb(255, 255, 0))).size(), 2u) << "log columns";
}

} // namespace
