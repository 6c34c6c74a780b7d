// The Lin-Log and Polar parameter dialogs and the About box, run through
// the real DialogBox from the program's templates and driven as a user
// would: clicks on buttons and fields, keys typed, Esc and the close box.
// Each table runs against both parameter dialogs.
#include "support/ui_driver.h"

#include "src/dialog.h"
#include "src/global.h"
#include "src/subs.h"
#include "support/journal_log.h"
#include "support/window_testing.h"
#include "win16/user/window.h"
#include "win16/bwcc/bwcc.h"
#include "win16/windows.h"

#include "support/test_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The run's QApplication (tests/support), made before the first test and
// gone before the process exits.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { testApplication(); }
};
// AddGlobalTestEnvironment is called during static initialisation, so the environment is
// registered before GoogleTest runs any test. The pointer is kept only so that the call happens,
// which is why it is marked maybe_unused.
[[maybe_unused]] ::testing::Environment *const kQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment); // owned by GoogleTest

// ------------------------------------------------------------------ the two dialogs

// The upper group's fields 101-106 and the lower group's 107-112 belong to
// the long and short axes in one dialog, to the radials and markers in the
// other.
struct ParamDialog {
    const char *name;
    const char *templateName;
    DLGPROC proc;
    const char *caption;
    // In the tests, upLog and upLin decide radio buttons 101 and 102 and the greying of fields
    // 103-106, and loLog and loLin do the same for 107, 108 and 109-112. Any non-zero value counts
    // as on.
    int16_t *upLog, *upLin, *loLog, *loLin;
    WORD *upCycles, *upCycleDivisions, *upMajor, *upMinor;
    WORD *loCycles, *loCycleDivisions, *loMajor, *loMinor;
    WPARAM changeTo;   // the command the Change-to button posts
    DWORD helpContext; // the topic its Help button opens

    // Maps a count field's id to the record word behind it. Any other id, such as a radio button,
    // yields nullptr. Every caller in this file passes only ids from kFields, so the result is
    // dereferenced without a check.
    WORD *count(int id) const {
        switch (id) {
        case 103:
            return upCycles;
        case 104:
            return upCycleDivisions;
        case 105:
            return upMajor;
        case 106:
            return upMinor;
        case 109:
            return loCycles;
        case 110:
            return loCycleDivisions;
        case 111:
            return loMajor;
        case 112:
            return loMinor;
        }
        return nullptr;
    }
};

// The initialisers follow the struct's member order. The last two numbers are changeTo and
// helpContext: 106 and 105 for Lin-Log, and the same two numbers swapped for Polar.
const ParamDialog kLinLog{"Lin-Log",     "LIN_LOG_OPTIONS",
                          LINLOGDLGPROC, "Lin-Log Parameters",
                          &Xlog,         &Xlin,
                          &Ylog,         &Ylin,
                          &X_Cycles,     &X_CycleDivisions,
                          &X_Major,      &X_Minor,
                          &Y_Cycles,     &Y_CycleDivisions,
                          &Y_Major,      &Y_Minor,
                          106,           105};
const ParamDialog kPolar{"Polar",      "POLAR_OPTIONS",
                         POLARDLGPROC, "Polar Parameters",
                         &Rlog,        &Rlin,
                         &Mlog,        &Mlin,
                         &R_Cycles,    &R_CycleDivisions,
                         &R_Major,     &R_Minor,
                         &M_Cycles,    &M_CycleDivisions,
                         &M_Major,     &M_Minor,
                         105,          106};
// Every table test loops over this array, so each case runs once per dialog.
const ParamDialog *const kBoth[] = {&kLinLog, &kPolar};

// The order OK checks the fields in.
const std::array<int, 8> kCheckOrder = {103, 109, 104, 110, 105, 111, 106, 112};
// Index i of every eight-element array in this file (counts, texts, enabled flags) refers to
// kFields[i]. Index 4 is therefore field 109, not 107.
const std::array<int, 8> kFields = {103, 104, 105, 106, 109, 110, 111, 112};

// The same text is compared with the message box record and with the journal line. The journal
// shows the newline as an escaped backslash-n.
const char kErrorText[] = "Number of Cycles, Major Divisions and Minor/Major must be greater "
                          "than 0.\nDivisions/Cycle+1 must be greater then 1.";

// What the user does, step by step; each step runs when the dialog's loop
// waits for input.
using Step = std::function<void(HWND)>;
using Script = std::vector<Step>;

// There are two overloads: this one adds a single step, and the next one splices in a whole
// script. This lets the two-step scripts from type() mix freely with single steps.
void append(Script &s, Step step) {
    s.push_back(std::move(step));
}
void append(Script &s, const Script &more) {
    s.insert(s.end(), more.begin(), more.end());
}
// One script from steps and scripts, in order.
template <class... Parts> Script script(Parts &&...parts) {
    // The fold expression passes each part, in order, to the matching append overload.
    Script s;
    (append(s, std::forward<Parts>(parts)), ...);
    return s;
}

