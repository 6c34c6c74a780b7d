// The Borland custom controls: registration, the control each class builds,
// and what the controls show, read back from offscreen renderings.
#include "win16/bwcc/bwcc.h"
#include "win16/user/control_classes.h"

#include "win16/bwcc/bitmap_picture.h"
#include "win16/bwcc/check_buttons.h"
#include "win16/bwcc/look.h"
#include "win16/bwcc/push_button.h"
#include "win16/bwcc/shade.h"
#include "win16/bwcc/static_text.h"
#include "win16/rc/resources.h"
#include "win16/windows.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <functional>
#include "support/test_application.h"

#include <gtest/gtest.h>
#include <memory>

using namespace win16;

namespace {

// The run's QApplication (tests/support), made before the first test and
// gone before the process exits.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { testApplication(); }
};
// Registered during static initialisation so the application exists before any test runs; the
// pointer is kept only so that the call runs.
[[maybe_unused]] ::testing::Environment *const kQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment); // owned by GoogleTest

// Builds a dialog-template entry; every control gets WS_CHILD | WS_VISIBLE on top of the style
// asked for.
rc::ControlTemplate control(const char *cls, const char *text, int16_t id, uint32_t style) {
    rc::ControlTemplate c;
    c.className = cls;
    c.text = text;
    c.id = id;
    c.style = WS_CHILD | WS_VISIBLE | style;
    return c;
}

using Pixel = std::function<bool(QRgb)>;
// Green needs a green channel over 120 that is at least 50 above both red and blue: (30, 180, 40)
// passes, while a grey such as (200, 200, 200) does not.
const Pixel green = [](QRgb p) {
    return qGreen(p) > 120 && qGreen(p) > qRed(p) + 50 && qGreen(p) > qBlue(p) + 50;
};
// Red needs a channel over 150 that is at least 80 above the others: (200, 60, 60) passes, while
// (200, 140, 60) does not.
const Pixel red = [](QRgb p) {
    return qRed(p) > 150 && qRed(p) > qGreen(p) + 80 && qRed(p) > qBlue(p) + 80;
};
// Blue needs a channel over 150 that is 80 above red but only 50 above green.
const Pixel blue = [](QRgb p) {
    return qBlue(p) > 150 && qBlue(p) > qRed(p) + 80 && qBlue(p) > qGreen(p) + 50;
};
// Black allows up to 39 in each channel, so a very dark grey also counts.
const Pixel black = [](QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; };
// Matches within 39 per channel of the look's mark colour, so pixels blended at the mark's edges
// still count.
const Pixel markColour = [](QRgb p) {
    QColor m = bwcc::look::mark;
    return std::abs(qRed(p) - m.red()) < 40 && std::abs(qGreen(p) - m.green()) < 40 &&
           std::abs(qBlue(p) - m.blue()) < 40;
};

// Counts the pixels of the image that the given test accepts.
int count(const QImage &image, const Pixel &is) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (is(image.pixel(x, y))) ++n;
    return n;
}

