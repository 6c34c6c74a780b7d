// The engine's kinds in the window, run in the program and driven as a user
// would: the Type menu lists every kind of the registry, each opens a dialog
// built from its options with a preview that follows the fields, OK makes
// it the paper the window shows (whole, on a desk) and a bad value is named
// with what it takes. Every kind is reached by iterating the registry, so a
// kind added to the engine is tested here with no test written for it.
#include "support/program_run.h"

#include "paper/kind.h"
#include "res/resource.h"
#include "src/global.h"
#include "src/kinds.h"
#include "src/subs.h"
#include "support/journal_log.h"
#include "support/window_testing.h"
#include "win16/user/message_box_info.h"
#include "win16/commdlg/choose_color.h"
#include "win16/user/control.h"
#include "win16/user/dialog.h"
#include "win16/user/menu.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

namespace {

// The kinds the window offers, straight from the registry.
std::vector<const paper::Kind *> offeredKinds() {
    std::vector<const paper::Kind *> offered;
    for (const paper::Kind &k : paper::kinds())
        if (!k.drawn) offered.push_back(&k);
    return offered;
}

// The field of a kind's dialog that shows an option.
int16_t fieldOf(int16_t kind, const std::string &name) {
    const auto &fields = KindFields(kind);
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (fields[k].name == name) return static_cast<int16_t>(IDC_FIELD + k);
    ADD_FAILURE() << "no option --" << name;
    return 0;
}

HWND dialogCaptioned(const QString &caption) {
    HWND d = win16::user::activeDialog();
    return d && win16::user::widgetOf(d)->windowTitle() == caption ? d : 0;
}

QString captionOf(int16_t kind) {
    return QString::fromStdString(KindOf(kind).title) + " Parameters";
}

QImage previewPixels(HWND hDlg) {
    return ui::grab(win16::user::widgetOf(GetDlgItem(hDlg, IDC_PREVIEW)));
}

// Empties a field of the open dialog and types text into it.
void typeInto(ProgramRun &program, HWND *dlg, int16_t id, const QString &text) {
    program.then([dlg, id] { SetFocus(GetDlgItem(*dlg, id)); });
    program.then([dlg, text] {
        QWidget *field = ui::focusOf(*dlg);
        ui::typeKey(field, Qt::Key_A, Qt::ControlModifier);
        ui::typeKey(field, Qt::Key_Backspace);
        ui::typeText(field, text);
    });
}

QString accessibleName(QWidget *w) {
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The rectangle of the client area that is not desk: the sheet (with the
// shadow the desk shows under its edges).
QRect sheetOf(const QImage &image) {
    const QRgb desk = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    EXPECT_NE(desk, qRgb(255, 255, 255)) << "the desk is white";
    return box;
}

// ------------------------------------------------------------------ the Type menu

TEST(KindsWindow, TheTypeMenuListsEveryKindOfTheRegistryEachWithAMnemonicOfItsOwn) {
    ProgramRun program;
    std::vector<QString> texts;
    std::vector<UINT> ids;
    std::set<QChar> mnemonics;
    int separators = 0;
    program.then([&] {
        QMenuBar *bar = win16::user::menuBarOf(hwnd);
        QMenu *type = bar->actions().at(1)->menu();
        ASSERT_NE(type, nullptr);
        for (QAction *a : type->actions()) {
            if (a->isSeparator()) {
                ++separators;
                continue;
            }
            QString t = a->text();
            const int amp = t.indexOf('&');
            ASSERT_GE(amp, 0) << t.toStdString() << " has no mnemonic";
            EXPECT_TRUE(mnemonics.insert(t.at(amp + 1).toUpper()).second)
                << t.toStdString() << " shares its mnemonic";
            texts.push_back(t.remove('&'));
        }
        for (int16_t i = 0; i < KindCount(); ++i)
            ids.push_back(IDM_KIND + i);
        ProgramRun::command(104);
    });
    program.run();
    const auto offered = offeredKinds();
    ASSERT_EQ(texts.size(), 2 + offered.size());
    EXPECT_EQ(texts[0], "Lin-Log...");
    EXPECT_EQ(texts[1], "Polar...");
    EXPECT_EQ(separators, 1);
    for (std::size_t k = 0; k < offered.size(); ++k)
        EXPECT_EQ(texts[2 + k], QString::fromStdString(offered[k]->title) + "...");
    ASSERT_EQ(static_cast<std::size_t>(KindCount()), offered.size());
}

// Each kind's item opens its dialog: a labelled control for every option
// and the sheet, each field named by its label for a screen reader, and a
// preview that shows the sheet. Cancel changes nothing.
TEST(KindsWindow, EveryKindOpensItsDialogWithAFieldForEachOptionAndCancelChangesNothing) {
    for (int16_t i = 0; i < KindCount(); ++i) {
        SCOPED_TRACE(KindOf(i).name);
        ProgramRun program;
        HWND dlg = 0;
        std::vector<std::string> faults;
        int previewInk = 0;
        program.then([i] { ProgramRun::command(IDM_KIND + i); });
        program.waitFor([&] { return (dlg = dialogCaptioned(captionOf(i))) != 0; },
                        "the kind's dialog");
        program.then([&, i] {
            const auto &fields = KindFields(i);
            for (std::size_t k = 0; k < fields.size(); ++k) {
                const QString label = QString::fromStdString(paper::labelOf(fields[k]));
                QWidget *w = win16::user::widgetOf(GetDlgItem(dlg, IDC_FIELD + k));
                if (!w) {
                    faults.push_back("no control for --" + fields[k].name);
                    continue;
                }
                // A drop-down list is named by its choice until the layer
                // names it by its label; the name it is given is its label.
                QString name = accessibleName(w);
                if (qobject_cast<QComboBox *>(w)) name = w->accessibleName();
                name.remove('&');
                if (name.endsWith(':')) name.chop(1);
                if (name != label)
                    faults.push_back("--" + fields[k].name + " is read as \"" + name.toStdString() +
                                     "\"");
            }
            // The preview shows a sheet: white, with ink on it.
            const QImage pixels = previewPixels(dlg);
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x) {
                    const QRgb p = pixels.pixel(x, y);
                    previewInk += p != qRgb(255, 255, 255) && p != pixels.pixel(0, 0);
                }
            PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        });
        program.waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog gone");
        program.then([] {
            EXPECT_EQ(nKind, -1);
            EXPECT_TRUE(ProgramRun::checked(IDM_LINLOG));
            ProgramRun::command(104);
        });
        program.run();
        for (const std::string &f : faults)
            ADD_FAILURE() << f;
        EXPECT_GT(previewInk, 0) << "the preview shows no paper";
    }
}

// From the keyboard alone: each field's label has a letter of its own, and
// Alt with it puts the focus in that field (a check box takes the focus and
// switches); Enter is OK.
TEST(KindsWindow, EveryFieldOfEveryKindIsReachedByItsLabelsLetterAndEnterIsOk) {
    for (int16_t i = 0; i < KindCount(); ++i) {
        SCOPED_TRACE(KindOf(i).name);
        ProgramRun program;
        HWND dlg = 0;
        const std::size_t count = KindFields(i).size();
        std::vector<QChar> letters;
        std::vector<int16_t> reached;
        program.then([i] { ProgramRun::command(IDM_KIND + i); });
        program.waitFor([&] { return (dlg = dialogCaptioned(captionOf(i))) != 0; }, "the dialog");
        program.then([&] {
            // The letter of each field: its label's, or a check box's own.
            auto *dialog = win16::user::findWindowAs<win16::user::Dialog>(dlg);
            ASSERT_NE(dialog, nullptr);
            QChar pending;
            for (win16::user::Control *c : dialog->controls()) {
                if (c->type() == win16::user::Control::Type::Static) pending = c->mnemonic();
                if (c->id() < IDC_FIELD || c->id() >= IDC_FIELD + static_cast<int>(count)) continue;
                letters.push_back(c->type() == win16::user::Control::Type::CheckBox ? c->mnemonic()
                                                                                    : pending);
                pending = QChar();
            }
        });
        for (std::size_t k = 0; k < count; ++k) {
            program.then([&, k] {
                ASSERT_EQ(letters.size(), count);
                ASSERT_FALSE(letters[k].isNull()) << "field " << k << " has no letter";
                ui::typeKey(ui::focusOf(dlg), Qt::Key_A + (letters[k].unicode() - 'A'),
                            Qt::AltModifier);
            });
            program.then([&] {
                reached.push_back(win16::user::controlIdOf(win16::user::dialogFocus(dlg)));
            });
        }
        program.then([&] { ui::typeKey(ui::focusOf(dlg), Qt::Key_Return); });
        program.waitFor([] { return win16::user::activeDialog() == 0; }, "Enter to end it");
        program.then([] { ProgramRun::command(IDM_EXIT); });
        program.run();
        std::set<QChar> distinct(letters.begin(), letters.end());
        EXPECT_EQ(distinct.size(), letters.size()) << "two fields share a letter";
        ASSERT_EQ(reached.size(), count);
        for (std::size_t k = 0; k < count; ++k)
            EXPECT_EQ(reached[k], static_cast<int16_t>(IDC_FIELD + k)) << "field " << k;
        EXPECT_EQ(nKind, i) << "Enter is OK";
    }
}

// ------------------------------------------------------------------ OK and the window

TEST(KindsWindow, OkShowsTheChosenSheetWholeOnTheDeskCheckedAndAnewAtEverySize) {
    ProgramRun program;
    const int16_t hex = FindKind("hex");
    ASSERT_GE(hex, 0);
    QRect sheet, resized;
    QSize client, smaller;
    program.then([hex] { ProgramRun::command(IDM_KIND + hex); });
    program.waitFor([hex] { return dialogCaptioned(captionOf(hex)) != 0; }, "the Hex dialog");
    program.then([] { PostMessage(win16::user::activeDialog(), WM_COMMAND, IDOK, 0); });
    program.waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog gone");
    program.then([&, hex] {
        EXPECT_EQ(nKind, hex);
        EXPECT_FALSE(ProgramRun::checked(IDM_LINLOG));
        EXPECT_FALSE(ProgramRun::checked(IDM_POLAR));
        for (int16_t i = 0; i < KindCount(); ++i)
            EXPECT_EQ(ProgramRun::checked(IDM_KIND + i), i == hex);
        const QImage pixels = ProgramRun::clientPixels();
        client = pixels.size();
        sheet = sheetOf(pixels);
        EXPECT_EQ(accessibleName(ProgramRun::client()).toStdString(),
                  KindOf(hex).title + ", " + KindOf(hex).summary + ", on an A4 sheet")
            << "the paper named for a screen reader";
        win16::user::widgetOf(hwnd)->showNormal();
        win16::user::widgetOf(hwnd)->resize(500, 400);
    });
    program.waitFor([&] { return ProgramRun::client()->size() != client; }, "a smaller window");
    program.then([&] {
        const QImage pixels = ProgramRun::clientPixels();
        smaller = pixels.size();
        resized = sheetOf(pixels);
        ProgramRun::command(104);
    });
    program.run();
    for (auto [box, size] : {std::pair{sheet, client}, std::pair{resized, smaller}}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // An A4 sheet, upright, centred, as large as the window holds.
        EXPECT_NEAR(static_cast<double>(box.height()) / box.width(), 297.0 / 210, 0.02);
        EXPECT_NEAR(box.center().x(), size.width() / 2.0, 2);
        EXPECT_NEAR(box.center().y(), size.height() / 2.0, 2);
        EXPECT_GT(box.height(), size.height() * 9 / 10);
        EXPECT_LT(box.height(), size.height());
    }
}

TEST(KindsWindow, TypingAValueRedrawsThePreviewAndOkKeepsIt) {
    ProgramRun program;
    const int16_t dot = FindKind("dot");
    ASSERT_GE(dot, 0);
    HWND dlg = 0;
    QImage before;
    program.then([dot] { ProgramRun::command(IDM_KIND + dot); });
    program.waitFor([&] { return (dlg = dialogCaptioned(captionOf(dot))) != 0; }, "the dialog");
    program.then([&] { before = previewPixels(dlg); });
    typeInto(program, &dlg, fieldOf(dot, "pitch"), "12mm");
    program.waitFor([&] { return previewPixels(dlg) != before; }, "the preview redrawn");
    program.then([&] { ui::typeKey(ui::focusOf(dlg), Qt::Key_Return); });
    program.waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog gone");
    program.then([dot] {
        EXPECT_EQ(nKind, dot);
        EXPECT_EQ(KindValues(dot).text("pitch"), "12mm");
        ProgramRun::command(104);
    });
    program.run();
}

// A value a field does not take: the box names the field and what it
// takes, the focus goes back to it, and nothing is kept.
TEST(KindsWindow, ABadValueIsNamedWithWhatItTakesAndTheFocusGoesBackToItsField) {
    struct Case {
        const char *kind, *option, *typed, *message;
    };
    const Case cases[] = {
        {"dot", "pitch", "5",
         "Pitch wants a length greater than 0 with a unit (mm, cm, in, pt), not '5'."},
        {"dot", "dot", "6mm", "Dot wants a diameter smaller than the pitch (5 mm), not 6 mm."},
        {"hex", "color", "chartreuse-ish",
         "Color wants #rrggbb or an SVG colour name, not "
         "'chartreuse-ish'."},
        {"isometric", "major-every", "0",
         "Major every wants a whole number from 1 to 10000, not '0'."},
        {"lined", "paper", "A9", ""}, // the sheet's message lists the names it knows
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " --" + c.option + " " + c.typed);
        ProgramRun program;
        const int16_t kind = FindKind(c.kind);
        ASSERT_GE(kind, 0);
        const int16_t id = fieldOf(kind, c.option);
        HWND dlg = 0, field = 0;
        std::vector<win16::user::MessageBoxInfo> boxes;
        HWND focusAfter = 0;
        win16::user::setMessageBoxHook([&](HWND box) {
            boxes.push_back(*win16::user::messageBoxInfo(box));
            ui::click(GetDlgItem(box, IDOK));
        });
        program.then([kind] { ProgramRun::command(IDM_KIND + kind); });
        program.waitFor([&] { return (dlg = dialogCaptioned(captionOf(kind))) != 0; },
                        "the dialog");
        typeInto(program, &dlg, id, c.typed);
        program.then([&] { ui::click(GetDlgItem(dlg, IDOK)); });
        program.waitFor([&] { return !boxes.empty(); }, "the error box");
        program.then([&] {
            focusAfter = win16::user::dialogFocus(dlg);
            field = GetDlgItem(dlg, id);
            EXPECT_EQ(win16::user::activeDialog(), dlg) << "the dialog stays open";
            PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        });
        program.waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog gone");
        program.then([] { ProgramRun::command(104); });
        program.run();
        win16::user::setMessageBoxHook({});
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Data value error!");
        if (*c.message)
            EXPECT_EQ(boxes[0].text, c.message);
        else
            EXPECT_EQ(boxes[0].text.rfind("Sheet wants A0, A1, A2", 0), 0u) << boxes[0].text;
        EXPECT_EQ(focusAfter, field);
        EXPECT_EQ(nKind, -1);
        EXPECT_FALSE(KindValues(kind).chosen(c.option));
    }
}

// Parameters... opens the dialog of the kind shown; its Help button and F1
// open the kind's topic, whose context is the kind's command.
TEST(KindsWindow, ParametersOpensTheShownKindsDialogAndHelpOpensItsTopic) {
    ProgramRun program;
    program.writeSettings("[PAPER]\nKIND=weibull\n");
    program.answerBoxesWith(IDOK); // the help file is not beside the test
    const int16_t weibull = FindKind("weibull");
    ASSERT_GE(weibull, 0);
    HWND dlg = 0;
    const std::string topic =
        "WinHelp rulivane.hlp HELP_CONTEXT " + std::to_string(IDM_KIND + weibull);
    program.then([] { ProgramRun::command(IDM_PARAMETERS); });
    program.waitFor([&] { return (dlg = dialogCaptioned(captionOf(weibull))) != 0; },
                    "the Weibull dialog");
    program.then([&] {
        win16::journal::clear();
        ui::click(GetDlgItem(dlg, IDC_HELPBUTTON));
    });
    program.then([&] { ui::typeKey(ui::focusOf(dlg), Qt::Key_F1); });
    program.waitFor([&] { return ProgramRun::journal("WinHelp").size() == 2; }, "two topics");
    program.then([&] {
        EXPECT_EQ(ProgramRun::journal("WinHelp"), (std::vector<std::string>{topic, topic}));
        PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    program.waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog gone");
    program.then([] { ProgramRun::command(104); });
    program.run();
    for (int16_t i = 0; i < KindCount(); ++i)
        EXPECT_EQ(GetContextId(IDM_KIND + i), static_cast<DWORD>(IDM_KIND + i));
    EXPECT_EQ(GetContextId(IDM_KIND + KindCount()), 0u);
}

// Choose... opens the Color dialog at the field's colour; the colour chosen
// goes into the field, and the preview draws in it.
TEST(KindsWindow, ChooseOpensTheColorDialogAndTheFieldTakesTheColourChosen) {
    ProgramRun program;
    const int16_t hex = FindKind("hex");
    ASSERT_GE(hex, 0);
    HWND dlg = 0;
    QColorDialog *chooser = nullptr;
    QColor startedAt;
    const int16_t colour = fieldOf(hex, "color");
    program.then([hex] { ProgramRun::command(IDM_KIND + hex); });
    program.waitFor([&] { return (dlg = dialogCaptioned(captionOf(hex))) != 0; }, "the dialog");
    program.then([&] { ui::click(GetDlgItem(dlg, IDC_CHOOSE + (colour - IDC_FIELD))); });
    program.waitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == win16::commdlg::kColorDialogName && w->isVisible())
                    chooser = qobject_cast<QColorDialog *>(w);
            return chooser != nullptr;
        },
        "the Color dialog");
    program.then([&] {
        startedAt = chooser->currentColor();
        chooser->setCurrentColor(QColor(0x33, 0x66, 0xcc));
        chooser->accept();
    });
    program.waitFor(
        [&] {
            char text[16];
            GetDlgItemText(dlg, colour, text, sizeof text);
            return std::string(text) == "#3366cc";
        },
        "the colour in the field");
    program.waitFor(
        [&] {
            // The preview shows each pixel as the mean of its samples: a
            // line of the colour is the colour mixed with the white sheet,
            // each channel the same part of the way from white.
            const QImage p = previewPixels(dlg);
            auto share = [](int shown, int ink) { return (255.0 - shown) / (255.0 - ink); };
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) {
                    const QRgb c = p.pixel(x, y);
                    const double r = share(qRed(c), 0x33), g = share(qGreen(c), 0x66),
                                 b = share(qBlue(c), 0xcc);
                    if (r > 0.3 && std::abs(r - g) < 0.06 && std::abs(r - b) < 0.12) return true;
                }
            return false;
        },
        "the preview in the colour");
    program.then([&] {
        PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        ProgramRun::command(104);
    });
    program.run();
    EXPECT_EQ(startedAt, QColor(Qt::black)) << "the chooser starts at the field's colour";
}

} // namespace
