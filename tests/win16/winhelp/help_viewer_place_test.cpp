// Where the help viewer opens, on two screens side by side: at a size
// relative to the screen of the window that asks, beside that window, and,
// once the user has sized it, at that size again.
#include "support/test_application.h"
#include "support/two_screens.h"
#include "support/ui_driver.h"
#include "support/window_testing.h"

#include "win16/windows.h"
#include "win16/winhelp/help_engine.h"
#include "win16/winhelp/help_viewer.h"
#include "win16/winhelp/viewer_place.h"

#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QWidget>

namespace {

using win16::winhelp::HelpEngine;
using win16::winhelp::viewerPlace;
using win16::winhelp::viewerSize;

// Registers the two side-by-side screens for the whole run; the pointer is kept only so that the
// registration runs at start-up.
[[maybe_unused]] ::testing::Environment *const kScreens =
    ::testing::AddGlobalTestEnvironment(new TwoScreens); // owned by GoogleTest

TEST(HelpViewerPlace, SizeIsRelativeToTheScreenWithinBounds) {
    const QSize least(480, 300);
    struct Case {
        const char *what;
        QRect area;
        QSize remembered, expected;
    };
    // The least size is 480 by 300 and the most is nine tenths of the area. 768 by 810 is two
    // fifths of 1920 by three quarters of 1080. A remembered size that does not fit is cut to nine
    // tenths. For 500 by 320, nine tenths gives 450 by 288, below the least, and the cap wins.
    const Case cases[] = {
        {"two fifths by three quarters", kLargeScreen, {}, {768, 810}},
        {"a small screen: the least", kSmallScreen, {}, {480, 450}},
        {"remembered", kLargeScreen, {900, 700}, {900, 700}},
        {"remembered, too large for this screen", kSmallScreen, {900, 700}, {720, 540}},
        {"no more than nine tenths", QRect(0, 0, 500, 320), {}, {450, 288}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(viewerSize(c.area, c.remembered, least), c.expected);
    }
}

TEST(HelpViewerPlace, GoesBesideTheAskingWindowOnItsScreen) {
    const QSize frame(768, 810);
    struct Case {
        const char *what;
        QRect asking;
        QPoint expected;
    };
    // With the 768-wide frame, a window ending at 1450 gets the viewer at 1450. One from 1900 to
    // 2700 leaves room only on the left, at 1900 - 768 = 1132. One low on the screen keeps x 850 +
    // 400 = 1250 and is lifted until its 810 rows end at 1080, so y is 270.
    const Case cases[] = {
        {"room on the right", QRect(850, 100, 600, 500), {1450, 100}},
        {"room only on the left", QRect(1900, 50, 800, 500), {1132, 50}},
        {"no room either side: against the right edge", QRect(800, 0, 1920, 1080), {1952, 0}},
        {"low on the screen: moved up onto it", QRect(850, 900, 400, 100), {1250, 270}},
        {"no window: the top right corner", QRect(), {1952, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(viewerPlace(frame, c.asking, kLargeScreen), c.expected);
    }
}

// A plain default procedure: the window only gives WinHelp a place and a screen to open against.
LRESULT AskingProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(h, message, wParam, lParam);
}

// The program's help, asked for from windows on either screen: the viewer
// opens on the asking window's screen, beside it, sized for that screen;
// sized by the user, the next viewer takes that size.
TEST(HelpViewerPlace, TheViewerOpensBesideTheWindowThatAsksAndKeepsItsSize) {
    win16::user::resetForTests();
    WNDCLASS wc{};
    wc.lpfnWndProc = AskingProc;
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "Asking";
    RegisterClass(&wc);
    HWND asking =
        CreateWindow("Asking", "Asking", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, 0, 0, 1, nullptr);
    ShowWindow(asking, SW_SHOWNORMAL);
    QWidget *window = win16::user::widgetOf(asking);
    HelpEngine &engine = HelpEngine::instance();

    struct Case {
        const char *what;
        QPoint at;
        QRect screen;
    };
    const Case cases[] = {{"on the large screen", {900, 100}, kLargeScreen},
                          {"on the small screen", {20, 30}, kSmallScreen}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The asking window is moved onto each screen in turn, and the pump lets the move take
        // effect before help is asked for.
        window->move(c.at);
        ui::pump();
        ASSERT_TRUE(WinHelp(asking, "RULIVANE.HLP", HELP_CONTEXT, 101));
        win16::winhelp::HelpViewer *viewer = engine.viewer();
        ASSERT_NE(viewer, nullptr);
        ui::pump();
        const QRect shown = viewer->frameGeometry();
        EXPECT_TRUE(c.screen.contains(shown)) << "at " << shown.x() << "," << shown.y();
        EXPECT_FALSE(shown.intersects(window->frameGeometry())) << "beside, not over";
        const QFontMetrics fm = viewer->browser()->fontMetrics();
        // The least size is 60 average characters by 20 lines of the browser's font, or the
        // viewer's own minimum if that is larger.
        const QSize least = QSize(fm.averageCharWidth() * 60, fm.lineSpacing() * 20)
                                .expandedTo(viewer->minimumSizeHint());
        EXPECT_EQ(viewer->size(),
                  QSize(c.screen.width() * 2 / 5, c.screen.height() * 3 / 4).expandedTo(least))
            << "sized for the screen";
        // Help is closed after each case, so the next case opens a new viewer sized afresh for its
        // screen.
        WinHelp(asking, "RULIVANE.HLP", HELP_QUIT, 0);
        ui::pump();
    }

    ASSERT_TRUE(WinHelp(asking, "RULIVANE.HLP", HELP_CONTEXT, 101));
    // A size set after opening is remembered once the viewer closes, and the next viewer takes it
    // instead of the screen's share.
    engine.viewer()->resize(555, 444); // as the user drags its frame
    ui::pump();
    engine.viewer()->close();
    ui::pump();
    ASSERT_EQ(engine.viewer(), nullptr);
    ASSERT_TRUE(WinHelp(asking, "RULIVANE.HLP", HELP_CONTEXT, 102));
    EXPECT_EQ(engine.viewer()->size(), QSize(555, 444));
    WinHelp(asking, "RULIVANE.HLP", HELP_QUIT, 0);
    win16::user::resetForTests();
}

} // namespace