// ------------------------------------------------------------------ the owner window

struct Command {
    WPARAM id;
    LPARAM lParam;
    bool dialogOpen; // a dialog was still open when it arrived
};
// This is a global because OwnerProc is a plain window procedure with no way to reach the fixture.
// SetUp empties it before each test.
std::vector<Command> commands;

// Records every WM_COMMAND and answers 0. Every other message goes to DefWindowProc.
LRESULT OwnerProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // Noting whether a dialog is active when the command is delivered lets a test tell a
        // command handled after the dialog closed from one handled inside its loop.
        commands.push_back({wParam, lParam, win16::user::activeDialog() != 0});
        return 0;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// What one run of a dialog saw and how it ended.
struct Outcome {
    int16_t result = -2;
    // The message box hook fills boxes and boxOwners together, so entry k of each describes the
    // same box.
    std::vector<win16::user::MessageBoxInfo> boxes;
    std::vector<HWND> boxOwners;
};

class ParamDialogs : public ::testing::Test {
  protected:
    // Resets the window state, then enables and clears the journal so each test sees only its own
    // entries. It loads the BWCC library, then registers and shows the owner window that every
    // dialog in the test belongs to.
    void SetUp() override {
        win16::user::resetForTests();
        win16::journal::enable(true);
        win16::journal::clear();
        commands.clear();
        win16::bwcc::installLibrary(); // as the process entry does
        // Under the Win16 convention, LoadLibrary returns a value below 32 on failure.
        ASSERT_GE(LoadLibrary("bwcc.dll"), 32);
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "ParamOwner";
        ASSERT_TRUE(RegisterClass(&wc));
        // The instance argument 1 matches the instance that run passes to DialogBox.
        hwnd = CreateWindow("ParamOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, 1,
                            nullptr);
        ASSERT_NE(hwnd, 0);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        // Lets the show and paint messages be handled before any dialog opens.
        ui::pump();
        // Puts the globals the dialogs read back to their built-in values. Tests call it again for
        // each case, because an earlier OK may have stored new counts and flags.
        SetBuiltinDefaults();
    }
    // resetForTests runs again so that no window or hook from this test reaches the next one.
    void TearDown() override {
        win16::user::resetForTests();
        win16::journal::enable(false);
        hwnd = 0;
    }

    // Opens the dialog from its template, owned by the main window, and
    // runs the user's steps inside its loop; every message box that comes
    // up is noted and closed with its OK button.
    Outcome run(const char *templateName, DLGPROC proc, const Script &userSteps) {
        Outcome r;
        // Each message box that appears is recorded together with its owner. The hook then clicks
        // its OK button so the modal box returns and the dialog's own loop goes on. The lambda
        // captures r by reference, so the hook is removed before run returns.
        win16::user::setMessageBoxHook([&](HWND box) {
            r.boxes.push_back(*win16::user::messageBoxInfo(box));
            Window *w = win16::user::findWindow(box);
            // If the box's window cannot be found, the owner is recorded as 0, which matches no
            // dialog handle.
            r.boxOwners.push_back(w ? w->owner() : 0);
            ui::click(GetDlgItem(box, IDOK));
        });
        {
            // The block ends the Steps object after DialogBox returns and before the hook is
            // cleared.
            ui::Steps steps;
            // The steps capture a pointer to the member, not its value. waitFor writes the handle
            // only once the dialog exists, and each later step reads it at the moment it runs.
            HWND *dlg = &hDlg;
            // The first step waits until a dialog is active and stores its handle. Every user step
            // comes after it.
            steps.waitFor([dlg] { return (*dlg = win16::user::activeDialog()) != 0; },
                          "the dialog");
            for (const auto &step : userSteps)
                steps.then([dlg, step] { step(*dlg); });
            // Cleared before the dialog opens so that no step can see the previous run's handle.
            hDlg = 0;
            // Blocks in the dialog's modal loop, where the queued steps run one by one while the
            // loop waits for input. It returns the dialog's end value.
            r.result = DialogBox(1, templateName, hwnd, proc);
            // If the dialog ends early, the remaining steps never run; this check reports that
            // case.
            EXPECT_TRUE(steps.finished()) << "the dialog ended before every step ran";
            EXPECT_FALSE(steps.timedOut());
        }
        // Removes the hook so that a later message box is not written into this Outcome after it
        // is gone.
        win16::user::setMessageBoxHook({});
        return r;
    }
    Outcome run(const ParamDialog &d, const Script &userSteps) {
        return run(d.templateName, d.proc, userSteps);
    }

    using Window = win16::user::Window;
    HWND hDlg = 0;
};

// ------------------------------------------------------------------ what the user does and sees

QWidget *widgetOf(HWND hDlg, int id) {
    return win16::user::widgetOf(GetDlgItem(hDlg, id));
}

