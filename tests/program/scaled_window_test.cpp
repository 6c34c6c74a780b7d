// On a screen Qt scales by 2 the client area is still a device of device
// pixels: GetClientRect and the painted paper are those of the renderer at
// the device size, minor lines one device pixel wide.
#include "support/program_run.h"
#include "support/scratch_dir.h"

#include "win16/windows.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace {

// Before the run's application exists: every window of this test program
// is on a screen scaled by 2.
const bool kScaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

TEST(ScaledScreen, TheClientIsRuledInDevicePixelsAsTheRendererRulesIt) {
    ASSERT_TRUE(kScaled);
    const char *const papers[] = {
        "[TYPE]\nLINLOG=1\n[LINLOG]\nXMAJOR=7\nXMINOR=9\n",
        "[TYPE]\nLINLOG=0\nPOLAR=1\n",
    };
    for (const char *paper : papers) {
        SCOPED_TRACE(paper);
        ProgramRun program;
        program.writeSettings(paper);
        ScratchDir scratch;
        const std::string settings = scratch / "paper.ini";
        writeBytes(settings, paper);
        QImage shown;
        QSize logical;
        RECT client{};
        program.then([&] {
            // The client painted anew into an image of its device pixels.
            shown = ProgramRun::client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            logical = ProgramRun::client()->size();
            GetClientRect(ProgramRun::window(), &client);
            ProgramRun::command(104);
        });
        EXPECT_EQ(program.run(), 0);
        const QSize device = logical * 2;
        EXPECT_EQ(client.right, device.width());
        EXPECT_EQ(client.bottom, device.height());
        ASSERT_EQ(shown.size(), device) << "the grab holds the device pixels";
        const QImage expected = renderPaper(settings, device.width(), device.height());
        int differing = 0;
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x)
                differing += shown.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
