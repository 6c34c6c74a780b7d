// The window system under the program: the queue and its order, delivery,
// painting through a window's DC, the close paths, keys, disabling, and
// message boxes. A fixture class records what its procedure receives.
#include "win16/user/top_level.h"
#include "support/test_application.h"
#include "support/ui_driver.h"

#include "win16/gdi/device_context.h"
#include "support/journal_log.h"
#include "support/window_testing.h"
#include "win16/journal/journal.h"
#include "win16/rc/styles.h"
#include "win16/user/control.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QMenuBar>
#include <QScreen>

#include <string>
#include <vector>

namespace {

// One entry per call of FixtureProc, in call order. Tests clear the list just before the step they
// check, so creation and the first paint drop out.
struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Received> received;
// Counts WM_PAINT calls only. SetUp sets it back to 0, so a test compares against a value read
// before the step it checks.
int paints = 0;
// What the fixture's WM_PAINT draws: a black line along the top row.
bool drawLine = true;

// Every message is recorded before it is handled, so `received` also holds what falls through to
// DefWindowProc. WM_CLOSE destroys the window at once. WM_DESTROY posts a quit with code 7, which
// ends a plain GetMessage loop and is the wParam the close tests read back.
LRESULT FixtureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back({hwnd, message, wParam, lParam});
    switch (message) {
    case WM_PAINT: {
        ++paints;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (drawLine) {
            // From (0,0) to (10,0): pixels 0 to 9 of the top row turn black and pixel 10 stays
            // white.
            MoveTo(hdc, 0, 0);
            LineTo(hdc, 10, 0);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(7);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Keeps delivery order and both ends of the range. A range given by two different messages, such
// as WM_DESTROY to WM_CLOSE, takes in every message numbered between them, so callers count or
// pick out the one they want rather than compare the whole list.
std::vector<UINT> messagesOf(UINT first, UINT last) {
    std::vector<UINT> out;
    for (const Received &r : received)
        if (r.message >= first && r.message <= last) out.push_back(r.message);
    return out;
}

// Each test starts from a reset window system and an enabled, empty journal. It has one registered
// class, Fixture, whose procedure is FixtureProc and whose background is the white stock brush.
class WindowSystem : public ::testing::Test {
  protected:
    void SetUp() override {
        testApplication();
        win16::user::resetForTests();
        received.clear();
        paints = 0;
        drawLine = true;
        win16::journal::enable(true);
        win16::journal::clear();
        WNDCLASS wc{};
        // CS_HREDRAW and CS_VREDRAW make a resize invalidate the whole client area, which the
        // resize test checks by the white bottom-right pixel after each size.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = FixtureProc;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "Fixture";
        ASSERT_TRUE(RegisterClass(&wc));
    }
    void TearDown() override {
        win16::user::resetForTests();
        win16::journal::enable(false);
    }

    // Width and height are the whole window's, frame included. UpdateWindow paints before
    // returning, and the pump then delivers what Qt queued while showing, so the caller starts
    // from a shown, painted window.
    HWND createShown(int width = 300, int height = 200) {
        HWND hwnd = CreateWindow("Fixture", "Fixture window", WS_OVERLAPPEDWINDOW, 0, 0, width,
                                 height, 0, 0, 1, nullptr);
        EXPECT_NE(hwnd, 0);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        ui::pump();
        return hwnd;
    }
};

TEST_F(WindowSystem, PostedMessagesComeOutInOrderAndSendIsImmediate) {
    HWND hwnd = createShown();
    // Drops the creation and first-paint messages, so only the three user messages and what they
    // cause remain.
    received.clear();
    PostMessage(hwnd, WM_USER + 1, 1, 0);
    PostMessage(hwnd, WM_USER + 2, 2, 0);
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 3, 3, 0), 0);
    ASSERT_EQ(received.size(), 1u); // sent at once, the posted ones wait
    EXPECT_EQ(received[0].message, WM_USER + 3u);
    // The posted messages come out in posting order, after the sent one that was handled before
    // the pump: 3, then 1, then 2.
    ui::pump();
    ASSERT_EQ(messagesOf(WM_USER, WM_USER + 10),
              (std::vector<UINT>{WM_USER + 3, WM_USER + 1, WM_USER + 2}));
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0)); // no such window
}