// The columns that hold pixels darker than the grey surface: where text lies.
std::pair<int, int> inkColumns(const QImage &image) {
    // Each column is scanned downward until its first pixel with a grey level under 100. first is
    // set only once, last moves on with each column that has ink, and both stay -1 for an image
    // with no ink.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// A bordlg surface to put controls on.
class Bwcc : public ::testing::Test {
  protected:
    // Each test gets the classes registered and a fresh 300 x 200 surface decorated as a bordlg
    // dialog; the fixture frees the surface.
    void SetUp() override {
        bwcc::registerClasses();
        dialog = std::make_unique<QWidget>();
        bwcc::decorateDialog(dialog.get());
        dialog->resize(300, 200);
    }

    // The geometry is set only when the class built a control; otherwise the result is nullptr,
    // which several tests expect.
    QWidget *make(const rc::ControlTemplate &c, QRect geometry) {
        QWidget *w = bwcc::createControl(c, dialog.get());
        if (w) w->setGeometry(geometry);
        return w;
    }

    // QWidget::grab renders the widget offscreen; RGB32 gives opaque pixels that compare equal to
    // QColor::rgb() values.
    static QImage shot(QWidget *w) {
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<QWidget> dialog;
};

// ------------------------------------------------------------------ registration

TEST(BwccRegistration, ClassesExistOnlyOnceTheLibraryIsLoaded) {
    const char *names[] = {"bordlg", "BorBtn", "BorRadio", "BorCheck", "BorShade", "BorStatic"};
    for (const char *n : names)
        EXPECT_FALSE(bwcc::isRegistered(n)) << n;
    QWidget parent;
    // Before registration, a Borland class name builds nothing.
    EXPECT_EQ(bwcc::createControl(control("BorBtn", "Button", 1, 0), &parent), nullptr);

    bwcc::registerClasses();
    // Registering a second time must leave the same set of classes.
    bwcc::registerClasses(); // a second load changes nothing
    for (const char *n : names)
        EXPECT_TRUE(bwcc::isRegistered(n)) << n;
    // Names match whatever their case.
    for (const char *n : {"BORDLG", "borbtn", "BORRADIO", "borcheck", "BorSHADE", "BORSTATIC"})
        EXPECT_TRUE(bwcc::isRegistered(n)) << n;
    // Only the exact names match: not an empty name, a standard class, a prefix, a longer name, a
    // trailing space or a Borland-like name that is not one of the six.
    for (const char *n : {"", "BUTTON", "Bor", "BorBtnX", "bordlg ", "BorGroup"})
        EXPECT_FALSE(bwcc::isRegistered(n)) << n;
}

// Once installed, the kernel loads the library by its file name (no
// directory, case not significant, the extension optional); loading it
// registers the classes with the window system.
TEST(BwccRegistration, LoadLibraryFindsItByFileName) {
    // A result below 32 is LoadLibrary's failure return, as in Win16.
    EXPECT_LT(LoadLibrary("bwcc.dll"), 32) << "not before the library is installed";
    bwcc::installLibrary();
    for (const char *n : {"nosuch.dll", "bwcc.dllx", "bwcc.exe", ".dll", ""})
        EXPECT_LT(LoadLibrary(n), 32) << n;
    EXPECT_LT(LoadLibrary(nullptr), 32);
    // A path is cut down to its file name and the extension may be left off, so all four of these
    // names load the library.
    for (const char *n : {"bwcc.dll", "C:\\WINDOWS\\SYSTEM\\BWCC.DLL", "Bwcc", "/lib/bwcc.DLL"})
        EXPECT_GE(LoadLibrary(n), 32) << n;
    for (const char *n : {"bordlg", "BorBtn", "BorRadio", "BorCheck", "BorShade", "BorStatic"})
        EXPECT_TRUE(win16::user::findControlClass(n)) << n;
}

// Each case gives a class name, sometimes in another letter case, a style, and a check of the
// widget type that gets built.
TEST_F(Bwcc, EachClassBuildsItsKindOfControl) {
    struct Case {
        const char *cls;
        uint32_t style;
        std::function<bool(QWidget *)> is;
    } cases[] = {
        {"BorBtn", 0, [](QWidget *w) { return qobject_cast<QPushButton *>(w) != nullptr; }},
        {"borbtn", 0x8000,
         [](QWidget *w) {
             // With style 0x8000, the same style the bitmap tests use, the class builds a picture
             // that is no button and takes no focus.
             return !qobject_cast<QAbstractButton *>(w) && w->focusPolicy() == Qt::NoFocus;
         }},
        {"BorRadio", 9, [](QWidget *w) { return qobject_cast<QRadioButton *>(w) != nullptr; }},
        {"BorCheck", 3, [](QWidget *w) { return qobject_cast<QCheckBox *>(w) != nullptr; }},
        {"BorStatic", 0, [](QWidget *w) { return qobject_cast<QLabel *>(w) != nullptr; }},
        {"BorShade", 1,
         [](QWidget *w) {
             // A shade lets clicks pass through and takes no focus.
             return w->testAttribute(Qt::WA_TransparentForMouseEvents) &&
                    w->focusPolicy() == Qt::NoFocus;
         }},
    };
    for (const Case &c : cases) {
        QWidget *w = make(control(c.cls, "x", 120, c.style), {0, 0, 40, 20});
        ASSERT_NE(w, nullptr) << c.cls;
        EXPECT_EQ(w->parent(), dialog.get()) << c.cls;
        EXPECT_TRUE(c.is(w)) << c.cls << " style " << c.style;
    }
    // bordlg is a registered class yet builds no control, and the standard BUTTON class is not
    // built here.
    EXPECT_EQ(make(control("bordlg", "", 1, 0), {}), nullptr);
    EXPECT_EQ(make(control("BUTTON", "OK", 1, 0), {}), nullptr);
}

// ------------------------------------------------------------------ push buttons

TEST_F(Bwcc, StandardButtonsWearTheirPictureAndWordNotTheTemplateText) {
    struct Case {
        int16_t id;
        const char *word;
        const Pixel *own;
        std::vector<const Pixel *> others;
    } cases[] = {
        {1, "OK", &green, {&red, &blue}},
        {2, "Cancel", &red, {&green, &blue}},
        {998, "Help", &blue, {&green, &red}},
    };
    // A face about as the templates size it (picture over word) and a wide
    // one (picture beside word).
    for (QRect geometry : {QRect(0, 0, 56, 40), QRect(0, 0, 140, 36)}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.id << " at " << geometry.width() << "x" << geometry.height());
            auto *b = qobject_cast<QPushButton *>(
                make(control("BorBtn", "Button", c.id, WS_TABSTOP), geometry));
            ASSERT_NE(b, nullptr);
            // Ids 1, 2 and 998 replace the template text with OK, Cancel and Help.
            EXPECT_EQ(b->text(), c.word);
            QImage face = shot(b);
            // The face needs at least 12 pixels of the button's own colour and none of the other
            // two colours.
            EXPECT_GE(count(face, *c.own), 12);
            for (const Pixel *other : c.others)
                EXPECT_EQ(count(face, *other), 0);
            EXPECT_GT(count(face, black), 0); // the frame and the word

            // Whatever text the template gives, the face is the same.
            QWidget *other = make(control("BorBtn", "&Something else", c.id, WS_TABSTOP), geometry);
            EXPECT_EQ(shot(other), face);
        }
    }
}