// When the control is not a QLineEdit, this returns a placeholder string, so a comparison fails
// with a readable value.
QString textOf(HWND hDlg, int id) {
    auto *edit = qobject_cast<QLineEdit *>(widgetOf(hDlg, id));
    return edit ? edit->text() : QStringLiteral("<no edit field>");
}

// Reads the Qt widget's enabled state; a greyed field reports false.
bool enabled(HWND hDlg, int id) {
    return widgetOf(hDlg, id)->isEnabled();
}
bool checked(HWND hDlg, int id) {
    // IsDlgButtonChecked returns non-zero for a checked button, so any checked state becomes true.
    return IsDlgButtonChecked(hDlg, id) != 0;
}

// The letter of the label in front of each field.
int mnemonicOf(int id) {
    // Returns 0 for an id without a label letter. type() depends on each of the eight count fields
    // having one.
    switch (id) {
    case 103:
        return Qt::Key_N;
    case 104:
        return Qt::Key_D;
    case 105:
        return Qt::Key_M;
    case 106:
        return Qt::Key_I;
    case 109:
        return Qt::Key_C;
    case 110:
        return Qt::Key_S;
    case 111:
        return Qt::Key_V;
    case 112:
        return Qt::Key_O;
    }
    return 0;
}

// Moves to a field by its label's letter, empties it and types the text.
// Keys go through the dialog's queue, so the typing waits for its own step.
Script type(int id, QString text) {
    // The first step sends Alt plus the label's letter to the focused widget. The typing is left
    // to a second step, so the dialog handles that key before the focus is checked.
    return {[id](HWND hDlg) { ui::typeKey(ui::focusOf(hDlg), mnemonicOf(id), Qt::AltModifier); },
            [id, text](HWND hDlg) {
                // A failed ASSERT leaves only this lambda, so no text is typed into the wrong
                // field; the failure is still recorded.
                ASSERT_EQ(win16::user::dialogFocus(hDlg), GetDlgItem(hDlg, id))
                    << "the label's letter did not lead to field " << id;
                QWidget *field = ui::focusOf(hDlg);
                // End followed by eight Backspaces empties the field from its end, which covers
                // any text the three-digit fields can hold.
                ui::typeKey(field, Qt::Key_End);
                for (int i = 0; i < 8; ++i)
                    ui::typeKey(field, Qt::Key_Backspace);
                ui::typeText(field, text);
            }};
}
Step click(int id) {
    // Clicks the control whose id is given, as found in the dialog at the moment the step runs.
    return [id](HWND hDlg) { ui::click(GetDlgItem(hDlg, id)); };
}
Step escape() {
    // Esc is sent to whichever widget has the focus, as a user's key press would be.
    return [](HWND hDlg) { ui::typeKey(ui::focusOf(hDlg), Qt::Key_Escape); };
}
Step closeBox() {
    // Closes the dialog's top-level widget, as the title bar's close box does.
    return [](HWND hDlg) { win16::user::widgetOf(hDlg)->close(); };
}

// The eight counts as the record holds them.
std::array<WORD, 8> countsOf(const ParamDialog &d) {
    // Reads the eight record words in kFields order, the same order setCounts writes them.
    std::array<WORD, 8> out{};
    for (std::size_t i = 0; i < kFields.size(); ++i)
        out[i] = *d.count(kFields[i]);
    return out;
}
// Gives each field a distinct value, first+i. For example, with 20, field 103 gets 20, 104 gets
// 21, 109 gets 24 and 112 gets 27, so a value stored into the wrong field shows up.
void setCounts(const ParamDialog &d, WORD first) {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        *d.count(kFields[i]) = WORD(first + i);
}
// Writes the four scale flags directly, as a settings file might leave them.
void setFlags(const ParamDialog &d, int16_t upLog, int16_t upLin, int16_t loLog, int16_t loLin) {
    *d.upLog = upLog;
    *d.upLin = upLin;
    *d.loLog = loLog;
    *d.loLin = loLin;
}

// ------------------------------------------------------------------ opening

