/*
 * Makes two virtual screens for a test. The constructor writes a screen layout as JSON into the
 * fixture's directory and points Qt's offscreen platform at that file, and SetUp then makes the
 * application.
 */
#include "support/two_screens.h"

#include "support/test_application.h"

#include "win16/winhelp/help_location.h"

#include <QFile>

TwoScreens::TwoScreens() {
    QFile file(dir_.filePath("screens.json"));
    if (file.open(QIODevice::WriteOnly)) {
        auto screen = [](const char *name, QRect r) {
            return QStringLiteral(R"({"name": "%1", "x": %2, "y": %3, "width": %4, )"
                                  R"("height": %5, "logicalDpi": 96})")
                .arg(name)
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        file.write(QStringLiteral(R"({"screens": [%1, %2]})")
                       .arg(screen("small", kSmallScreen), screen("large", kLargeScreen))
                       .toUtf8());
        file.close();
    }
    // The platform reads this only when the application is made, so the layout takes effect only
    // if no QApplication exists yet; testApplication returns an existing one unchanged.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
    win16::winhelp::setHelpDirectory(QStringLiteral(RULIVANE_SOURCE_DIR "/res/help"));
}

void TwoScreens::SetUp() {
    testApplication();
}