TEST_F(Bwcc, DisabledStandardButtonGreysItsPicture) {
    QWidget *ok = make(control("BorBtn", "Button", 1, 0), {0, 0, 56, 40});
    ok->setEnabled(false);
    // Disabled, the OK picture keeps no green pixel at all.
    EXPECT_EQ(count(shot(ok), green), 0);
}

TEST_F(Bwcc, OtherButtonsShowTheirTextWithoutGrabbingAShortcut) {
    auto *polar = qobject_cast<QPushButton *>(
        make(control("BorBtn", "&Polar", 113, WS_TABSTOP), {0, 0, 56, 40}));
    auto *linlog = qobject_cast<QPushButton *>(
        make(control("BorBtn", "Lin&-Log", 113, WS_TABSTOP), {0, 0, 56, 40}));
    ASSERT_TRUE(polar && linlog);
    EXPECT_EQ(polar->text(), "&Polar");
    EXPECT_TRUE(polar->shortcut().isEmpty()); // mnemonics belong to the dialog manager
    QImage a = shot(polar), b = shot(linlog);
    // Different texts give different faces, and neither face wears a standard picture colour.
    EXPECT_NE(a, b);
    for (const Pixel *face : {&green, &red, &blue})
        EXPECT_EQ(count(a, *face), 0);
}

TEST_F(Bwcc, DefaultPushButtonHasTheHeavierFrame) {
    auto *def = qobject_cast<QPushButton *>(
        make(control("BorBtn", "Button", 1, WS_TABSTOP | 0x1), {0, 0, 56, 40}));
    auto *plain = qobject_cast<QPushButton *>(
        make(control("BorBtn", "Button", 2, WS_TABSTOP), {0, 60, 56, 40}));
    ASSERT_TRUE(def && plain);
    EXPECT_TRUE(def->isDefault());
    EXPECT_FALSE(plain->isDefault());
    // Column 1 at mid-height lies just inside the outer edge, where only the default button's
    // frame is black.
    EXPECT_TRUE(black(shot(def).pixel(1, 20)));
    EXPECT_FALSE(black(shot(plain).pixel(1, 20)));
}