TEST_F(ParamDialogs, DefaultsShownWithTheUnusedFieldsGreyed) {
    struct Expect {
        const ParamDialog *d;
        // Both expected rows start from SetBuiltinDefaults, so they state the built-in counts of
        // each dialog.
        std::array<const char *, 8> texts; // fields 103-106, 109-112
    } cases[] = {
        {&kLinLog, {"5", "10", "10", "10", "4", "10", "8", "10"}},
        {&kPolar, {"4", "10", "36", "5", "4", "5", "10", "5"}},
    };
    for (const Expect &e : cases) {
        SCOPED_TRACE(e.d->name);
        SetBuiltinDefaults();
        std::array<QString, 8> texts;
        std::vector<bool> radios, fieldsEnabled;
        QString caption;
        // The first step reads the caption, the four radio buttons and all eight fields while the
        // dialog is open. Esc then ends it with 0.
        Outcome r = run(*e.d, {[&](HWND h) {
                                   caption = win16::user::widgetOf(h)->windowTitle();
                                   for (int id : {101, 102, 107, 108})
                                       radios.push_back(checked(h, id));
                                   for (std::size_t i = 0; i < 8; ++i) {
                                       texts[i] = textOf(h, kFields[i]);
                                       fieldsEnabled.push_back(enabled(h, kFields[i]));
                                   }
                               },
                               escape()});
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(caption, e.d->caption);
        // By default both groups are linear, so only 102 and 108 are checked.
        EXPECT_EQ(radios, (std::vector<bool>{false, true, false, true}));
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(texts[i], e.texts[i]) << kFields[i];
        // Linear scales: the Cycles and Divisions/Cycle + 1 fields are greyed.
        EXPECT_EQ(fieldsEnabled,
                  (std::vector<bool>{false, false, true, true, false, false, true, true}));
    }
}

// Flags as the settings file may leave them, each pair on its own.
TEST_F(ParamDialogs, RadioButtonsAndGreyedFieldsFollowEachFlagOnItsOwn) {
    struct Case {
        int16_t upLog, upLin, loLog, loLin;
        std::vector<bool> radios;       // 101, 102, 107, 108 checked
        std::vector<bool> fieldEnabled; // 103-106, 109-112
    } cases[] = {
        {1,
         0,
         1,
         0,
         {true, false, true, false},
         {true, true, false, false, true, true, false, false}},
        {1,
         0,
         0,
         1,
         {true, false, false, true},
         {true, true, false, false, false, false, true, true}},
        // Both flags of a pair on: both buttons checked, all four fields greyed.
        {1,
         1,
         0,
         1,
         {true, true, false, true},
         {false, false, false, false, false, false, true, true}},
        // Both off: neither checked, all four enabled.
        {0,
         0,
         0,
         0,
         {false, false, false, false},
         {true, true, true, true, true, true, true, true}},
        // Any non-zero value counts as on.
        {0,
         -3,
         7,
         0,
         {false, true, true, false},
         {false, false, true, true, true, true, false, false}},
    };
    // Each of the five flag cases runs on both dialogs. In the last case, upLin of -3 makes the
    // upper group linear, greying 103 and 104. loLog of 7 makes the lower group logarithmic,
    // greying 111 and 112.
    for (const ParamDialog *d : kBoth)
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << d->name << " flags " << c.upLog << c.upLin << " "
                                            << c.loLog << c.loLin);
            SetBuiltinDefaults();
            setFlags(*d, c.upLog, c.upLin, c.loLog, c.loLin);
            std::vector<bool> radios, fields;
            run(*d, {[&](HWND h) {
                         for (int id : {101, 102, 107, 108})
                             radios.push_back(checked(h, id));
                         for (int id : kFields)
                             fields.push_back(enabled(h, id));
                     },
                     escape()});
            EXPECT_EQ(radios, c.radios);
            EXPECT_EQ(fields, c.fieldEnabled);
        }
}

// These values are above 32767. The test checks they are shown as typed-in unsigned numbers, not
// read as signed 16-bit values.
TEST_F(ParamDialogs, CountsShownAsUnsignedNumbers) {
    for (const ParamDialog *d : kBoth) {
        SCOPED_TRACE(d->name);
        SetBuiltinDefaults();
        *d->upCycles = 40000;
        *d->loMinor = 0;
        *d->upMajor = 65535;
        QString cycles, minor, major;
        run(*d, {[&](HWND h) {
                     cycles = textOf(h, 103);
                     minor = textOf(h, 112);
                     major = textOf(h, 105);
                 },
                 escape()});
        EXPECT_EQ(cycles, "40000");
        EXPECT_EQ(minor, "0");
        EXPECT_EQ(major, "65535");
    }
}

// ------------------------------------------------------------------ switching the scale

