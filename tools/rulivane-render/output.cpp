#include "tools/rulivane-render/output.h"

#include "tools/rulivane-render/failure.h"
#include "win16/profile/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace render {

void writeStdout(const std::string &text) {
    std::fflush(stdout);
    const auto result = win16::profile::writeToDescriptor(STDOUT_FILENO, text);
    if (!result) fail("cannot write to standard output: " + result.reason());
}

void writeOutput(const std::string &path, const std::string &bytes) {
    if (path == "-") return writeStdout(bytes);
    std::fflush(stdout);
    auto result = win16::profile::writeWholeFile(path, bytes, {.writeToDevices = true});
    if (!result) fail("cannot write " + path + ": " + result.reason());
}

std::unique_ptr<QGuiApplication> fontsFor(const paper::Sheet &page) {
    if (QGuiApplication::instance()) return nullptr;
    for (const paper::Shape &s : page.shapes)
        if (std::holds_alternative<paper::Text>(s.geometry)) {
            static int argc = 1;
            static char program[] = "rulivane-render";
            static char *argv[] = {program, nullptr};
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // The renderer says what goes wrong in one line of its own: Qt's
            // notes (a missing runtime folder) are not for its users.
            qInstallMessageHandler(
                [](QtMsgType type, const QMessageLogContext &, const QString &m) {
                    if (type == QtCriticalMsg || type == QtFatalMsg)
                        std::fprintf(stderr, "rulivane-render: %s\n", m.toLocal8Bit().constData());
                });
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    return nullptr;
}

} // namespace render