// ------------------------------------------------------------------ bitmap picture

TEST_F(Bwcc, BitmapStyleShowsBitmapThousandPlusId) {
    // The picture for id 501 is bitmap resource 1501, that is, one thousand more than the id.
    QImage bitmap = rc::loadBitmap(MAKEINTRESOURCE(1501)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(bitmap.isNull());
    auto *picture =
        qobject_cast<bwcc::BitmapPicture *>(make(control("BorBtn", "Button", 501, 0x8000), {}));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image().convertToFormat(QImage::Format_RGB32), bitmap);

    // At its own size the picture is the bitmap pixel for pixel; twice as
    // large each pixel becomes a 2 x 2 block.
    picture->setGeometry(0, 0, bitmap.width(), bitmap.height());
    // At the bitmap's own size, the rendering equals the bitmap exactly.
    EXPECT_EQ(shot(picture), bitmap);
    // Ten extra columns: the check below expects the doubled picture to start 5 pixels in from the
    // left and at the top, centred across the width.
    picture->setGeometry(0, 0, bitmap.width() * 2 + 10, bitmap.height() * 2);
    QImage twice = shot(picture);
    int mismatches = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            for (int d = 0; d < 4; ++d)
                if (twice.pixel(5 + 2 * x + d % 2, 2 * y + d / 2) != bitmap.pixel(x, y))
                    ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

TEST_F(Bwcc, BitmapStyleWithoutItsBitmapShowsNothing) {
    // Id 777 has no bitmap, as the test's name says, so every pixel of the picture must be the
    // face colour.
    QWidget *picture = make(control("BorBtn", "Button", 777, 0x8000), {0, 0, 40, 40});
    ASSERT_NE(picture, nullptr);
    QImage image = shot(picture);
    EXPECT_EQ(count(image, [](QRgb p) { return QColor(p) != bwcc::look::face; }), 0);
}

// ------------------------------------------------------------------ shades

TEST_F(Bwcc, ShadesPaintPanelsAndLines) {
    const QRgb shadow = bwcc::look::shadow.rgb(), light = bwcc::look::light.rgb();
    // True only when every pixel of the row (or, below, the column) is exactly c.
    auto row = [](const QImage &im, int y, QRgb c) {
        for (int x = 0; x < im.width(); ++x)
            if (im.pixel(x, y) != c) return false;
        return true;
    };
    auto column = [](const QImage &im, int x, QRgb c) {
        for (int y = 0; y < im.height(); ++y)
            if (im.pixel(x, y) != c) return false;
        return true;
    };
    // Recessed: shadow along the top and left, light along the bottom and right.
    QImage panel = shot(make(control("BorShade", "", -1, 1), {0, 0, 80, 40}));
    // Style 1 is a recessed panel: the mid-left and mid-top pixels are shadow, and the mid-right
    // and mid-bottom pixels are light.
    EXPECT_EQ(panel.pixel(0, 20), shadow);
    EXPECT_EQ(panel.pixel(40, 0), shadow);
    EXPECT_EQ(panel.pixel(79, 20), light);
    EXPECT_EQ(panel.pixel(40, 39), light);
    EXPECT_EQ(QColor(panel.pixel(40, 20)), bwcc::look::face); // the inside is the surface

    // Style 2 is an engraved horizontal line: somewhere a full shadow row lies right above a full
    // light row.
    QImage h = shot(make(control("BorShade", "", -1, 2), {0, 0, 80, 10}));
    bool engravedRow = false;
    for (int y = 0; y + 1 < h.height(); ++y)
        engravedRow |= row(h, y, shadow) && row(h, y + 1, light);
    EXPECT_TRUE(engravedRow);
    // Column 40 is not all shadow, which shows that the line runs across, not down.
    EXPECT_FALSE(column(h, 40, shadow));

    // Style 3 is the same line stood upright: a shadow column right beside a light one.
    QImage v = shot(make(control("BorShade", "", -1, 3), {0, 0, 10, 80}));
    bool engravedColumn = false;
    for (int x = 0; x + 1 < v.width(); ++x)
        engravedColumn |= column(v, x, shadow) && column(v, x + 1, light);
    EXPECT_TRUE(engravedColumn);
    EXPECT_FALSE(row(v, 40, shadow));
}

TEST_F(Bwcc, ShadeFramingAButtonNeitherHidesItNorTakesItsClicks) {
    // As in the templates: the button first, the shade around it after.
    auto *ok =
        qobject_cast<QPushButton *>(make(control("BorBtn", "Button", 1, 0), {30, 30, 56, 40}));
    QWidget *shade = make(control("BorShade", "", 114, 1), {20, 20, 80, 60});
    ASSERT_TRUE(ok && shade);
    // The shade is raised above the button on purpose, so the test holds for either stacking
    // order.
    shade->raise(); // whatever the stacking, the shade stays out of the way
    dialog->show();
    dialog->windowHandle()->requestActivate();

    EXPECT_GE(count(shot(dialog.get()), green), 12);

    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    // (58, 50) lies inside the button (x 30 to 85, y 30 to 69) and inside the shade (x 20 to 99, y
    // 20 to 79).
    QPointF at(58, 50); // inside both
    QWindow *window = dialog->windowHandle();
    QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // For events sent to the QWindow, Qt picks the widget under the point, so the click reaches
    // the button only if the shade above it lets mouse events through.
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
    EXPECT_EQ(clicks, 1);
}

// ------------------------------------------------------------------ radio buttons and check boxes

TEST_F(Bwcc, ClickStepsTheStateAsTheButtonStyleSays) {
    // For each class and style, the case gives the state before a click and the state the click
    // must leave.
    struct Case {
        const char *cls;
        uint32_t style;
        Qt::CheckState before;
        Qt::CheckState after;
    } cases[] = {
        {"BorRadio", 9, Qt::Unchecked, Qt::Checked},   // auto radio: checks
        {"BorRadio", 9, Qt::Checked, Qt::Checked},     // ...and never unchecks
        {"BorRadio", 4, Qt::Unchecked, Qt::Unchecked}, // plain radio: the program decides
        {"BorCheck", 3, Qt::Unchecked, Qt::Checked},
        {"BorCheck", 3, Qt::Checked, Qt::Unchecked},
        {"BorCheck", 6, Qt::Checked, Qt::PartiallyChecked},
        {"BorCheck", 6, Qt::PartiallyChecked, Qt::Unchecked},
        {"BorCheck", 2, Qt::Unchecked, Qt::Unchecked},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " style " << c.style << " from " << c.before);
        auto *b = qobject_cast<QAbstractButton *>(
            make(control(c.cls, "&Choice", 101, WS_TABSTOP | c.style), {0, 0, 80, 20}));
        ASSERT_NE(b, nullptr);
        // Check boxes report three states; radio buttons only report checked or not.
        auto state = [b] {
            if (auto *box = qobject_cast<QCheckBox *>(b)) return box->checkState();
            return b->isChecked() ? Qt::Checked : Qt::Unchecked;
        };
        if (auto *box = qobject_cast<QCheckBox *>(b))
            box->setCheckState(c.before);
        else
            b->setChecked(c.before == Qt::Checked);
        // The clicked signal is counted even when the style leaves the state unchanged.
        int clicks = 0;
        QObject::connect(b, &QAbstractButton::clicked, [&] { ++clicks; });
        b->click();
        EXPECT_EQ(state(), c.after);
        EXPECT_EQ(clicks, 1); // the dialog hears of every click
        EXPECT_TRUE(b->shortcut().isEmpty());
        // Deleted so that the next case, which reuses id 101 and the same geometry, has that spot
        // to itself.
        delete b;
    }
}