TEST_F(ParamDialogs, SwitchingScaleMovesTheGreyWithoutTouchingTheNumbers) {
    // Each case gives the button clicked, the fields that must then be enabled and greyed, and the
    // partner button that must lose its check.
    struct Case {
        int button;
        std::vector<int> enabledAfter, disabledAfter;
        int uncheckedAfter;
    } cases[] = {
        {101, {103, 104}, {105, 106}, 102},
        {102, {105, 106}, {103, 104}, 101},
        {107, {109, 110}, {111, 112}, 108},
        {108, {111, 112}, {109, 110}, 107},
    };
    for (const ParamDialog *d : kBoth)
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << d->name << " click " << c.button);
            SetBuiltinDefaults();
            // Start from the other scale, so that the click changes it.
            bool lower = c.button >= 107;
            bool toLog = c.button == 101 || c.button == 107;
            // Starts from the opposite scale. For button 101, the upper flags become (0, 1),
            // linear, so the click switches the group to logarithmic. For button 102 they become
            // (1, 0). The other group stays linear.
            if (lower)
                setFlags(*d, 0, 1, !toLog, toLog);
            else
                setFlags(*d, !toLog, toLog, 0, 1);
            // Distinct counts 11 to 18 make any value moved between fields visible in the
            // before-and-after comparison.
            setCounts(*d, 11);
            std::array<QString, 8> before, after;
            std::vector<bool> on, off;
            // These start at the opposite of what is expected, so the checks fail if the reading
            // step never ran.
            bool checkedAfter = false, otherAfter = true;
            Outcome r = run(*d, {[&](HWND h) {
                                     for (std::size_t i = 0; i < 8; ++i)
                                         before[i] = textOf(h, kFields[i]);
                                 },
                                 click(c.button),
                                 [&](HWND h) {
                                     for (std::size_t i = 0; i < 8; ++i)
                                         after[i] = textOf(h, kFields[i]);
                                     for (int id : c.enabledAfter)
                                         on.push_back(enabled(h, id));
                                     for (int id : c.disabledAfter)
                                         off.push_back(enabled(h, id));
                                     checkedAfter = checked(h, c.button);
                                     otherAfter = checked(h, c.uncheckedAfter);
                                 },
                                 click(2)});
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(on, (std::vector<bool>{true, true}));
            EXPECT_EQ(off, (std::vector<bool>{false, false}));
            EXPECT_TRUE(checkedAfter);
            EXPECT_FALSE(otherAfter);
            EXPECT_EQ(after, before);
        }
}

// ------------------------------------------------------------------ OK

TEST_F(ParamDialogs, OkStoresTheButtonsAndAllEightFieldsGreyedOrNot) {
    for (const ParamDialog *d : kBoth) {
        SCOPED_TRACE(d->name);
        SetBuiltinDefaults();
        setCounts(*d, 20); // 20..27, all valid
        // Clicking 101 makes the upper group logarithmic, which enables 103 and 104 for typing.
        // Clicking 108 keeps the lower group linear, so 111 can be typed into before OK.
        Outcome r = run(*d, script(click(101), type(103, "7"), type(104, "3"), click(108),
                                   type(111, "9"), click(1)));
        EXPECT_EQ(r.result, 1);
        EXPECT_TRUE(r.boxes.empty());
        EXPECT_EQ(*d->upLog, 1);
        EXPECT_EQ(*d->upLin, 0);
        EXPECT_EQ(*d->loLog, 0);
        EXPECT_EQ(*d->loLin, 1);
        // 105 and 106 were greyed by the click on 101; 109 and 110 by the
        // default linear lower scale: their numbers are stored all the same.
        EXPECT_EQ(countsOf(*d), (std::array<WORD, 8>{7, 3, 22, 23, 24, 25, 9, 27}));
        // A successful OK sends no command to the owner window.
        EXPECT_TRUE(commands.empty());
    }
}

// Every field in turn holds something bad. The user has typed new numbers
// into all the others, then chosen logarithmic scales for both groups
// (which greys the Major and Minor fields) and pressed OK: the flags and
// the fields checked before the bad one are stored, the rest are not, the
// focus is on the bad field, greyed or not, and Cancel keeps what was
// stored.
TEST_F(ParamDialogs, FailedOkStoresFlagsAndTheFieldsBeforeTheBadOne) {
    struct Bad {
        int id;
        const char *text;
    } bads[] = {{103, "0"}, {109, "0"}, {104, "1"}, {110, "1"},
                {105, ""},  {111, "x"}, {106, "0"}, {112, "-1"}};
    for (const ParamDialog *d : kBoth)
        for (const Bad &bad : bads) {
            SCOPED_TRACE(testing::Message()
                         << d->name << " field " << bad.id << " \"" << bad.text << "\"");
            SetBuiltinDefaults();
            setFlags(*d, 0, 0, 0, 0); // every field enabled to type into
            setCounts(*d, 20);
            std::array<WORD, 8> old = countsOf(*d);
            Script steps;
            // Every field except the bad one receives 30+i, where i is its kFields index. For
            // example, 103 gets 30 and 109 gets 34.
            for (std::size_t i = 0; i < 8; ++i)
                append(steps, kFields[i] == bad.id ? type(bad.id, bad.text)
                                                   : type(kFields[i], QString::number(30 + i)));
            // The scale clicks come after all the typing, because they grey 105, 106, 111 and 112.
            append(steps, click(101));
            append(steps, click(107));
            append(steps, click(1));
            HWND focus = 0, badField = 0;
            bool stillOpen = false;
            std::array<WORD, 8> afterOk{};
            int16_t flagsAfterOk[4] = {};
            // This step runs after the hook has closed the error box, while the dialog is expected
            // to still be open.
            append(steps, [&](HWND h) {
                focus = win16::user::dialogFocus(h);
                badField = GetDlgItem(h, bad.id);
                stillOpen = win16::user::activeDialog() == h;
                afterOk = countsOf(*d);
                flagsAfterOk[0] = *d->upLog;
                flagsAfterOk[1] = *d->upLin;
                flagsAfterOk[2] = *d->loLog;
                flagsAfterOk[3] = *d->loLin;
            });
            append(steps, click(2));
            Outcome r = run(*d, steps);

            EXPECT_EQ(r.result, 0);
            ASSERT_EQ(r.boxes.size(), 1u);
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(focus, badField);
            EXPECT_EQ(flagsAfterOk[0], 1);
            EXPECT_EQ(flagsAfterOk[1], 0);
            EXPECT_EQ(flagsAfterOk[2], 1);
            EXPECT_EQ(flagsAfterOk[3], 0);
            std::array<WORD, 8> expected = old;
            // Walks the check order up to the bad field. For example, with 104 bad, only 103 and
            // 109 are checked first, so they hold 30 and 34 and the others keep 20+i.
            for (int id : kCheckOrder) {
                if (id == bad.id) break;
                std::size_t i = std::find(kFields.begin(), kFields.end(), id) - kFields.begin();
                expected[i] = WORD(30 + i);
            }
            EXPECT_EQ(afterOk, expected);
            // Cancel undoes nothing.
            EXPECT_EQ(countsOf(*d), expected);
            EXPECT_EQ(*d->upLog, 1);
            EXPECT_EQ(*d->loLin, 0);
        }
}