TEST_F(WindowSystem, GetMessageReturnsZeroForTheQuitMessageAndAfterIt) {
    HWND hwnd = createShown();
    PostMessage(hwnd, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0)); // what was posted before comes first
    EXPECT_EQ(msg.message, WM_USER);
    // WM_QUIT makes GetMessage return FALSE while still filling msg; its wParam carries the 3
    // given to PostQuitMessage.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0)); // and it does not wait afterwards
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(WindowSystem, CreationSendsCreateBeforeTheWindowIsShownAndPaintsOnUpdate) {
    HWND hwnd = CreateWindow("Fixture", "Fixture window", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0,
                             1, nullptr);
    ASSERT_NE(hwnd, 0);
    // WM_CREATE arrives inside CreateWindow, before it returns, as the first message the procedure
    // sees.
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().message, WM_CREATE);
    EXPECT_EQ(received.front().hwnd, hwnd);
    EXPECT_FALSE(win16::user::widgetOf(hwnd)->isVisible());
    EXPECT_EQ(paints, 0);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    EXPECT_GE(paints, 1) << "UpdateWindow paints at once";
}

TEST_F(WindowSystem, PaintingErasesWithTheClassBrushAndDrawsThroughTheDc) {
    HWND hwnd = createShown(320, 240);
    // The size given is the whole window's; the client area is inside it.
    EXPECT_EQ(win16::user::widgetOf(hwnd)->frameGeometry().size(), QSize(320, 240));
    RECT r;
    // The client rectangle starts at (0,0), and its right and bottom are the client widget's width
    // and height, which fit inside the 320 by 240 frame.
    GetClientRect(hwnd, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, win16::user::clientWidgetOf(hwnd)->width());
    EXPECT_EQ(r.bottom, win16::user::clientWidgetOf(hwnd)->height());
    EXPECT_LE(r.right, 320);
    QImage shown = ui::grab(win16::user::clientWidgetOf(hwnd));
    ASSERT_EQ(shown.width(), r.right);
    ASSERT_EQ(shown.height(), r.bottom);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(9, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(10, 0), qRgb(255, 255, 255)) << "LineTo leaves its end point";
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 255, 255));

    // Invalidated with erasing, the line the fixture no longer draws goes.
    drawLine = false;
    // TRUE asks for an erase before WM_PAINT. Since the fixture now draws nothing, pixel (0,0) can
    // only turn white through that erase with the class brush.
    InvalidateRect(hwnd, nullptr, TRUE);
    ui::pump();
    EXPECT_EQ(ui::grab(win16::user::clientWidgetOf(hwnd)).pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(WindowSystem, InvalidatingWithoutEraseKeepsWhatIsThere) {
    HWND hwnd = createShown();
    drawLine = false;
    InvalidateRect(hwnd, nullptr, FALSE);
    // Read after InvalidateRect, so only a paint delivered by the pump below raises the count.
    int before = paints;
    ui::pump();
    EXPECT_GT(paints, before);
    // Without the erase, the black line from the first paint stays, though the fixture drew
    // nothing this time.
    EXPECT_EQ(ui::grab(win16::user::clientWidgetOf(hwnd)).pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(WindowSystem, EveryResizeRepaintsTheWholeClientArea) {
    HWND hwnd = createShown(300, 200);
    QWidget *frame = win16::user::widgetOf(hwnd);
    for (QSize size : {QSize(400, 300), QSize(250, 150)}) {
        received.clear();
        // Resizing the Qt widget directly, not through win16 calls, must still reach the procedure
        // as WM_SIZE and WM_PAINT; the first size grows the window, the second shrinks it below
        // its start.
        frame->resize(size);
        ui::pump();
        RECT r;
        GetClientRect(hwnd, &r);
        EXPECT_EQ(r.right, win16::user::clientWidgetOf(hwnd)->width());
        EXPECT_EQ(r.right, frame->width());
        auto sizes = messagesOf(WM_SIZE, WM_SIZE);
        EXPECT_FALSE(sizes.empty());
        EXPECT_FALSE(messagesOf(WM_PAINT, WM_PAINT).empty());
        QImage shown = ui::grab(win16::user::clientWidgetOf(hwnd));
        // The far corner of each new size reads white, so the whole client area was erased, newly
        // exposed parts included.
        EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), qRgb(255, 255, 255));
    }
}

TEST_F(WindowSystem, CloseBoxAndAltF4ReachTheProcedureAsCloseAndOnlyDestroyWindowDestroys) {
    struct Case {
        const char *how;
        std::function<void(HWND)> close;
    };
    const Case cases[] = {
        {"close box", [](HWND h) { win16::user::widgetOf(h)->close(); }},
        {"Alt+F4",
         [](HWND h) { ui::typeKey(win16::user::clientWidgetOf(h), Qt::Key_F4, Qt::AltModifier); }},
        {"system menu Close", [](HWND h) { PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    // Each pass makes a new window and ends with a reset and a fresh registration of the class,
    // which createShown needs in the next pass.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        received.clear();
        HWND hwnd = createShown();
        // None of the three ways runs the procedure at once: the window still exists until the
        // loop below delivers the request.
        c.close(hwnd);
        EXPECT_TRUE(win16::user::windowExists(hwnd))
            << "nothing is destroyed before the procedure says so";
        MSG msg;
        // An ordinary message loop. It ends only when FixtureProc's WM_DESTROY posts the quit,
        // which needs its WM_CLOSE handler to have called DestroyWindow.
        while (GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        EXPECT_EQ(msg.wParam, 7);
        EXPECT_FALSE(win16::user::windowExists(hwnd));
        // The range takes in any messages numbered between the two, so the checks are only that
        // WM_CLOSE came exactly once and that WM_DESTROY came last.
        auto order = messagesOf(WM_DESTROY, WM_CLOSE);
        EXPECT_EQ(std::count(order.begin(), order.end(), WM_CLOSE), 1);
        EXPECT_EQ(order.back(), WM_DESTROY);
        win16::user::resetForTests();
        WNDCLASS wc{};
        wc.lpfnWndProc = FixtureProc;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "Fixture";
        RegisterClass(&wc);
    }
}

// A close request that a wait held back, delivered when a box has since
// disabled the window, closes the window once it is enabled again; any
// other request to a disabled window is dropped.
TEST_F(WindowSystem, ACloseRequestAWaitHeldBackClosesTheWindowOnceItIsEnabled) {
    // In one pass the window is disabled before a wait holds back a close request. In the other, a
    // close event is posted to the disabled window's widget.
    for (bool heldByAWait : {false, true}) {
        SCOPED_TRACE(heldByAWait ? "held by a wait" : "made while disabled");
        received.clear();
        HWND hwnd = createShown();
        EnableWindow(hwnd, FALSE);
        if (heldByAWait)
            win16::user::holdCloseRequest(hwnd);
        else
            QCoreApplication::postEvent(win16::user::widgetOf(hwnd), new QCloseEvent);
        MSG msg;
        PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE); // Qt's events are delivered
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        EXPECT_TRUE(messagesOf(WM_CLOSE, WM_CLOSE).empty()) << "closed while disabled";
        // Enabling releases a held request: in the held pass one WM_CLOSE follows and the window
        // is destroyed, while the dropped request of the other pass leaves it standing.
        EnableWindow(hwnd, TRUE);
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        EXPECT_EQ(messagesOf(WM_CLOSE, WM_CLOSE).size(), heldByAWait ? 1u : 0u);
        EXPECT_EQ(win16::user::windowExists(hwnd), !heldByAWait);
        win16::user::resetForTests();
        WNDCLASS wc{};
        wc.lpfnWndProc = FixtureProc;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "Fixture";
        RegisterClass(&wc);
    }
}

TEST_F(WindowSystem, KeysArePostedAndTranslatedToCharacters) {
    HWND hwnd = createShown();
    received.clear();
    QWidget *client = win16::user::clientWidgetOf(hwnd);
    // F1 carries no text, so it yields no WM_CHAR; A is typed with the text "a".
    ui::typeKey(client, Qt::Key_F1);
    ui::typeKey(client, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(received.empty()) << "keys are posted, not sent";
    ui::pump();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Received &r : received)
        if (r.message >= WM_KEYDOWN && r.message <= WM_SYSCHAR)
            got.emplace_back(r.message, r.wParam);
    std::vector<std::pair<UINT, WPARAM>> want = {
        {WM_KEYDOWN, VK_F1}, {WM_KEYUP, VK_F1}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}};
    EXPECT_EQ(got, want);
}

TEST_F(WindowSystem, KeyStateFollowsPressesAndReleases) {
    HWND hwnd = createShown();
    QWidget *client = win16::user::clientWidgetOf(hwnd);
    EXPECT_GE(GetKeyState(VK_F1), 0);
    // No pump runs between pressing and reading, so the key state changes with the press itself.
    ui::pressKey(client, Qt::Key_F1);
    EXPECT_LT(GetKeyState(VK_F1), 0) << "high bit set while held";
    ui::releaseKey(client, Qt::Key_F1);
    EXPECT_GE(GetKeyState(VK_F1), 0);
}

TEST_F(WindowSystem, DisabledWindowTakesNoInputButStillPaints) {
    HWND hwnd = createShown();
    EXPECT_FALSE(EnableWindow(hwnd, FALSE));
    EXPECT_TRUE(EnableWindow(hwnd, FALSE)) << "returns whether it was disabled";
    received.clear();
    QWidget *client = win16::user::clientWidgetOf(hwnd);
    ui::typeKey(client, Qt::Key_F1);
    // Passes when there is no menu bar, or when the menu bar was disabled along with the window.
    EXPECT_FALSE(win16::user::menuBarOf(hwnd) && win16::user::menuBarOf(hwnd)->isEnabled());
    // Painting still reaches a disabled window, while the F1 typed above must bring no key
    // messages.
    InvalidateRect(hwnd, nullptr, TRUE);
    ui::pump();
    EXPECT_TRUE(messagesOf(WM_KEYDOWN, WM_KEYUP).empty());
    EXPECT_FALSE(messagesOf(WM_PAINT, WM_PAINT).empty());
    EnableWindow(hwnd, TRUE);
    ui::typeKey(client, Qt::Key_F1);
    ui::pump();
    EXPECT_FALSE(messagesOf(WM_KEYDOWN, WM_KEYUP).empty());
}

TEST_F(WindowSystem, MessageBoxIsModalOverItsOwnerAndReturnsTheButtonPressed) {
    HWND hwnd = createShown();
    struct Case {
        UINT style;
        std::function<void(HWND)> answer;
        int16_t result;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONHAND, [](HWND box) { ui::click(GetDlgItem(box, IDOK)); }, IDOK},
        {MB_OK, [](HWND box) { PostMessage(box, WM_KEYDOWN, VK_RETURN, 0); }, IDOK},
        {MB_OK, [](HWND box) { PostMessage(box, WM_KEYDOWN, VK_ESCAPE, 0); }, IDOK},
        {MB_OKCANCEL, [](HWND box) { PostMessage(box, WM_KEYDOWN, VK_ESCAPE, 0); }, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, [](HWND box) { PostMessage(box, WM_KEYDOWN, 'N', 0); }, IDNO},
        {MB_YESNO, [](HWND box) { ui::click(GetDlgItem(box, IDYES)); }, IDYES},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        win16::journal::clear();
        bool ownerEnabled = true, boxSeen = false;
        win16::user::MessageBoxInfo info;
        // The hook runs with the box's handle while MessageBox is still inside its own loop. What
        // it records is the state while the box is up, and the answer then ends that loop.
        win16::user::setMessageBoxHook([&](HWND box) {
            boxSeen = true;
            ownerEnabled = win16::user::widgetOf(hwnd)->isEnabled();
            info = *win16::user::messageBoxInfo(box);
            c.answer(box);
        });
        EXPECT_EQ(MessageBox(hwnd, "Line one\nline two", "Caption", c.style), c.result);
        EXPECT_TRUE(boxSeen);
        // While the box was up its owner was disabled, and the owner is enabled again once
        // MessageBox returns.
        EXPECT_FALSE(ownerEnabled);
        EXPECT_TRUE(win16::user::widgetOf(hwnd)->isEnabled());
        EXPECT_EQ(info.caption, "Caption");
        EXPECT_EQ(info.text, "Line one\nline two");
        // "0x" and four hex digits plus the terminator take 7 bytes, so any style up to 0xFFFF
        // fits; a style of 0x24 is written as 0x0024.
        char style[8];
        std::snprintf(style, sizeof style, "0x%04X", c.style);
        // One entry per box: caption and text in quotes, the text's newline written as
        // backslash-n, then the style.
        EXPECT_EQ(win16::journal::entries(),
                  std::vector<std::string>{
                      std::string("MessageBox \"Caption\" \"Line one\\nline two\" ") + style});
    }
}

// The box shows the platform's icon its style names, and a long text
// wraps at two thirds of the screen's width.
TEST_F(WindowSystem, MessageBoxShowsItsIconAndWrapsLongTextAtTwoThirdsOfTheScreen) {
    HWND hwnd = createShown();
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "a rather long message ";
    struct Case {
        UINT style;
        bool icon;
    };
    const Case cases[] = {{MB_OK, false},
                          {MB_OK | MB_ICONHAND, true},
                          {MB_OK | MB_ICONQUESTION, true},
                          {MB_OK | MB_ICONEXCLAMATION, true},
                          {MB_OK | MB_ICONASTERISK, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        bool iconDrawn = false, iconControl = false;
        QRect text, box, screen;
        int line = 0;
        win16::user::setMessageBoxHook([&](HWND b) {
            QWidget *surface = win16::user::widgetOf(b);
            box = surface->frameGeometry();
            screen = surface->screen()->availableGeometry();
            line = surface->fontMetrics().height();
            // The statics come first: the icon, if any, then the text.
            for (QObject *o : surface->children()) {
                // Each child widget is mapped back to its window handle and looked up as a
                // Control. A child that is not a widget or not a Control is skipped.
                auto *w = qobject_cast<QWidget *>(o);
                auto *control = w ? win16::user::findWindowAs<win16::user::Control>(
                                        win16::user::windowOfWidget(w))
                                  : nullptr;
                if (!control || control->type() != win16::user::Control::Type::Static) continue;
                if ((control->style() & SS_TYPEMASK) == SS_ICON) {
                    iconControl = true;
                    const QImage picture = w->grab().toImage();
                    // The bottom-left pixel is taken as the background. Any other pixel that
                    // differs shows the icon was actually drawn, not merely given a control.
                    const QRgb ground = picture.pixel(0, picture.height() - 1);
                    for (int y = 0; y < picture.height() && !iconDrawn; ++y)
                        for (int x = 0; x < picture.width() && !iconDrawn; ++x)
                            iconDrawn = picture.pixel(x, y) != ground;
                } else {
                    text = w->geometry();
                }
            }
            ui::click(GetDlgItem(b, IDOK));
        });
        EXPECT_EQ(MessageBox(hwnd, longText.c_str(), "Caption", c.style), IDOK);
        EXPECT_EQ(iconControl, c.icon);
        EXPECT_EQ(iconDrawn, c.icon);
        // The text fills two thirds of the screen's width to within one line's height. On a
        // 1920-wide screen that is between 1280 minus a line and 1280 pixels.
        EXPECT_LE(text.width(), screen.width() * 2 / 3);
        EXPECT_GE(text.width(), screen.width() * 2 / 3 - line);
        EXPECT_GT(text.height(), 3 * line); // wrapped onto several lines
        EXPECT_TRUE(screen.contains(box)) << box.x() << "," << box.y();
    }
    // An empty hook is left behind so later tests do not run this one.
    win16::user::setMessageBoxHook({});
}

TEST_F(WindowSystem, MessageBoxKeepsPostedMessagesInOrder) {
    HWND hwnd = createShown();
    received.clear();
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    win16::user::setMessageBoxHook([&](HWND box) {
        PostMessage(hwnd, WM_USER + 2, 0, 0);
        // The Return key ends the box, yet the owner's messages posted around it still arrive in
        // posting order.
        PostMessage(box, WM_KEYDOWN, VK_RETURN, 0);
        PostMessage(hwnd, WM_USER + 3, 0, 0);
    });
    MessageBox(hwnd, "text", "caption", MB_OK);
    ui::pump();
    // The box's loop delivered what was queued ahead of and behind its key.
    EXPECT_EQ(messagesOf(WM_USER, WM_USER + 10),
              (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
}

} // namespace