TEST_F(Bwcc, RadioButtonsOfOneDialogAreNotExclusiveByThemselves) {
    // The program may check both buttons of a pair (flags from the file);
    // grouping is left to the dialog manager.
    auto *a =
        qobject_cast<QRadioButton *>(make(control("BorRadio", "&Linear", 101, 9), {0, 0, 80, 20}));
    auto *b =
        qobject_cast<QRadioButton *>(make(control("BorRadio", "Lo&g", 102, 9), {0, 30, 80, 20}));
    ASSERT_TRUE(a && b);
    a->setChecked(true);
    b->setChecked(true);
    EXPECT_TRUE(a->isChecked());
    // Clicking the second button, already checked, leaves the first one checked: nothing unchecks
    // it automatically.
    b->click();
    EXPECT_TRUE(a->isChecked());
}

TEST_F(Bwcc, IndicatorShowsTheCheckState) {
    for (const char *cls : {"BorRadio", "BorCheck"}) {
        SCOPED_TRACE(cls);
        // Style 9 is given to both classes here.
        auto *b =
            qobject_cast<QAbstractButton *>(make(control(cls, "&Linear", 101, 9), {0, 0, 90, 20}));
        ASSERT_NE(b, nullptr);
        b->setChecked(false);
        // Unchecked, no pixel has the mark colour; checked, more than three do; disabled, none do
        // again, even while still checked.
        EXPECT_EQ(count(shot(b), markColour), 0);
        b->setChecked(true);
        EXPECT_GT(count(shot(b), markColour), 3);
        b->setEnabled(false);
        EXPECT_EQ(count(shot(b), markColour), 0);
        EXPECT_EQ(count(shot(b), black), count(shot(b), black)); // stable rendering
    }
}