// Numbers at the edges, some typed and some only reachable from the
// settings file (the fields are too narrow to type five digits).
TEST_F(ParamDialogs, EachFieldAcceptsOnlyItsRange) {
    // Each case gives the field, the value loaded into the record, the text typed (if any), and
    // whether OK accepts it.
    struct Case {
        int id;
        WORD loaded;       // what the record holds when the dialog opens
        const char *typed; // nullptr: left as loaded
        bool passes;
    } cases[] = {
        {104, 10, "1", false},        {104, 10, "2", true},         {110, 10, "1", false},
        {110, 10, "2", true},         {103, 5, "1", true},          {103, 5, "0", false},
        {112, 10, "1", true},         {109, 4, "00", false},        {111, 32767, nullptr, true},
        {111, 32768, nullptr, false}, {106, 65535, nullptr, false}, {105, 0, nullptr, false},
        {110, 40000, nullptr, false},
    };
    for (const ParamDialog *d : kBoth)
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << d->name << " field " << c.id << " loaded " << c.loaded << " typed "
                         << (c.typed ? c.typed : "nothing"));
            SetBuiltinDefaults();
            // All flags are off, so every field is enabled to type into.
            setFlags(*d, 0, 0, 0, 0);
            *d->count(c.id) = c.loaded;
            Script steps;
            if (c.typed) append(steps, type(c.id, c.typed));
            append(steps, click(1));
            // A rejected OK leaves the dialog open, so Cancel is needed to end the run.
            if (!c.passes) append(steps, click(2));
            Outcome r = run(*d, steps);
            EXPECT_EQ(r.result, c.passes ? 1 : 0);
            EXPECT_EQ(r.boxes.size(), c.passes ? 0u : 1u);
            if (c.passes) {
                // When text was typed, stoi gives the expected value, so "2" gives 2. Otherwise
                // the loaded value must be unchanged.
                WORD want = c.typed ? WORD(std::stoi(c.typed)) : c.loaded;
                EXPECT_EQ(*d->count(c.id), want);
            }
        }
}

// A count field takes only as many digits as its width shows: three, so
// the dialogs give counts up to 999 (the help and the README say so).
TEST_F(ParamDialogs, ACountFieldTakesThreeDigits) {
    for (const ParamDialog *d : kBoth)
        for (int16_t log : {1, 0}) {
            SCOPED_TRACE(testing::Message() << d->name << (log ? " logarithmic" : " linear"));
            SetBuiltinDefaults();
            // Both groups are set to the same scale, so four fields are enabled in each case.
            setFlags(*d, log, !log, log, !log);
            // These are the four fields the chosen scale leaves enabled, the only ones type() can
            // reach.
            const std::array<int, 4> usable = log ? std::array<int, 4>{103, 104, 109, 110}
                                                  : std::array<int, 4>{105, 106, 111, 112};
            Script steps;
            for (int id : usable)
                append(steps, type(id, "98765"));
            append(steps, click(1));
            EXPECT_EQ(run(*d, steps).result, 1);
            for (int id : usable)
                EXPECT_EQ(*d->count(id), 987) << "field " << id;
        }
}

