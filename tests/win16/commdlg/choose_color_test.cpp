// ChooseColor: Qt's colour dialog in the program's own loop, starting at the
// colour given, giving the colour chosen, and nothing on Cancel.
#include "support/test_application.h"
#include "support/ui_driver.h"

#include "support/window_testing.h"
#include "win16/commdlg/choose_color.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>

#include <cstring>

namespace {

// Finds the colour dialog by its object name among the visible top-level widgets. It returns null
// until ChooseColor has shown the dialog, and the waiting step polls it for exactly that.
QColorDialog *openChooser() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == win16::commdlg::kColorDialogName && w->isVisible())
            return qobject_cast<QColorDialog *>(w);
    return nullptr;
}

TEST(ChooseColor, StartsAtTheColourGivenAndGivesTheOneChosenOrNothingOnCancel) {
    testApplication();
    win16::user::resetForTests();
    // In each case, startsAt is the colour the dialog should open at. With CC_RGBINIT it opens at
    // rgbResult (0x12, 0x34, 0x56); with no flags it opens at black although rgbResult is set. On
    // Cancel, rgbResult keeps its starting value.
    struct Case {
        bool accept;
        DWORD flags;
        QColor startsAt;
        BOOL result;
        COLORREF after;
    };
    const Case cases[] = {
        {true, CC_RGBINIT, QColor(0x12, 0x34, 0x56), TRUE, RGB(0x33, 0x66, 0xcc)},
        {false, CC_RGBINIT, QColor(0x12, 0x34, 0x56), FALSE, RGB(0x12, 0x34, 0x56)},
        {true, 0, QColor(Qt::black), TRUE, RGB(0x33, 0x66, 0xcc)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.accept << " " << c.flags);
        // custom[3] is set to show whether the program's custom colours reach the dialog, and
        // custom[4] is read afterwards to show the user's custom colour handed back. That
        // hand-back is expected after Cancel too.
        COLORREF custom[16] = {};
        custom[3] = RGB(1, 2, 3);
        CHOOSECOLOR cc;
        std::memset(&cc, 0, sizeof cc);
        cc.lStructSize = sizeof cc;
        cc.rgbResult = RGB(0x12, 0x34, 0x56);
        cc.lpCustColors = custom;
        cc.Flags = c.flags;
        QColor startedAt;
        QColor customShown;
        ui::Steps steps;
        QColorDialog *chooser = nullptr;
        // These steps run inside ChooseColor's own loop, so they must be queued before the call
        // below. They read what the dialog opened with, change custom colour 4 and the current
        // colour, then accept or reject.
        steps.waitFor([&] { return (chooser = openChooser()) != nullptr; }, "the Color dialog")
            .then([&] {
                startedAt = chooser->currentColor();
                customShown = QColorDialog::customColor(3);
                QColorDialog::setCustomColor(4, QColor(9, 8, 7));
                chooser->setCurrentColor(QColor(0x33, 0x66, 0xcc));
                c.accept ? chooser->accept() : chooser->reject();
            });
        EXPECT_EQ(ChooseColor(&cc), c.result);
        EXPECT_FALSE(steps.timedOut());
        EXPECT_EQ(startedAt, c.startsAt);
        EXPECT_EQ(cc.rgbResult, c.after);
        EXPECT_EQ(customShown, QColor(1, 2, 3)) << "the program's custom colours are offered";
        EXPECT_EQ(custom[4], RGB(9, 8, 7)) << "and the ones the user set handed back";
    }
    CHOOSECOLOR small{};
    small.lStructSize = 4;
    EXPECT_FALSE(ChooseColor(&small)) << "a record of the wrong size";
    EXPECT_FALSE(ChooseColor(nullptr));
}

} // namespace