TEST_F(Bwcc, GreyedRadioButtonKeepsItsDiamondInGrey) {
    // The outline, darker than the surface alike in each quarter of the
    // indicator: a diamond, not a chevron with a faint top.
    const int surface = qGray(bwcc::look::face.rgb());
    for (bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "checked" : "unchecked");
        auto *b = qobject_cast<QAbstractButton *>(
            make(control("BorRadio", "", 101, BS_AUTORADIOBUTTON), {0, 0, 90, 20}));
        ASSERT_NE(b, nullptr);
        b->setChecked(checked);
        b->setEnabled(false);
        QImage im = shot(b);
        // A pixel counts as dark when its grey level is at least 31 under the surface's.
        auto dark = [&](int x, int y) { return qGray(im.pixel(x, y)) < surface - 30; };
        QRect ink; // of the indicator, left of where a label would start
        // Only the first 20 columns are scanned, so the bounding box holds the indicator alone.
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < 20; ++x)
                if (dark(x, y)) ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        // How much darker than the surface each quarter is: a highlight
        // lighter than the surface takes away from its edge.
        int quarter[2][2] = {{0, 0}, {0, 0}};
        // The centre row and column are left out below so that each counted pixel falls in exactly
        // one quarter; in quarter[row][column], 1 means below or to the right.
        QPoint c = ink.center();
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                if (y != c.y() && x != c.x())
                    quarter[y > c.y()][x > c.x()] += surface - qGray(im.pixel(x, y));
        int least = std::min({quarter[0][0], quarter[0][1], quarter[1][0], quarter[1][1]});
        int most = std::max({quarter[0][0], quarter[0][1], quarter[1][0], quarter[1][1]});
        // Summed over its pixels, every quarter must be more than 100 grey levels darker than the
        // surface.
        EXPECT_GT(least, 100);
        // The weakest quarter must reach at least two thirds of the strongest: if the strongest is
        // 300, the weakest must be at least 200.
        EXPECT_GE(least * 3, most * 2) << "top " << quarter[0][0] + quarter[0][1] << " bottom "
                                       << quarter[1][0] + quarter[1][1];
        EXPECT_EQ(count(im, black), 0); // grey, not the black frame of an enabled one
    }
}

TEST_F(Bwcc, GroupPanelShowsItsCaptionAboveTheRecess) {
    const QRgb shadow = bwcc::look::shadow.rgb();
    QWidget *w = make(control("BorShade", "Printer", 1025, 1), {0, 0, 120, 60});
    QImage im = shot(w);
    // The caption band is the top font-height rows of the control.
    int line = w->fontMetrics().height();
    QImage caption = im.copy(0, 0, im.width(), line);
    auto [first, last] = inkColumns(caption);
    EXPECT_GE(first, 0) << "no caption drawn";
    // The caption's ink must span at least three quarters of the width that "Printer" takes in the
    // control's font.
    EXPECT_GE(last - first + 1, w->fontMetrics().horizontalAdvance("Printer") * 3 / 4);
    // The recessed edge runs below the caption, not through it.
    EXPECT_NE(im.pixel(60, 0), shadow);
    EXPECT_EQ(im.pixel(60, line), shadow);
    // The left edge is shadow below the caption as well.
    EXPECT_EQ(im.pixel(0, line + 10), shadow);
    // Without a text it is a plain panel from its top.
    QImage plain = shot(make(control("BorShade", "", -1, 1), {0, 0, 120, 60}));
    EXPECT_EQ(plain.pixel(60, 0), shadow);
}