TEST_F(ParamDialogs, GreyedFieldWithABadNumberBlocksOkUntilMended) {
    for (const ParamDialog *d : kBoth) {
        SCOPED_TRACE(d->name);
        SetBuiltinDefaults();
        *d->loCycles = 0; // greyed: the lower group is linear
        HWND focusAfterFirst = 0, badField = 0;
        bool greyed = false;
        // The first OK fails on 109, which is greyed, and the focus goes there. Clicking 107
        // enables it so 3 can be typed. Clicking 108 greys it again, and the second OK then
        // passes.
        Outcome r = run(*d, script(
                                click(1),
                                [&](HWND h) {
                                    focusAfterFirst = win16::user::dialogFocus(h);
                                    badField = GetDlgItem(h, 109);
                                    greyed = !enabled(h, 109);
                                },
                                click(107), type(109, "3"), click(108), click(1)));
        EXPECT_TRUE(greyed);
        EXPECT_EQ(focusAfterFirst, badField);
        EXPECT_EQ(r.boxes.size(), 1u);
        // One box from the first OK, then a result of 1 from the second.
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(*d->loCycles, 3);
        EXPECT_EQ(*d->loLin, 1);
    }
}

TEST_F(ParamDialogs, ErrorBoxIsTheDataValueBoxOwnedByTheDialog) {
    for (const ParamDialog *d : kBoth) {
        SCOPED_TRACE(d->name);
        SetBuiltinDefaults();
        *d->upMinor = 0;
        HWND dialog = 0;
        // The first step captures the dialog's handle so it can be compared with the box's owner.
        // OK fails because upMinor is 0, and Cancel ends the run.
        Outcome r = run(*d, {[&](HWND h) { dialog = h; }, click(1), click(2)});
        ASSERT_EQ(r.boxes.size(), 1u);
        EXPECT_EQ(r.boxes[0].caption, "Data value error!");
        EXPECT_EQ(r.boxes[0].text, kErrorText);
        EXPECT_EQ(r.boxes[0].style, MB_OK | MB_ICONHAND);
        // The error box is owned by the dialog, not by the main window.
        EXPECT_EQ(r.boxOwners[0], dialog);
    }
    // ValueError on its own.
    win16::journal::clear();
    win16::user::MessageBoxInfo info;
    // A new hook, since run removed its own. It records the box and clicks OK so ValueError
    // returns.
    win16::user::setMessageBoxHook([&](HWND box) {
        info = *win16::user::messageBoxInfo(box);
        ui::click(GetDlgItem(box, IDOK));
    });
    ValueError(hwnd);
    EXPECT_EQ(info.text, kErrorText);
    ASSERT_EQ(win16::journal::entries().size(), 1u);
    // The style appears as 0x0010: MB_OK is 0 and MB_ICONHAND is 0x10.
    EXPECT_EQ(win16::journal::entries()[0],
              "MessageBox \"Data value error!\" \"Number of Cycles, Major Divisions and "
              "Minor/Major must be greater than 0.\\nDivisions/Cycle+1 must be greater then "
              "1.\" 0x0010");
}

// ------------------------------------------------------------------ Cancel and Change-to

TEST_F(ParamDialogs, CancelEscAndCloseStoreNothing) {
    // Each way of ending must leave the record as it was when the dialog opened.
    const std::pair<const char *, std::function<void(HWND)>> ways[] = {
        {"Cancel", click(2)}, {"Esc", escape()}, {"close box", closeBox()}};
    for (const ParamDialog *d : kBoth)
        for (const auto &[how, end] : ways) {
            SCOPED_TRACE(testing::Message() << d->name << " " << how);
            SetBuiltinDefaults();
            auto counts = countsOf(*d);
            Outcome r =
                run(*d, script(click(101), click(107), type(103, "9"), type(109, "4"), end));
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(countsOf(*d), counts);
            EXPECT_EQ(*d->upLog, 0);
            EXPECT_EQ(*d->upLin, 1);
            EXPECT_EQ(*d->loLog, 0);
            EXPECT_EQ(*d->loLin, 1);
            // Delivers anything posted, so an empty list shows that no command was sent or posted.
            ui::pump();
            EXPECT_TRUE(commands.empty());
        }
}

TEST_F(ParamDialogs, ChangeToEndsWithZeroAndPostsTheOtherDialogsCommand) {
    for (const ParamDialog *d : kBoth) {
        SCOPED_TRACE(d->name);
        SetBuiltinDefaults();
        commands.clear();
        auto counts = countsOf(*d);
        // 113 is the Change-to button. Its click ends the dialog after a scale switch and an edit
        // that must not be stored.
        Outcome r = run(*d, script(click(101), type(103, "9"), click(113)));
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.boxes.empty());
        EXPECT_EQ(countsOf(*d), counts); // the edits are dropped
        EXPECT_EQ(*d->upLog, 0);
        // The command arrives once the dialog has gone.
        ui::pump();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].id, d->changeTo);
        // The command is posted with lParam 0.
        EXPECT_EQ(commands[0].lParam, 0);
        // dialogOpen is false because the command arrives only after the dialog's loop has ended.
        EXPECT_FALSE(commands[0].dialogOpen);
    }
}