// ------------------------------------------------------------------ static text

TEST_F(Bwcc, StaticTextUnderlinesItsMnemonicInsteadOfShowingTheAmpersand) {
    QRect geometry(0, 0, 200, 20);
    // Three labels: the same text with and without '&', and the '&' text again with style 0x80.
    auto *withPrefix = make(control("BorStatic", "Number of &Cycles:", -1, 0), geometry);
    auto *plain = make(control("BorStatic", "Number of Cycles:", -1, 0), geometry);
    auto *noPrefix = make(control("BorStatic", "Number of &Cycles:", -1, 0x80), geometry);
    ASSERT_TRUE(withPrefix && plain && noPrefix);
    EXPECT_EQ(qobject_cast<QLabel *>(withPrefix)->text(), "Number of &Cycles:");
    // A label takes no focus.
    EXPECT_EQ(withPrefix->focusPolicy(), Qt::NoFocus);

    QImage a = shot(withPrefix), b = shot(plain), c = shot(noPrefix);
    EXPECT_EQ(inkColumns(a), inkColumns(b));                   // same width: no '&' drawn...
    EXPECT_NE(a, b);                                           // ...but the C is underlined
    EXPECT_GT(inkColumns(c).second, inkColumns(b).second + 3); // SS_NOPREFIX shows it
}

TEST_F(Bwcc, StaticTextAlignsAsItsStyleSays) {
    QRect geometry(0, 0, 200, 20);
    // Styles 0, 1 and 2 give left-aligned, centred and right-aligned text in a 200-pixel-wide
    // label.
    auto left = inkColumns(shot(make(control("BorStatic", "Radials", -1, 0), geometry)));
    auto centre = inkColumns(shot(make(control("BorStatic", "Radials", -1, 1), geometry)));
    auto right = inkColumns(shot(make(control("BorStatic", "Radials", -1, 2), geometry)));
    EXPECT_LT(left.first, 3);
    // Centred ink has first + last close to 200: ink from column 70 to column 130 sums to 200, and
    // a margin of 6 is allowed.
    EXPECT_NEAR(centre.first + centre.second, 200, 6);
    // Right-aligned ink must end past column 195.
    EXPECT_GT(right.second, 195);
}

TEST_F(Bwcc, DisabledTextIsGreyNotBlack) {
    QWidget *label = make(control("BorStatic", "Markers", -1, 0), {0, 0, 100, 20});
    QWidget *radio = make(control("BorRadio", "Lin&ear", 108, 9), {0, 30, 100, 20});
    for (QWidget *w : {label, radio}) {
        w->setEnabled(false);
        QImage image = shot(w);
        // No pixel may be darker than grey 60, yet more than ten must be darker than 150: the text
        // is drawn, but in grey.
        EXPECT_EQ(count(image, [](QRgb p) { return qGray(p) < 60; }), 0);
        EXPECT_GT(count(image, [](QRgb p) { return qGray(p) < 150; }), 10);
    }
}

// ------------------------------------------------------------------ the dialog surface

TEST_F(Bwcc, DialogSurfaceIsTheGreyFaceAndItsControlsShareIt) {
    QWidget *label = make(control("BorStatic", "Radials", -1, 0), {10, 10, 100, 20});
    QImage surface = shot(dialog.get());
    // (250, 150) lies far from the label, on the bare surface.
    EXPECT_EQ(QColor(surface.pixel(250, 150)), bwcc::look::face);
    EXPECT_EQ(label->palette().color(QPalette::Window), bwcc::look::face);
    // (98, 18) is inside the label's rectangle but clear of its text, so the surface colour must
    // show through there.
    EXPECT_EQ(QColor(shot(label).pixel(98, 18)), bwcc::look::face); // labels are see-through
}

} // namespace