TEST_F(ParamDialogs, HelpButtonAndF1OpenTheDialogsTopicWithTheDialogStillOpen) {
    // The three ways are the Help button (998), F1 in the field that has the focus, and F1 after
    // the focus is moved to OK.
    const std::pair<const char *, Step> ways[] = {
        {"Help button", click(998)},
        {"F1 in a field", [](HWND h) { ui::typeKey(ui::focusOf(h), Qt::Key_F1); }},
        {"F1 on a button",
         [](HWND h) {
             SetFocus(GetDlgItem(h, IDOK));
             ui::typeKey(ui::focusOf(h), Qt::Key_F1);
         }},
    };
    for (const ParamDialog *d : kBoth)
        for (const auto &[how, help] : ways) {
            SCOPED_TRACE(testing::Message() << d->name << " " << how);
            SetBuiltinDefaults();
            win16::journal::clear();
            bool open = false;
            // The picture does nothing either.
            Outcome r =
                run(*d, {help, click(501), [&](HWND h) { open = win16::user::activeDialog() == h; },
                         click(2)});
            EXPECT_TRUE(open);
            EXPECT_EQ(r.result, 0);
            std::vector<std::string> helps;
            // rfind with position 0 only matches at the start, so this keeps the journal lines
            // that begin with "WinHelp".
            for (const std::string &line : win16::journal::entries())
                if (line.rfind("WinHelp", 0) == 0) helps.push_back(line);
            // Exactly one help call is made, with the dialog's own context number.
            EXPECT_EQ(helps, std::vector<std::string>{"WinHelp rulivane.hlp HELP_CONTEXT " +
                                                      std::to_string(d->helpContext)});
            ui::pump();
            EXPECT_TRUE(commands.empty());
        }
}

TEST_F(ParamDialogs, ProceduresAnswerOnlyWhatTheyHandle) {
    for (const ParamDialog *d : kBoth) {
        SCOPED_TRACE(d->name);
        // Each procedure is called directly with handle 1, which belongs to no created window.
        // Each of these commands and messages gets 0 back.
        for (WPARAM id : {114, 103, 112, 501, 3})
            EXPECT_EQ(d->proc(1, WM_COMMAND, id, 0), 0) << id;
        EXPECT_EQ(d->proc(1, WM_PAINT, 0, 0), 0);
        EXPECT_EQ(d->proc(1, WM_CLOSE, 0, 0), 0);
    }
    // The About procedure also answers 0 to the picture's command and to WM_PAINT.
    EXPECT_EQ(ABOUTDLGPROC(1, WM_COMMAND, 501, 0), 0);
    EXPECT_EQ(ABOUTDLGPROC(1, WM_PAINT, 0, 0), 0);
}

// ------------------------------------------------------------------ the About box

TEST_F(ParamDialogs, F1InTheAboutBoxOpensTheHelpIndexAndKeepsTheBox) {
    bool open = false;
    // F1 is sent first, the box is checked to be still active, and OK then ends it with 1.
    Outcome r = run("ABOUT_RULIVANE", ABOUTDLGPROC,
                    {[](HWND h) { ui::typeKey(ui::focusOf(h), Qt::Key_F1); },
                     [&](HWND h) { open = win16::user::activeDialog() == h; }, click(1)});
    EXPECT_TRUE(open);
    EXPECT_EQ(r.result, 1);
    std::vector<std::string> helps;
    for (const std::string &line : win16::journal::entries())
        if (line.rfind("WinHelp", 0) == 0) helps.push_back(line);
    // F1 in the About box opens help context 901.
    EXPECT_EQ(helps, std::vector<std::string>{"WinHelp rulivane.hlp HELP_CONTEXT 901"});
}

TEST_F(ParamDialogs, AboutBoxEndsWithOneHoweverClosed) {
    // Each way of closing the About box must end it with 1, Esc and the close box included.
    const std::pair<const char *, std::function<void(HWND)>> ways[] = {
        {"OK", click(1)},
        {"Enter", [](HWND h) { ui::typeKey(ui::focusOf(h), Qt::Key_Return); }},
        {"Esc", escape()},
        {"close box", closeBox()}};
    for (const auto &[how, end] : ways) {
        SCOPED_TRACE(how);
        SetBuiltinDefaults();
        HWND focus = 0, ok = 0;
        QString caption;
        Outcome r = run("ABOUT_RULIVANE", ABOUTDLGPROC,
                        {[&](HWND h) {
                             focus = win16::user::dialogFocus(h);
                             ok = GetDlgItem(h, IDOK);
                             caption = win16::user::widgetOf(h)->windowTitle();
                         },
                         end});
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(focus, ok); // the first control that takes the focus
        EXPECT_EQ(caption, "About RULIVANE");
        // After each way of closing, the LinLog global is checked to be 1.
        EXPECT_EQ(LinLog, 1);
        // Delivers anything posted, so an empty list shows that closing the About box sends no
        // command to the owner.
        ui::pump();
        EXPECT_TRUE(commands.empty());
    }
}

} // namespace
